/*
 * Converts text between CP437 and UTF-8 through the platform's tables and changes the case of
 * ASCII letters byte by byte.
 */
#include "runtime/cp437.h"

namespace runtime {

char32_t cp437_to_unicode(uint8_t byte, Controls controls) {
  return platform::cp437::to_unicode(byte, controls);
}

std::string cp437_to_utf8(std::string_view cp437, Controls controls) {
  return platform::cp437::to_utf8(cp437, controls);
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    std::optional<uint8_t> b;
    // The loop has no step of its own: next_utf8 moves pos on.
    if (const auto c = platform::cp437::next_utf8(utf8, pos)) {
      // Control characters are tried first, so U+000D gives 0Dh; a glyph such as U+263A is found
      // by the second lookup as 01h.
      b = platform::cp437::from_unicode(*c, Controls::Keep);
      if (!b) b = platform::cp437::from_unicode(*c, Controls::Glyphs);
    }
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

std::string ucase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lcase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace runtime
