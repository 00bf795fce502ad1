// Code page 437 at the host edge of the front ends: the key script (UTF-8) becomes CP437 keys,
// and the screen text dump (CP437) becomes UTF-8 with the glyphs the screen shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// The character a CP437 byte shows on the screen (00h-1Fh and 7Fh as their glyphs; 00h blank).
char32_t cp437_glyph(uint8_t byte);
std::string cp437_to_utf8(std::string_view cp437);

// The CP437 byte for a Unicode character, if CP437 has it (the glyph forms of 01h-1Fh count).
std::optional<uint8_t> unicode_to_cp437(char32_t c);

// Decodes UTF-8 into code points; nullopt for a malformed sequence.
std::optional<std::u32string> decode_utf8(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);

}  // namespace platform::host
