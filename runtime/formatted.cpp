/*
 * Turns values into fixed-width records and back under the control of a format text. parse_format
 * flattens that text into a list of edits; write_formatted and read_formatted walk the list with a
 * second cursor over the values, which X edits and literals leave where it is. The field writers
 * hand back text of the asked width, and the field readers throw FormatError when a field is no
 * number. read_list uses the same readers but finds its fields by separators instead of widths.
 * Nothing is kept between calls.
 */
#include "runtime/formatted.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace runtime {
namespace {

[[noreturn]] void bad_format(std::string_view format) {
  throw FormatError(kFormatBadFormat, "bad format: " + std::string(format));
}

[[noreturn]] void input_error(std::string_view field) {
  throw FormatError(kFormatInputError, "input error: '" + std::string(field) + "'");
}

// The digits of a non-negative value with `decimals` places, rounded half away from zero.
std::string fixed_digits(double value, int decimals) {
  const long double scaled = static_cast<long double>(value) * std::pow(10.0L, decimals);
  std::string digits;
  // llroundl returns a 64-bit number, so larger values take the snprintf path, which has no such
  // limit.
  if (scaled < 9e17L) {
    digits = std::to_string(std::llroundl(scaled));
  } else {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", std::roundl(scaled));
    digits = buffer;
  }
  if (decimals <= 0) return digits;
  // Zeros in front guarantee one digit before the point: 5 with 3 decimals grows to "0005" and
  // becomes "0.005".
  if (int(digits.size()) <= decimals) digits.insert(0, size_t(decimals) - digits.size() + 1, '0');
  digits.insert(digits.size() - size_t(decimals), ".");
  return digits;
}

std::string stars(int width) { return std::string(size_t(std::max(width, 0)), '*'); }

std::string right_justify(const std::string& text, int width) {
  if (int(text.size()) > width) return stars(width);
  return std::string(size_t(width) - text.size(), ' ') + text;
}

// Moves i past the digits it takes. No digits also gives 0, so callers compare i with its start to
// tell a missing number from a zero. Above 9999 it gives -1, which bounds widths and repeat counts
// and keeps n from overflowing.
int read_number(std::string_view text, size_t& i) {
  int n = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    n = n * 10 + (text[i] - '0');
    if (n > 9999) return -1;
    ++i;
  }
  return n;
}

// Blanks removed: the field as the numeric readers see it.
std::string squeeze(std::string_view field) {
  std::string out;
  for (char c : field)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::vector<FormatEdit> parse_format(std::string_view format) {
  std::string_view f = format;
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  // The outer parentheses are optional, but an opening one needs its partner at the end. A
  // parenthesis further in is no known edit and ends in bad_format.
  if (!f.empty() && f.front() == '(') {
    if (f.size() < 2 || f.back() != ')') bad_format(format);
    f = f.substr(1, f.size() - 2);
  }
  std::vector<FormatEdit> edits;
  size_t i = 0;
  // Commas are skipped like blanks and are not required between edits, so "I4I4" parses the same
  // as "I4,I4".
  while (i < f.size()) {
    while (i < f.size() && (f[i] == ' ' || f[i] == ',')) ++i;
    if (i >= f.size()) break;
    if (f[i] == '\'') {
      const size_t end = f.find('\'', i + 1);
      if (end == std::string_view::npos) bad_format(format);
      FormatEdit e;
      e.kind = 'L';
      e.literal = std::string(f.substr(i + 1, end - i - 1));
      edits.push_back(e);
      i = end + 1;
      continue;
    }
    int repeat = 1;
    if (std::isdigit(static_cast<unsigned char>(f[i]))) {
      repeat = read_number(f, i);
      if (repeat < 1) bad_format(format);
    }
    if (i >= f.size()) bad_format(format);
    FormatEdit e;
    e.kind = char(std::toupper(static_cast<unsigned char>(f[i++])));
    // For X the number in front is the width, not a count: "3X" is one edit three wide, and "X"
    // alone is one wide.
    if (e.kind == 'X') {
      e.width = repeat;
      repeat = 1;
    } else if (e.kind == 'I' || e.kind == 'F' || e.kind == 'E' || e.kind == 'A') {
      const size_t start = i;
      e.width = read_number(f, i);
      // A may go without a width, which stays 0 for the callers to interpret; I, F and E need a
      // width of at least 1.
      if (e.width < 0 || (e.kind != 'A' && (i == start || e.width == 0))) bad_format(format);
      if (i < f.size() && f[i] == '.') {
        ++i;
        const size_t dstart = i;
        e.decimals = read_number(f, i);
        // Comparing with dstart refuses "F7." while "F7.0" passes, since both leave decimals at 0.
        if (i == dstart || e.decimals < 0 || e.kind == 'A') bad_format(format);
      } else if (e.kind == 'F' || e.kind == 'E') {
        bad_format(format);
      }
    } else {
      bad_format(format);
    }
    for (int r = 0; r < repeat; ++r) edits.push_back(e);
  }
  return edits;
}

// Widening to 64 bits before taking the magnitude matters for INT32_MIN, whose positive
// counterpart does not fit in 32 bits. With min_digits 2, the value 5 becomes "05".
std::string write_integer(int32_t value, int width, int min_digits) {
  std::string digits = std::to_string(std::llabs(int64_t(value)));
  if (min_digits >= 0 && int(digits.size()) < min_digits)
    digits = std::string(size_t(min_digits) - digits.size(), '0') + digits;
  // With a minimum of 0 digits the value 0 is written as an all-blank field.
  if (min_digits == 0 && value == 0) digits.clear();
  return right_justify(value < 0 ? "-" + digits : digits, width);
}

std::string write_fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return stars(width);
  std::string text = fixed_digits(std::fabs(value), decimals);
  // The sign is decided after rounding, so -0.001 with 2 decimals shows as "0.00" without a minus.
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  const bool negative = value < 0 && !zero;
  std::string signed_text = (negative ? "-" : "") + text;
  // The zero before the point is given up when that may save the field: 0.5 with width 3 and 2
  // decimals is ".50", not asterisks.
  if (int(signed_text.size()) > width && text.size() > 1 && text[0] == '0' && text[1] == '.')
    signed_text = (negative ? "-" : "") + text.substr(1);
  return right_justify(signed_text, width);
}

std::string write_exponent(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 1) return stars(width);
  std::string mantissa;
  int exponent = 0;
  if (value != 0) {
    // 0.dddd x 10^exponent, the digits rounded half away from zero.
    const long double a = std::fabs(static_cast<long double>(value));
    // The logarithm gives the exponent that puts the mantissa between 0.1 and 1: 1234.5 gets
    // exponent 4, and with 3 decimals becomes "0.123E+04".
    exponent = int(std::floor(std::log10(a))) + 1;
    const long double scale = std::pow(10.0L, decimals);
    long long digits = std::llroundl(a / std::pow(10.0L, exponent) * scale);
    // Rounding can carry into an extra digit: 0.9996 with 3 decimals gives 1000, which becomes 100
    // with the exponent raised to 1, so "0.100E+01".
    if (digits >= static_cast<long long>(scale)) {
      digits = std::llroundl(digits / 10.0L);
      ++exponent;
    } else if (digits < static_cast<long long>(scale / 10)) {
      // One digit too few means the logarithm came out a step too high. The digits are taken again
      // from the value, because multiplying the rounded ones by ten would lose the last place.
      digits = std::llroundl(a / std::pow(10.0L, exponent - 1) * scale);
      --exponent;
    }
    mantissa = std::to_string(digits);
  } else {
    mantissa = std::string(size_t(decimals), '0');
  }
  const int magnitude = std::abs(exponent);
  char exp_text[16];
  // A three-digit exponent takes the place of the letter E, so both forms are four characters
  // long: "E+05" and "+100".
  if (magnitude <= 99)
    std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  else
    std::snprintf(exp_text, sizeof exp_text, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  const std::string sign = value < 0 ? "-" : "";
  std::string text = sign + "0." + mantissa + exp_text;
  if (int(text.size()) > width) text = sign + "." + mantissa + exp_text;
  return right_justify(text, width);
}

int32_t read_integer(std::string_view field) {
  const std::string s = squeeze(field);
  if (s.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') negative = s[i++] == '-';
  if (i >= s.size()) input_error(field);
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) input_error(field);
    value = value * 10 + (s[i] - '0');
    // Testing after each digit keeps the 64-bit value from overflowing on long fields. One more
    // than INT32_MAX passes here so that "-2147483648" can be read; the check after the sign
    // refuses it when positive.
    if (value > int64_t(INT32_MAX) + 1) input_error(field);
  }
  value = negative ? -value : value;
  if (value > INT32_MAX || value < INT32_MIN) input_error(field);
  return int32_t(value);
}

// Collects the digits without the point, remembers how many stood before it, and folds the
// fraction length into the exponent.
double read_real(std::string_view field, int decimals) {
  const std::string s = squeeze(field);
  if (s.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') negative = s[i++] == '-';
  std::string digits;
  int point = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (c == '.' && point < 0) {
      point = int(digits.size());
    } else {
      break;
    }
  }
  if (digits.empty()) input_error(field);
  int exponent = 0;
  if (i < s.size()) {
    // An exponent: E or D with an optional sign, or a sign alone ("1.5+03").
    if (std::toupper(static_cast<unsigned char>(s[i])) == 'E' ||
        std::toupper(static_cast<unsigned char>(s[i])) == 'D')
      ++i;
    if (i >= s.size()) input_error(field);
    size_t j = i;
    if (s[j] == '+' || s[j] == '-') ++j;
    if (j >= s.size()) input_error(field);
    // This also refuses stray characters: whatever stopped the digit loop, if not E, D or a sign,
    // is itself tested here and fails.
    for (size_t k = j; k < s.size(); ++k)
      if (!std::isdigit(static_cast<unsigned char>(s[k]))) input_error(field);
    // At most four exponent digits keeps the atoi result and the subtraction below well inside
    // int.
    if (s.size() - j > 4) input_error(field);
    exponent = std::atoi(s.c_str() + i);
  }
  // Without a point the last `decimals` digits are the fraction.
  const int fraction = point >= 0 ? int(digits.size()) - point : std::max(decimals, 0);
  // "314" with 2 implied decimals becomes "314E-2", and "1.5+03" becomes "15E2", which is 1500.
  // strtod then converts the whole number in one step.
  const std::string text = digits + "E" + std::to_string(exponent - fraction);
  const double value = std::strtod(text.c_str(), nullptr);
  return negative ? -value : value;
}

namespace {

void store_text(const TextTarget& t, std::string_view field) {
  std::string out;
  // Keeps the end of a field that is too long: "ABCDE" into a target of length 3 stores "CDE".
  if (field.size() >= t.length)
    out = std::string(field.substr(field.size() - t.length));
  else
    out = std::string(field) + std::string(t.length - field.size(), ' ');
  *t.text = out;
}

void store_number(const ReadTarget& target, std::string_view field, const FormatEdit& e) {
  if (auto* p = std::get_if<int32_t*>(&target)) {
    if (e.kind != 'I') input_error(field);
    **p = read_integer(field);
  } else if (auto* q = std::get_if<float*>(&target)) {
    if (e.kind == 'I')
      **q = float(read_integer(field));
    else
      **q = float(read_real(field, e.decimals));
  } else {
    input_error(field);
  }
}

}  // namespace

std::string write_formatted(std::string_view format, std::initializer_list<WriteItem> items) {
  const std::vector<FormatEdit> edits = parse_format(format);
  std::string out;
  auto item = items.begin();
  for (const FormatEdit& e : edits) {
    if (e.kind == 'X') {
      out += std::string(size_t(e.width), ' ');
      continue;
    }
    if (e.kind == 'L') {
      out += e.literal;
      continue;
    }
    // The record ends at the first edit that finds no value, after any literals and blanks before
    // it: "(I2,'a',I2)" with the single value 7 gives " 7a".
    if (item == items.end()) break;
    const WriteItem& v = *item++;
    if (e.kind == 'A') {
      const auto* text = std::get_if<std::string_view>(&v);
      if (!text) bad_format(format);
      // Width 0 writes the text at its own length. Otherwise a long text keeps its first
      // characters and a short one moves right: "AB" under A4 is "  AB".
      if (e.width == 0)
        out += *text;
      else if (int(text->size()) >= e.width)
        out += text->substr(0, size_t(e.width));
      else
        out += std::string(size_t(e.width) - text->size(), ' ') + std::string(*text);
      continue;
    }
    if (std::holds_alternative<std::string_view>(v)) bad_format(format);
    if (e.kind == 'I') {
      const auto* i = std::get_if<int32_t>(&v);
      if (!i) bad_format(format);
      out += write_integer(*i, e.width, e.decimals);
      continue;
    }
    const double d = std::holds_alternative<int32_t>(v) ? double(std::get<int32_t>(v))
                     : std::holds_alternative<float>(v) ? double(std::get<float>(v))
                                                        : std::get<double>(v);
    out += e.kind == 'F' ? write_fixed(d, e.width, e.decimals)
                         : write_exponent(d, e.width, e.decimals);
  }
  // The format is not started over for leftover values; they are an error.
  if (item != items.end()) bad_format(format);
  return out;
}

// Targets are filled as the walk goes, so when a later field throws, the earlier targets already
// hold their new values.
void read_formatted(std::string_view format, std::string_view record,
                    std::initializer_list<ReadTarget> targets) {
  const std::vector<FormatEdit> edits = parse_format(format);
  size_t pos = 0;
  auto target = targets.begin();
  auto field_of = [&](int width) {
    std::string field;
    // substr throws for a start past the end, which pos can reach because it advances by the full
    // width even beyond a short record. Reading "12" with I2,I3 gives 12 and then 0.
    if (pos < record.size()) field = std::string(record.substr(pos, size_t(width)));
    field.resize(size_t(width), ' ');
    pos += size_t(width);
    return field;
  };
  for (const FormatEdit& e : edits) {
    if (e.kind == 'X') {
      pos += size_t(e.width);
      continue;
    }
    if (e.kind == 'L') {
      // A literal skips its own length in the record; the characters there are not compared.
      pos += e.literal.size();
      continue;
    }
    if (target == targets.end()) break;
    const ReadTarget& t = *target++;
    if (e.kind == 'A') {
      const auto* text = std::get_if<TextTarget>(&t);
      if (!text) bad_format(format);
      store_text(*text, field_of(e.width == 0 ? int(text->length) : e.width));
      continue;
    }
    store_number(t, field_of(e.width), e);
  }
  if (target != targets.end()) bad_format(format);
}

void read_list(std::string_view record, std::initializer_list<ReadTarget> targets) {
  size_t pos = 0;
  // A run of blanks and commas counts as one separator, so "1,,2" holds two values.
  for (const ReadTarget& t : targets) {
    while (pos < record.size() && (record[pos] == ' ' || record[pos] == ',')) ++pos;
    if (pos >= record.size()) return;
    std::string token;
    if (record[pos] == '\'' || record[pos] == '"') {
      const char quote = record[pos++];
      // Without a closing quote the text runs to the end of the record.
      const size_t end = record.find(quote, pos);
      token = std::string(record.substr(pos, end == std::string_view::npos ? end : end - pos));
      pos = end == std::string_view::npos ? record.size() : end + 1;
    } else {
      const size_t end = record.find_first_of(" ,", pos);
      token = std::string(record.substr(pos, end == std::string_view::npos ? end : end - pos));
      pos = end == std::string_view::npos ? record.size() : end;
    }
    if (const auto* text = std::get_if<TextTarget>(&t)) {
      // Here a long text keeps its first characters, unlike store_text, which keeps the last.
      std::string out = token.substr(0, text->length);
      out.resize(text->length, ' ');
      *text->text = out;
    } else if (auto* p = std::get_if<int32_t*>(&t)) {
      // read_integer drops blanks and would take a quoted '1 2' as 12, so an inner blank is
      // refused first.
      if (token.find_first_of(" ") != std::string::npos) input_error(token);
      **p = read_integer(token);
    } else {
      **std::get_if<float*>(&t) = float(read_real(token, 0));
    }
  }
}

}  // namespace runtime
