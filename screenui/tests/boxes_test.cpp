#include "screenui/boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/graphics.h"
#include "screenui/frames.h"
#include "screenui/tests/program_fixture.h"
#include "screenui/tests/screen_colours.h"

namespace screenui {
namespace {

class BoxesTest : public testing::ProgramTest {
 protected:
  int entry(int k) const { return kColours[k]; }
  void fill(int x1, int y1, int x2, int y2, int colour) {
    const int16_t a = int16_t(x1), b = int16_t(y1), c = int16_t(x2), d = int16_t(y2),
                  e = int16_t(colour);
    devices::fill_rect(ctx.gfx(), a, b, c, d, e);
  }
  void message(int16_t left, int16_t top, int16_t width, std::vector<std::string> lines) {
    MessageWindow& m = ctx.common.message;
    m.MsgLeft = left;
    m.MsgTop = top;
    m.MsgWidth = width;
    m.MsgLines = int16_t(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) m.MsgText[i + 1] = lines[i];
  }
  void pointer_at(int16_t x, int16_t y) {
    PointerState& p = ctx.common.pointer;
    p.PtrDevice = 2;
    p.PtrX = x;
    p.PtrY = y;
    ctx.common.MK = 2;
  }
};

TEST_F(BoxesTest, OutlineCornersKeepTheirColourAndASecondCallRestores) {
  fill(10, 10, 60, 40, 5);
  const std::vector<uint8_t> before = planes();
  const int16_t x1 = 20, y1 = 15, x2 = 50, y2 = 30, colour = 3;
  draw_rectangle_outline(ctx, x1, y1, x2, y2, colour);
  EXPECT_EQ(pixel(35, 15), 5 ^ 3);
  EXPECT_EQ(pixel(50, 22), 5 ^ 3);
  EXPECT_EQ(pixel(35, 30), 5 ^ 3);
  EXPECT_EQ(pixel(20, 22), 5 ^ 3);
  for (auto [x, y] : {std::pair{20, 15}, {50, 15}, {50, 30}, {20, 30}}) EXPECT_EQ(pixel(x, y), 5);
  EXPECT_EQ(pixel(35, 22), 5);
  draw_rectangle_outline(ctx, x1, y1, x2, y2, colour);
  EXPECT_EQ(planes(), before);
}

TEST_F(BoxesTest, ThreeDBoxHasAOnePixelLightAndTwoPixelDarkEdge) {
  // Left edge 100, lower edge 140, right edge 200, upper edge 120; no outline.
  const int16_t x1 = 100, y2 = 140, x2 = 200, y1 = 120, none = -1, light = 15, dark = 8;
  draw_3d_box(ctx, x1, y2, x2, y1, none, light, dark);
  struct Probe {
    int x, y, colour;
  };
  const Probe probes[] = {
      {101, 130, 15}, {150, 121, 15},                 // light: left column, top row
      {102, 130, 0},  {150, 122, 0},                  // one pixel wide
      {150, 139, 8},  {150, 138, 8},  {150, 137, 0},  // dark bottom, two rows
      {199, 130, 8},  {198, 130, 8},  {197, 130, 0},  // dark right, two columns
      {100, 130, 0},  {150, 120, 0},  {200, 130, 0},  // no outline
  };
  for (const Probe& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

  const int16_t outline = 4;
  machine.bios().set_mode(0x10);
  draw_3d_box(ctx, x1, y2, x2, y1, outline, light, dark);
  EXPECT_EQ(pixel(100, 130), 4);
  EXPECT_EQ(pixel(150, 140), 4);
}

TEST_F(BoxesTest, MessageWindowFillsItsBoxAndShowsItsLines) {
  message(10, 5, 30, {"Bitte Diskette 2 einlegen", "", "Weiter mit RETURN"});
  show_message(ctx);

  // The box (72, 56)-(313, 99) is filled with entry 18; its frame lies on the edge.
  EXPECT_EQ(pixel(80, 70), entry(18));
  EXPECT_EQ(pixel(300, 95), entry(18));
  EXPECT_EQ(pixel(71, 70), 0);
  EXPECT_EQ(pixel(314, 70), 0);
  EXPECT_EQ(pixel(200, 100), 0);
  EXPECT_EQ(pixel(72, 70), entry(18) ^ entry(2));   // outline
  EXPECT_EQ(pixel(73, 70), entry(18) ^ entry(10));  // light edge
  EXPECT_EQ(pixel(312, 70), entry(18) ^ entry(9));  // dark edge

  // Each line on its own row, starting in the column after MsgLeft; the empty line is fill.
  EXPECT_EQ(cells(5, 11, 35), "Bitte Diskette 2 einlegen");
  EXPECT_EQ(cells(6, 10, 40), std::string(31, ' '));
  EXPECT_EQ(cells(7, 11, 27), "Weiter mit RETURN");
  // The first glyph ("B" of the 8x8 font, top row 0xFC) starts at x 83 on scan line 60.
  EXPECT_EQ(pixel(83, 60), entry(17));
  EXPECT_EQ(pixel(82, 60), entry(18));
  EXPECT_EQ(pixel(83, 59), entry(18));
  // The third line is drawn at the normal place too (not 9 pixels lower).
  EXPECT_EQ(pixel(83, 14 * 6 + 4), entry(17));  // "W": top row 0xC6

  clear_message_area(ctx);
  EXPECT_EQ(pixel(72, 56), entry(2));
  EXPECT_EQ(pixel(313, 99), entry(2));
  EXPECT_EQ(cells(5, 10, 40), std::string(31, ' '));
}

TEST_F(BoxesTest, ColouredTextModesAndClearingCells) {
  const int16_t row = 4, col = 10, fg = 14, bg = 1;
  const int16_t printed = 0, own = 1, none = 2;
  draw_coloured_text(ctx, row, col, "MODUS EINS", own, fg, bg);
  EXPECT_EQ(cells(4, 10, 19), "MODUS EINS");
  EXPECT_EQ(pixel(72, 14 * 3 + 1), bg);  // opaque background from scan line y1 + 1

  ctx.console.colour(15, 0);
  const int16_t row2 = 6;
  draw_coloured_text(ctx, row2, col, "MODUS NULL", printed, fg, bg);
  EXPECT_EQ(cells(6, 10, 19), "MODUS NULL");

  const std::vector<uint8_t> before = planes();
  const int16_t row3 = 8;
  draw_coloured_text(ctx, row3, col, "NICHTS", none, fg, bg);
  EXPECT_EQ(planes(), before);

  const int16_t c1 = 12, r1 = 4, c2 = 15, r2 = 6;
  clear_text_area(ctx, c1, r1, c2, r2);
  EXPECT_EQ(cells(4, 10, 19), "MO    EINS");
  EXPECT_EQ(cells(6, 10, 19), "MO    NULL");
}

TEST_F(BoxesTest, LabelledFieldWithTwoCharactersShowsOnlyItsText) {
  const int16_t row = 3, col = 40;
  draw_labelled_field(ctx, row, col, "\x18\x19");
  // Both frames lie on the same two cells and cancel: the face is entry 8 up to its edges.
  const int x1 = 8 * 39, y1 = 28;
  EXPECT_EQ(pixel(x1, y1 + 6), entry(8));
  EXPECT_EQ(pixel(x1 + 1, y1 + 6), entry(8));
  EXPECT_EQ(pixel(x1 + 15, y1 + 2), entry(8));
  EXPECT_EQ(pixel(x1 + 8, y1), 0);
  EXPECT_EQ(pixel(x1 + 8, y1 + 13), 0);
  // The text sits 4 pixels right and 3 lines down, transparent, in entry 7 over entry 8.
  int ink = 0;
  for (int y = y1 + 3; y < y1 + 11; ++y)
    for (int x = x1 + 4; x < x1 + 20; ++x) ink += pixel(x, y) == entry(7);
  EXPECT_GT(ink, 8);
}

TEST_F(BoxesTest, PointerInRectangleExactAndWidened) {
  struct Case {
    int16_t device;
    int16_t px, py;
    int16_t mode;
    int16_t inside;
  };
  // Rectangle (100, 50)-(200, 80).
  const Case cases[] = {
      {2, 100, 50, 1, 1}, {2, 200, 80, 1, 1}, {2, 99, 60, 1, 0},  {2, 150, 81, 1, 0},
      {2, 77, 35, 0, 1},  {2, 76, 60, 0, 0},  {2, 211, 60, 0, 1}, {2, 212, 60, 0, 0},
      {2, 150, 34, 0, 0}, {2, 150, 81, 0, 0}, {2, 150, 60, 7, 1}, {0, 150, 60, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.px << "," << c.py << " mode " << c.mode);
    ctx.common.pointer.PtrDevice = c.device;
    ctx.common.pointer.PtrX = c.px;
    ctx.common.pointer.PtrY = c.py;
    int16_t x1 = 100, y1 = 50, x2 = 200, y2 = 80, mode = c.mode;
    pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
    EXPECT_EQ(mode, c.inside);
    // Corners given the wrong way round: the same answer, and the corners come back ordered.
    int16_t rx1 = 200, ry1 = 80, rx2 = 100, ry2 = 50, rmode = c.mode;
    pointer_in_rectangle(ctx, rx1, ry1, rx2, ry2, rmode);
    EXPECT_EQ(rmode, c.inside);
    if (c.device != 0) {
      EXPECT_EQ(rx1, 100);
      EXPECT_EQ(ry1, 50);
      EXPECT_EQ(rx2, 200);
      EXPECT_EQ(ry2, 80);
    }
  }
}

TEST_F(BoxesTest, PointerGuardKeepsThePointerOnTopWithoutTrace) {
  message(10, 5, 30, {"Text unter dem Zeiger"});
  show_message(ctx);
  const std::vector<uint8_t> reference = planes();

  // The same window drawn again while the pointer lies on it.
  machine.bios().set_mode(0x10);
  pointer_at(150, 70);
  show_mouse(ctx, ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
  show_message(ctx);
  EXPECT_EQ(pixel(151, 73), entry(14));  // the pointer's fill, drawn again on top
  pointer_io::remove(ctx);
  EXPECT_EQ(planes(), reference);

  // Mode 2 of draw_coloured_text draws nothing but still takes the pointer off and back.
  show_mouse(ctx, ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
  const std::vector<uint8_t> with_pointer = planes();
  const int16_t row = 6, col = 19, mode = 2, fg = 1, bg = 2;
  draw_coloured_text(ctx, row, col, "XX", mode, fg, bg);
  EXPECT_EQ(planes(), with_pointer);

  // Without a pointing device nothing is drawn for the pointer.
  machine.bios().set_mode(0x10);
  ctx.common.pointer.PtrDevice = 0;
  show_message(ctx);
  EXPECT_EQ(planes(), reference);
}

TEST_F(BoxesTest, HideAndBlinkFollowThePassAndTheDevice) {
  pointer_at(300, 200);
  show_mouse(ctx, ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
  ASSERT_EQ(pixel(301, 203), entry(14));
  ctx.common.MK = 1;
  hide_mouse(ctx);  // the draw pass leaves the pointer alone
  EXPECT_EQ(pixel(301, 203), entry(14));
  ctx.common.MK = 2;
  hide_mouse(ctx);
  EXPECT_EQ(pixel(301, 203), 0);

  const int16_t x = 400, y = 100;
  ctx.common.pointer.PtrDevice = 0;
  blink_pointer(ctx, x, y);
  EXPECT_EQ(pixel(401, 103), 0);
  ctx.common.pointer.PtrDevice = 2;
  blink_pointer(ctx, x, y);
  EXPECT_EQ(pixel(401, 103), entry(14));
}

TEST_F(BoxesTest, ScreenBorderStaysVisibleWhenRedrawn) {
  draw_screen_border(ctx);
  const std::vector<uint8_t> once = planes();
  // Redrawn on every key read and clock refresh: it neither blinks nor vanishes.
  draw_screen_border(ctx);
  draw_screen_border(ctx);
  EXPECT_EQ(planes(), once);
  const int border = entry(3);
  for (auto [x, y] : {std::pair{0, 0},
                      {1, 1},
                      {320, 0},
                      {320, 1},
                      {0, 175},
                      {1, 175},
                      {639, 175},
                      {638, 175},
                      {320, 349},
                      {639, 349}})
    EXPECT_EQ(pixel(x, y), border) << x << "," << y;
  EXPECT_EQ(pixel(2, 175), 0);
  EXPECT_EQ(pixel(320, 2), 0);
  EXPECT_EQ(pixel(320, 348), 0);
}

TEST_F(BoxesTest, SnapshotOfAMessageWindow) {
  testing::use_screen_colours(ctx);
  message(20, 8, 40,
          {"", "  Bitte legen Sie die Diskette 2 ein", "",
           "  und dr\x81"
           "cken Sie eine Taste.",
           ""});
  show_message(ctx);
  snapshot("s3_message_window");
  EXPECT_EQ(cells(9, 21, 56), "  Bitte legen Sie die Diskette 2 ein");
}

TEST_F(BoxesTest, SnapshotOfBoxesAndAFrame) {
  testing::use_screen_colours(ctx);
  int16_t style = 102;
  const int16_t row = 5, col = 3, rows = 19, cols = 75;
  draw_frame(ctx, row, col, rows, cols, style);
  const int16_t bx1 = 40, by2 = 140, bx2 = 200, by1 = 100;
  draw_3d_box(ctx, bx1, by2, bx2, by1, 7, 8, 15);
  draw_labelled_field(ctx, 12, 30, "\x18");
  draw_labelled_field(ctx, 14, 30, "\x19");
  const int16_t ocol = 40, orow = 12, owidth = 12, ocolour = 4;
  outline_cell_span(ctx, ocol, orow, owidth, ocolour);
  const int16_t trow = 14, tcol = 40, tmode = 1, tfg = 15, tbg = 1;
  draw_coloured_text(ctx, trow, tcol, " FARBIGER TEXT ", tmode, tfg, tbg);
  snapshot("s3_boxes");
  EXPECT_EQ(cells(14, 40, 54), " FARBIGER TEXT ");
}

}  // namespace
}  // namespace screenui
