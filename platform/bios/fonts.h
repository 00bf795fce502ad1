// The BIOS fonts in code page 437 order: 8x8 (all 256 glyphs) and 8x14, one byte a glyph row
// from the top, bit 7 the leftmost pixel. Generated at build time from the console fonts.
#pragma once

#include <cstdint>

namespace platform::bios {

extern const uint8_t kFont8x8[256 * 8];
extern const uint8_t kFont8x14[256 * 14];

}  // namespace platform::bios
