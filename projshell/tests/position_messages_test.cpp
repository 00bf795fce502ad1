// The position messages and the small windows and routines the dialogs share.
#include "projshell/position_messages.h"

#include <gtest/gtest.h>

#include "devices/graphics.h"
#include "projshell/tests/shell_fixture.h"
#include "screenui/boxes.h"
#include "screenui/screen_header.h"

namespace projshell::testing {
namespace {

class PositionMessagesTest : public ShellTest {};

TEST_F(PositionMessagesTest, PositionMessageBoxes) {
  const std::pair<int16_t, const char*> cases[] = {{1, "Position nicht vorhanden"},
                                                   {2, "Position nicht gerechnet"},
                                                   {3, "Position schon vorhanden"},
                                                   {4, "Position ist eine LUVANTE-Position"},
                                                   {9, "falscher Kenner bei PosNotAvaible"}};
  // Each case goes to the same place, row 6 from column 42, so the message area is cleared before
  // the next code is tried. Code 9 stands for a code outside 1 to 4 and brings a text of its own.
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(text);
    screenui::clear_message_area(ctx);
    PosNotAvaible(ctx, 42, 6, code);
    const auto& m = ctx.common.message;
    // The width is the text and one more cell on either side: "Position nicht vorhanden" has 24
    // characters, so MsgWidth is 26.
    EXPECT_EQ(m.MsgWidth, int16_t(std::string(text).size() + 2));
    EXPECT_EQ(m.MsgLines, 1);
    EXPECT_NE(cells(6, 42, 79).find(text), std::string::npos) << cells(6, 40, 79);
  }
}

TEST_F(PositionMessagesTest, LimitMessageLeavesTheScreenAsItWas) {
  std::vector<platform::io::Tone> tones;
  machine.speaker().set_sink([&](const platform::io::Tone& t) { tones.push_back(t); });
  ctx.console.print(screenui::locate_text(ctx, 18, 25));
  ctx.console.print("DARUNTER");
  // Taken after DARUNTER is printed, so the comparison fails if the message puts back blanks
  // instead of the text under it.
  const std::vector<uint8_t> before = planes();
  show_position_limit(ctx);
  EXPECT_EQ(planes(), before);
  // The planes are already restored here, so the text is looked for in the screens the idle
  // handler recorded. No key is pending, so that handler then ends the input and the wait is over.
  EXPECT_TRUE(shown("max. 30 Positionen m")) << "shown while it waits";
  EXPECT_EQ(tones.size(), 1u);
}

TEST_F(PositionMessagesTest, WindowKeepsTheBandAndItsShadow) {
  ctx.console.print(screenui::locate_text(ctx, 6, 12));
  ctx.console.print("UNTER DEM FENSTER");
  const std::vector<uint8_t> before = planes();
  open_window(ctx, 3, 5, 10, 4, 20);
  // One text row is 14 lines of 80 bytes, 1120 bytes in each of the 4 planes. The window has 4
  // rows; the fifth saved row holds the shadow below, which reaches y 118 while row 8 ends at y
  // 111.
  EXPECT_EQ(file("KORVINE/WINDOW3.TMP").size(), size_t(5 * 1120 * 4));
  EXPECT_EQ(cells(6, 12, 28), std::string(17, ' '));
  const int16_t outline = ctx.common.ColourTable[3], shadow = ctx.common.ColourTable[9];
  EXPECT_EQ(pixel(72, 60), outline);    // left edge
  EXPECT_EQ(pixel(232, 100), outline);  // right edge
  EXPECT_EQ(pixel(238, 100), shadow);
  EXPECT_EQ(pixel(200, 118), shadow);
  close_window(ctx, 3, 5, 10, 4, 20);
  EXPECT_EQ(planes(), before);
  // Without its file the window restores nothing.
  std::filesystem::remove(dir.path() / "KORVINE/WINDOW3.TMP");
  // Here the file is removed while the window is open, so close_window finds nothing to read and
  // must leave the picture as it is.
  open_window(ctx, 4, 5, 10, 4, 20);
  std::filesystem::remove(dir.path() / "KORVINE/WINDOW4.TMP");
  const std::vector<uint8_t> open = planes();
  close_window(ctx, 4, 5, 10, 4, 20);
  EXPECT_EQ(planes(), open);
}

TEST_F(PositionMessagesTest, DoubleOutlineAroundTheCells) {
  ctx.common.ColourTable[1] = 5;
  draw_double_outline(ctx, 29, 12, 23, 2);
  // Cells 29..51, rows 12 and 13: x 224..407, y 154..181.
  const int16_t c = ctx.common.ColourTable[1];
  EXPECT_EQ(pixel(221, 160), c);  // x1 - 3
  EXPECT_EQ(pixel(220, 160), c);  // x1 - 4
  EXPECT_EQ(pixel(300, 151), c);  // y1 - 3
  EXPECT_EQ(pixel(300, 184), c);  // y2 + 3
  EXPECT_EQ(pixel(410, 170), c);  // x2 + 3
  EXPECT_NE(pixel(300, 170), c);  // inside stays
}

TEST(NthNumber, WordsOfAText) {
  const std::string text = "  12  3.5 x";
  // Words are counted from 1 and runs of blanks count as one gap. Word 3 is "x", which is no
  // number, word 4 does not exist and 0 names no word; these three give 0.
  const std::pair<int16_t, float> cases[] = {{1, 12}, {2, 3.5f}, {3, 0}, {4, 0}, {0, 0}};
  for (const auto& [n, value] : cases) {
    // Starting from -1 shows that the 0 for a missing word is really written.
    float v = -1;
    nth_number(text, n, v);
    EXPECT_EQ(v, value) << n;
  }
}

TEST_F(PositionMessagesTest, SignalTones) {
  std::vector<double> tones;
  machine.speaker().set_sink([&](const platform::io::Tone& t) { tones.push_back(t.frequency); });
  for (float kind : {1.0f, 2.0f, 3.0f, 4.0f, 2.5f}) signal_tone(ctx, kind);
  // Five calls give six tones, so at least one kind sounds more than once; the order across the
  // calls is checked as well.
  EXPECT_EQ(tones, (std::vector<double>{100, 200, 400, 800, 800, 400}));
}

TEST_F(PositionMessagesTest, FieldAreaLitWhilePointedAt) {
  const int16_t normal = ctx.common.ColourTable[15], lit = ctx.common.ColourTable[16];
  devices::fill_rect(ctx.gfx(), 80, 56, 119, 69, normal);
  devices::fill_rect(ctx.gfx(), 200, 56, 239, 69, normal);
  // One state serves all the calls, since it carries the lit area from one call to the next; with
  // a fresh one the first area would stay lit.
  FieldHighlight state;
  ctx.common.pointer.PtrDevice = 0;  // no device: always pointed at
  ctx.common.MK = 1;
  highlight_field_area(ctx, state, 80, 56, 119, 69, 0);
  EXPECT_EQ(pixel(100, 60), normal) << "nothing in the draw pass";
  ctx.common.MK = 2;
  highlight_field_area(ctx, state, 80, 56, 119, 69, 0);
  EXPECT_EQ(pixel(100, 60), lit);
  highlight_field_area(ctx, state, 200, 56, 239, 69, 0);
  EXPECT_EQ(pixel(100, 60), normal) << "the previous area is put back";
  EXPECT_EQ(pixel(220, 60), lit);
}

}  // namespace
}  // namespace projshell::testing
