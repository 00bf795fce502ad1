// The shapes of the software pointer: 15 two-colour masks of 16 x 16 pixels.
#pragma once

#include <array>
#include <cstdint>

namespace devices {

// One pointer shape: an outline mask drawn first in the outline colour, then a fill mask in the
// fill colour (where both are set the fill colour wins); pixels in neither stay as they were.
// One 16-bit word a row from the top, the most significant bit leftmost.
struct PointerShape {
  std::array<uint16_t, 16> outline{};
  std::array<uint16_t, 16> fill{};
};

// 1 arrow (hot spot at the top-left pixel), 2 hourglass in a box, 3 horizontal double arrow,
// 4 curved arrow, 5 ring with a diagonal bar, 6 hourglass, 7 filled hand, 8 circle with a
// slash, 9 upward arrow, 10-14 the arrow again, 15 hand outline.
using PointerShapes = std::array<PointerShape, 15>;
extern const PointerShapes kPointerShapes;

}  // namespace devices
