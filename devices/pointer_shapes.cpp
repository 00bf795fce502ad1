/*
 * Builds the pointer's masks from text pictures while the program is compiled. Each picture goes
 * through shape(), which packs its rows into 16-bit words, and the table at the end copies the
 * results in shape-number order. Drawing code therefore sees just the finished masks. To change a
 * pointer, edit its picture; to change which number shows it, edit the table.
 */
#include "devices/pointer_shapes.h"

#include <stdexcept>
#include <string_view>

namespace devices {
namespace {

using Picture = std::array<std::string_view, 16>;

// Turns a picture into the two masks: '#' outline, 'o' fill, '*' both, '.' neither. A picture
// with another mark or a row that is not 16 marks long does not compile.
constexpr PointerShape shape(const Picture& rows) {
  // Both masks start as zeros, so the loops need only set bits.
  PointerShape s;
  for (size_t r = 0; r < 16; ++r) {
    // Checked before the row is indexed, so a short row is never read past its end. A picture with
    // fewer than 16 rows fails here too, because the missing rows are empty views of size 0.
    if (rows[r].size() != 16) throw std::logic_error("a pointer row is 16 pixels");
    for (size_t c = 0; c < 16; ++c) {
      // Column 0 gives 0x8000 and column 15 gives 0x0001. The arrow's second row, "#o#" and then
      // dots, becomes outline 0xA000 and fill 0x4000.
      const uint16_t bit = uint16_t(0x8000 >> c);
      switch (rows[r][c]) {
        case '#':
          s.outline[r] |= bit;
          break;
        case 'o':
          s.fill[r] |= bit;
          break;
        case '*':
          s.outline[r] |= bit;
          s.fill[r] |= bit;
          break;
        // Needs its own case, or the default would reject it as an unknown mark.
        case '.':
          break;
        default:
          throw std::logic_error("unknown mark in a pointer picture");
      }
    }
  }
  return s;
}

// The pictures keep one row a line.
// clang-format off
constexpr PointerShape kArrow = shape({
    "##..............",
    "#o#.............",
    "#oo#............",
    "#ooo#...........",
    "#oooo#..........",
    "#ooooo#.........",
    "#oooooo#........",
    "#ooooooo#.......",
    "#oooooooo#......",
    "#ooooooooo#.....",
    "#oooooo#####....",
    "#o###oo#........",
    "###.#oo#........",
    "#....#oo#.......",
    ".....#oo#.......",
    "......##........",
});

// Has no '.' at all, so it hides the whole 16 x 16 square of background.
constexpr PointerShape kHourglassBox = shape({
    "################",
    "#oooooooooooooo#",
    "#o############o#",
    "#oo#oooooooo#oo#",
    "#ooo########ooo#",
    "#oooo######oooo#",
    "#ooooo####ooooo#",
    "#oooooo##oooooo#",
    "#oooooo##oooooo#",
    "#ooooo#oo#ooooo#",
    "#oooo#oooo#oooo#",
    "#ooo#oo##oo#ooo#",
    "#oo#o######o#oo#",
    "#o############o#",
    "#oooooooooooooo#",
    "################",
});

// Only rows 4-11 carry marks; the empty rows around them centre the arrow vertically.
constexpr PointerShape kDoubleArrow = shape({
    "................",
    "................",
    "................",
    "................",
    "...#........#...",
    "..#o#......#o#..",
    ".#oo########oo#.",
    "#oooooooooooooo#",
    "#oooooooooooooo#",
    ".#oo########oo#.",
    "..#o#......#o#..",
    "...#........#...",
    "................",
    "................",
    "................",
    "................",
});

// The tip is at column 4 of the top row, not in the corner as with the plain arrow.
constexpr PointerShape kCurvedArrow = shape({
    "....#...........",
    "...#o#..........",
    "..#ooo#.........",
    ".#ooooo#........",
    "###ooo###.......",
    "..#ooo#.........",
    "..#ooo#.........",
    "..#ooo#.........",
    "..#oooo#####....",
    "...#oooooooo#...",
    "....#ooooooo#...",
    ".....########...",
    "................",
    "................",
    "................",
    "................",
});

// The bar falls from upper left to lower right, and the dots beside it let the background show
// through.
constexpr PointerShape kBarredRing = shape({
    "................",
    ".....######.....",
    "...###oooo###...",
    "..##oooooooo##..",
    "..#ooo####ooo#..",
    ".##oo#o#..#oo##.",
    ".#oo#ooo#..#oo#.",
    ".#oo##ooo#.#oo#.",
    ".#oo#.#ooo##oo#.",
    ".#oo#..#ooo#oo#.",
    ".##oo#..#o#oo##.",
    "..#ooo####ooo#..",
    "..##oooooooo##..",
    "...###oooo###...",
    ".....######.....",
    "................",
});

// Dots inside the lower bulb leave background visible around the fill.
constexpr PointerShape kHourglass = shape({
    "..############..",
    "..#oooooooooo#..",
    "..############..",
    "...#oooooooo#...",
    "....#oooooo#....",
    ".....#oooo#.....",
    "......#oo#......",
    ".......##.......",
    ".......##.......",
    "......#..#......",
    ".....#....#.....",
    "....#..oo..#....",
    "...#.oooooo.#...",
    "..############..",
    "..#oooooooooo#..",
    "..############..",
});

// Its '#' marks match kHandOutline exactly; change both pictures together to keep the hands
// aligned.
constexpr PointerShape kHand = shape({
    ".....##.........",
    "....#oo#........",
    "....#oo#........",
    "....#oo#........",
    "....#oo###......",
    "....#oo#oo###...",
    "....#oo#oo#oo##.",
    ".##.#oo#oo#oo#o#",
    "#oo##oooooooooo#",
    "#ooo#oooooooooo#",
    ".#oooooooooooo#.",
    "..#ooooooooooo#.",
    "..#oooooooooo#..",
    "...#ooooooooo#..",
    "....#oooooo#....",
    "....########....",
});

// The slash rises from lower left to upper right, opposite to the bar in kBarredRing.
constexpr PointerShape kSlashedCircle = shape({
    "................",
    ".....######.....",
    "...##oooooo##...",
    "..##o######o##..",
    "..#o##....#oo#..",
    ".#o##....#o##o#.",
    ".#o#....#o#.#o#.",
    ".#o#...#o#..#o#.",
    ".#o#..#o#...#o#.",
    ".#o#.#o#....#o#.",
    ".#o##o#....##o#.",
    "..#oo#....##o#..",
    "..##o######o##..",
    "...##oooooo##...",
    ".....######.....",
    "................",
});

// The tip is two pixels wide, at columns 7 and 8 of the top row.
constexpr PointerShape kUpArrow = shape({
    ".......##.......",
    "......#oo#......",
    ".....#oooo#.....",
    "....#oooooo#....",
    "...#oooooooo#...",
    "..#oooooooooo#..",
    ".#oooooooooooo#.",
    "######oooo######",
    ".....#oooo#.....",
    ".....#oooo#.....",
    ".....#oooo#.....",
    ".....#oooo#.....",
    ".....#oooo#.....",
    ".....#oooo#.....",
    ".....#oooo#.....",
    ".....######.....",
});

// Without any 'o' its fill mask is all zeros, so just the contour is drawn.
constexpr PointerShape kHandOutline = shape({
    ".....##.........",
    "....#..#........",
    "....#..#........",
    "....#..#........",
    "....#..###......",
    "....#..#..###...",
    "....#..#..#..##.",
    ".##.#..#..#..#.#",
    "#..##..........#",
    "#...#..........#",
    ".#............#.",
    "..#...........#.",
    "..#..........#..",
    "...#.........#..",
    "....#......#....",
    "....########....",
});

// clang-format on

}  // namespace

// Shape n sits at index n - 1: shape 7 is kHand at index 6, byte offset 6 * 64 = 384. Keep all 15
// entries, since a shorter list still compiles and leaves blank shapes at the end.
const PointerShapes kPointerShapes = {
    kArrow,     kHourglassBox, kDoubleArrow,   kCurvedArrow, kBarredRing,
    kHourglass, kHand,         kSlashedCircle, kUpArrow,     kArrow,
    kArrow,     kArrow,        kArrow,         kArrow,       kHandOutline,
};

}  // namespace devices
