// Code page 437 and UTF-8: the one table of the code page in Unicode, and the conversions the
// host edge needs (host file names, logs, screen text dumps, key scripts, archive entry names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// How bytes 00h-1Fh and 7Fh convert: as the control characters they are (logs, file names,
// console streams: CR LF stays CR LF) or as the glyphs the adapter shows for them (screen
// text; 00h shows as a blank).
enum class Controls { Keep, Glyphs };

// The Unicode code point of a CP437 byte.
char32_t to_unicode(uint8_t byte, Controls controls);
// The CP437 byte of a Unicode character, if the code page has it. With Keep, U+0000-U+001F and
// U+007F map to themselves and the glyph forms are not taken; with Glyphs, the other way round.
std::optional<uint8_t> from_unicode(char32_t c, Controls controls);

std::string to_utf8(std::string_view cp437, Controls controls);
// nullopt when the text is not valid UTF-8 or holds a character CP437 cannot hold.
std::optional<std::string> from_utf8(std::string_view utf8, Controls controls);

// Reads one UTF-8 sequence at pos and moves pos past it. A malformed sequence (a stray or
// invalid lead byte, a missing continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF) gives nullopt; pos then moves past the lead byte and the continuation bytes that
// followed it, so reading can go on with the next character.
std::optional<char32_t> next_utf8(std::string_view utf8, size_t& pos);
// The whole text as code points; nullopt for any malformed sequence.
std::optional<std::u32string> decode_utf8(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);

}  // namespace platform::cp437
