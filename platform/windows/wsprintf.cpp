// The formatter behind wsprintf: a fixed format, typed arguments, no reads past the list.
#include <algorithm>
#include <string>

#include "platform/windows/api.h"

namespace platform::windows {

namespace {

// Puts each digit in front of those before it, lowest first. The do loop runs once even for 0,
// which gives "0" and not an empty text. base has to be from 2 to 16, the length of set.
std::string digits(uint64_t value, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), set[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

}  // namespace

std::string wsprintf(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  // A missing argument reads as 0. One of the wrong kind does too but is used up, so the
  // conversions after it keep their places.
  auto take_number = [&]() -> int64_t {
    if (next == args.end()) return 0;
    const auto& v = (next++)->value();
    return std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0;
  };
  // The view points into the caller's text; %s copies it into field at once.
  auto take_text = [&]() -> std::string_view {
    if (next == args.end()) return {};
    const auto& v = (next++)->value();
    return std::holds_alternative<std::string_view>(v) ? std::get<std::string_view>(v)
                                                       : std::string_view{};
  };

  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // start remembers the % so that an unknown or cut-off sequence can be copied out whole.
    size_t start = i++;
    bool left = false, zero = false, is_long = false;
    // Zeros count as flags just before the width begins: %05d has the flag and width 5, while in
    // %10d the 0 belongs to the width.
    for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i) {
      if (format[i] == '-') left = true;
      if (format[i] == '0') zero = true;
    }
    size_t width = 0;
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
      // The cap applies at each digit, so a long row of digits can neither overflow nor ask for
      // huge padding.
      width = std::min<size_t>(width * 10 + static_cast<size_t>(format[i] - '0'), 1024);
    }
    if (i < format.size() && (format[i] == 'l' || format[i] == 'L')) {
      is_long = true;
      ++i;
    }
    // The format ended inside a sequence, as with a lone % at the end.
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    std::string field;
    bool numeric = true;
    bool negative = false;
    switch (format[i]) {
      case '%':
        out += '%';
        // Goes on with the outer loop and skips the padding, so %5% gives a single %.
        continue;
      case 's':
        field = std::string(take_text());
        numeric = false;
        break;
      case 'c':
        field = std::string(1, static_cast<char>(take_number()));
        numeric = false;
        break;
      case 'd':
      case 'i': {
        // 16-bit values unless "l" is given; the arguments are sign-extended from there.
        int64_t v =
            is_long ? static_cast<int32_t>(take_number()) : static_cast<int16_t>(take_number());
        // v is 64 bits wide, so even -2147483648 can be negated without overflow.
        negative = v < 0;
        field = digits(static_cast<uint64_t>(negative ? -v : v), 10, false);
        break;
      }
      case 'u':
        // The casts wrap a negative argument: -1 prints as 65535, or as 4294967295 with l.
        field = digits(
            is_long ? static_cast<uint32_t>(take_number()) : static_cast<uint16_t>(take_number()),
            10, false);
        break;
      case 'x':
      case 'X':
        field = digits(
            is_long ? static_cast<uint32_t>(take_number()) : static_cast<uint16_t>(take_number()),
            16, format[i] == 'X');
        break;
      default:  // not a conversion: the text stays as written
        out.append(format.substr(start, i - start + 1));
        continue;
    }
    // The sign is kept apart from field so that zeros can go between them: -42 in %05d has len 3
    // and pad 2.
    size_t len = field.size() + (negative ? 1 : 0);
    size_t pad = width > len ? width - len : 0;
    // Left alignment wins over the zero flag, as zeros on the right would change the number.
    if (left) {
      if (negative) out += '-';
      out += field;
      out.append(pad, ' ');
    } else if (zero && numeric) {
      if (negative) out += '-';
      out.append(pad, '0');
      out += field;
    } else {
      out.append(pad, ' ');
      if (negative) out += '-';
      out += field;
    }
  }
  return out;
}

}  // namespace platform::windows
