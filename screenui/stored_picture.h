// The stored picture (the logo of the installer's module and drive screens) and a plain load
// of the 16 DAC colour registers, drawn on the planar screen like the device primitives.
#pragma once

#include <array>
#include <cstdint>

#include "screenui/program_context.h"

namespace screenui {

// Two monochrome bitmaps, 72 pixels (9 bytes) a row, bit 7 of a byte leftmost, rows top to
// bottom: part 1 has 30 rows, part 2 has 54.
inline constexpr int kPictureWidth = 72;
inline constexpr int kPictureBytesPerRow = 9;
inline constexpr int kPicturePart1Rows = 30;
inline constexpr int kPicturePart2Rows = 54;
inline constexpr int kPicturePart1Bytes = kPicturePart1Rows * kPictureBytesPerRow;  // 270
inline constexpr int kPicturePart2Bytes = kPicturePart2Rows * kPictureBytesPerRow;  // 486
// Where part 2 lies relative to part 1.
inline constexpr int kPicturePart2Dx = 88, kPicturePart2Dy = -10;

const std::array<uint8_t, kPicturePart1Bytes>& stored_picture_part1();
const std::array<uint8_t, kPicturePart2Bytes>& stored_picture_part2();

// Draws part 1 with its top-left corner at (x, y) and part 2 at (x + 88, y - 10). Only the
// pixels whose bit is 1 are set, in the current foreground colour (set_colors); the others are
// left as they are. Leaves write mode 0 and bit mask FFh.
void draw_stored_picture(ProgramContext& ctx, const int16_t& x, const int16_t& y);

// Writes the 16 standard colours to DAC registers 0-15; the attribute palette is not touched.
void load_dac_colours(ProgramContext& ctx);

}  // namespace screenui
