#include "screenui/pulldown_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/graphics.h"
#include "devices/pointer.h"
#include "runtime/errors.h"
#include "screenui/boxes.h"
#include "screenui/tests/program_fixture.h"
#include "screenui/tests/screen_colours.h"

namespace screenui {
namespace {

class PulldownKeysTest : public testing::ProgramTest {
 protected:
  int entry(int k) const { return kColours[k]; }
  // Cells (1-based columns) of row whose 8x12 text area holds a pixel of colour.
  std::vector<int> cells_with(int row, int colour, int first_col, int last_col) {
    std::vector<int> found;
    for (int col = first_col; col <= last_col; ++col) {
      bool hit = false;
      for (int y = 14 * (row - 1) + 2; y < 14 * (row - 1) + 12 && !hit; ++y)
        for (int x = 8 * (col - 1) + 2; x < 8 * col - 1 && !hit; ++x) hit = pixel(x, y) == colour;
      if (hit) found.push_back(col);
    }
    return found;
  }
  // Item 0 as a selectable key " DRUCKEN " at row 10, column 20 with its hotkey on the D.
  void single_key(float value, int16_t locked = 0, int16_t hotkey = 201) {
    PulldownKeyTable& k = ctx.common.keys;
    k.KeyText[0] = " DRUCKEN ";
    k.KeyHotkey[0] = hotkey;
    k.KeyValue[0] = value;
    k.KeyLocked[0] = locked;
    ctx.common.request.FieldRow = 10;
    ctx.common.request.FieldCol = 20;
  }
  // Sunken keys are filled with entry 13; raised ones show entry 8 behind their text.
  bool drawn_sunken() { return pixel(8 * 19 + 4, 14 * 9 + 6) == entry(13); }
};

TEST_F(PulldownKeysTest, FourStylesShowTheirTextFillAndFrame) {
  ctx.common.request.HotkeyHighlight = 1;
  std::string raised = " RAISED ", marked = " MARKED ", sunken = " SUNKEN ", plain = " PLAIN ";
  const int16_t hot = 201, one = 1, three = 3;
  draw_key_raised(ctx, hot, one, 3, 5, raised);
  draw_key_raised(ctx, hot, three, 5, 5, marked);
  int16_t sunken_mode = 3, plain_mode = -4;
  draw_key_sunken(ctx, hot, sunken_mode, 7, 5, sunken);
  // The plain text lies over whatever is there: here the fill of a message box.
  const int16_t px1 = 16, py1 = 110, px2 = 120, py2 = 128, message_fill = entry(18);
  devices::fill_rect(ctx.gfx(), px1, py1, px2, py2, message_fill);
  draw_key_sunken(ctx, hot, plain_mode, 9, 5, plain);

  EXPECT_EQ(cells(3, 5, 12), " RAISED ");
  EXPECT_EQ(cells(5, 5, 12), " MARKED ");
  EXPECT_EQ(cells(7, 5, 12), " SUNKEN ");
  EXPECT_EQ(cells(9, 5, 11), " PLAIN ");
  // The hotkey letter (second character) alone is in entry 19.
  EXPECT_EQ(cells_with(3, entry(19), 5, 12), std::vector<int>{6});
  EXPECT_EQ(cells_with(7, entry(19), 5, 12), std::vector<int>{6});
  EXPECT_EQ(cells_with(9, entry(19), 5, 11), std::vector<int>{6});

  // Lines combine with what lies under them by exclusive or.
  const int x1 = 32, x2 = 32 + 8 * 8 - 1;
  struct Look {
    int y1;
    int face;       // inside the first (blank) cell
    int left_edge;  // pixel (x1, y1 + 6)
    int top_edge;   // pixel (x1 + 20, y1), above the text's background
  };
  const Look looks[] = {
      {28, entry(8), entry(8) ^ entry(11), entry(11)},                // raised: outline all round
      {56, entry(8), entry(8) ^ entry(11), 0},                        // marked: side lines only
      {84, entry(13), entry(13) ^ entry(11), entry(13) ^ entry(11)},  // sunken: filled
      {112, entry(18), entry(18), entry(18)},  // plain text: no fill, no frame
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.y1);
    EXPECT_EQ(pixel(x1 + 4, l.y1 + 6), l.face);
    EXPECT_EQ(pixel(x1, l.y1 + 6), l.left_edge);
    EXPECT_EQ(pixel(x1 + 20, l.y1), l.top_edge);
  }
  // The raised key's 3-D frame: light edge left, dark edge right; the sunken key's inner
  // outline in entry 9.
  EXPECT_EQ(pixel(x1 + 1, 28 + 6), entry(8) ^ entry(10));
  EXPECT_EQ(pixel(x2 - 1, 28 + 6), entry(8) ^ entry(9));
  EXPECT_EQ(pixel(x1 + 1, 84 + 6), entry(13) ^ entry(9));
  // Sunken mode -4 draws plain text and hands back mode 4; mode 3 stays 3.
  EXPECT_EQ(plain_mode, 4);
  EXPECT_EQ(sunken_mode, 3);
}

TEST_F(PulldownKeysTest, KeyCoversItsCellsExactly) {
  std::string text = "0123456789";
  const int16_t hot = 0, mode = 1, row = 25, col = 61;
  draw_key_raised(ctx, hot, mode, row, col, text);
  // (480, 336)-(559, 349): the outline runs along the bottom line between the corners.
  EXPECT_EQ(pixel(481, 349), entry(11));
  EXPECT_EQ(pixel(558, 349), entry(11));
  EXPECT_EQ(pixel(479, 349), 0);
  EXPECT_EQ(pixel(560, 349), 0);
  EXPECT_EQ(pixel(500, 335), 0);
  // Corners are covered by two lines of the outline and keep their colour.
  EXPECT_EQ(pixel(480, 336), 0);
}

TEST_F(PulldownKeysTest, HotkeyCodesAndHighlightSwitch) {
  struct Case {
    int16_t hotkey;
    int16_t highlight;
    std::vector<int> lit;  // columns in entry 19 (the key starts at column 1)
  };
  const Case cases[] = {
      {0, 1, {}},      {50, 1, {}},                      // below 100: no first position, no hotkey
      {-301, 1, {}},                                     // negative: no hotkey
      {301, 1, {3}},   {102, 1, {1, 2}}, {1701, 1, {}},  // beyond the 16 characters: nothing
      {1602, 1, {16}},                                   // cut at the text's end
      {301, 0, {}},                                      // highlighting switched off
  };
  int row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hotkey);
    std::string text = "abcdefghijklmnop";
    ctx.common.request.HotkeyHighlight = c.highlight;
    const int16_t mode = 1, r = int16_t(row), col = 1;
    draw_key_raised(ctx, c.hotkey, mode, r, col, text);
    EXPECT_EQ(cells_with(row, entry(19), 1, 17), c.lit);
    row += 2;
  }
}

TEST_F(PulldownKeysTest, OutlineOnlyModesCancelWhenDrawnTwice) {
  std::string text = " LISTE ";
  const std::vector<uint8_t> before = planes();
  const int16_t hot = 0, cursor = 2;
  draw_key_raised(ctx, hot, cursor, 4, 4, text);
  EXPECT_NE(planes(), before);
  draw_key_raised(ctx, hot, cursor, 4, 4, text);
  EXPECT_EQ(planes(), before);

  int16_t sunken_cursor = 0;
  draw_key_sunken(ctx, hot, sunken_cursor, 4, 4, text);
  draw_key_sunken(ctx, hot, sunken_cursor, 4, 4, text);
  EXPECT_EQ(planes(), before);

  // A normal key drawn twice loses its outline's top and bottom lines, which lie outside the
  // text's background; what lies on the text is drawn afresh over the repainted text.
  const int16_t normal = 1;
  draw_key_raised(ctx, hot, normal, 4, 4, text);
  draw_key_raised(ctx, hot, normal, 4, 4, text);
  EXPECT_EQ(cells(4, 4, 10), " LISTE ");
  EXPECT_EQ(pixel(24 + 20, 42), 0);       // top outline gone
  EXPECT_EQ(pixel(24 + 20, 42 + 13), 0);  // bottom outline gone
  EXPECT_EQ(pixel(24 + 1, 42 + 6), entry(8) ^ entry(10));
}

TEST_F(PulldownKeysTest, SunkenMode4DrawsNinePixelsLower) {
  std::string text = "AAA";
  const int16_t hot = 0, row = 5, col = 10;  // key top at scan line 56, text at 60
  // The plain text has no background of its own: draw it on white to see its ink.
  auto first_ink_row = [&](int16_t mode_in, int16_t& mode) {
    const int16_t x1 = 64, y1 = 40, x2 = 120, y2 = 100, white = 15;
    devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, white);
    mode = mode_in;
    draw_key_sunken(ctx, hot, mode, row, col, text);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (pixel(x, y) != white) return y;
    return -1;
  };
  int16_t mode = 0;
  EXPECT_EQ(first_ink_row(-4, mode), 60);
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(first_ink_row(mode, mode), 69);
  EXPECT_EQ(mode, 4);
}

TEST_F(PulldownKeysTest, EmptyTextShowsTheErrorKey) {
  std::string text;
  const int16_t hot = 0, mode = 1;
  draw_key_raised(ctx, hot, mode, 3, 3, text);
  EXPECT_EQ(text, " ERROR ");
  EXPECT_EQ(cells(15, 10, 48), " FEHLER IM BELEGEN DER PULLDOWNTASTEN  ");
  EXPECT_EQ(cells(3, 3, 9), " ERROR ");

  std::string sunken_text;
  int16_t sunken = 3;
  draw_key_sunken(ctx, hot, sunken, 6, 3, sunken_text);
  EXPECT_EQ(sunken_text, " ERROR ");
  EXPECT_EQ(cells(6, 3, 9), " ERROR ");
}

TEST_F(PulldownKeysTest, RaisedMode4StopsTheProgram) {
  std::string text = " X ";
  const int16_t hot = 0, mode = 4;
  EXPECT_THROW(draw_key_raised(ctx, hot, mode, 3, 3, text), runtime::RuntimeError);
}

TEST_F(PulldownKeysTest, AltLettersAndDigitsOfScanCodes) {
  struct Case {
    int scan;
    char letter;
  };
  const Case cases[] = {{16, 'Q'},  {25, 'P'},  {26, 0},    {29, 0},    {30, 'A'}, {38, 'L'},
                        {39, 0},    {43, 0},    {44, 'Z'},  {50, 'M'},  {51, 0},   {15, 0},
                        {120, '1'}, {128, '9'}, {129, '0'}, {130, '?'}, {131, 0},  {119, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    EXPECT_EQ(alt_key_letter(std::string{'\0', char(c.scan)}), c.letter);
  }
  EXPECT_EQ(alt_key_letter("Q"), 0);  // a typed letter is no Alt key
  EXPECT_EQ(alt_key_letter(""), 0);
}

TEST_F(PulldownKeysTest, HitByAltKeyTogglesTheSingleKey) {
  struct Case {
    const char* text;
    int16_t hotkey;
    std::string key;
    bool hit;
  };
  const Case cases[] = {
      {" drucken ", 201, std::string{'\0', 0x20}, true},  // Alt+D on a lower-case d
      {" DRUCKEN ", 201, std::string{'\0', 0x20}, true},
      {" DRUCKEN ", 301, std::string{'\0', 0x20}, false},  // highlighted is the R
      {" DRUCKEN ", 201, "D", false},                      // not an Alt key
      {" DRUCKEN ", 1, std::string{'\0', 0x20}, false},    // codes 1-99: no hotkey
      {" 1. SEITE ", 201, std::string{'\0', 120}, true},   // Alt+1
      {" 0 ZURUECK ", 201, std::string{'\0', char(129)}, true},
      {" ? HILFE ", 201, std::string{'\0', char(130)}, true},
      {" .PUNKT ", 201, std::string{'\0', 26}, false},  // scan code of no letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    machine.bios().set_mode(0x10);
    single_key(0);
    ctx.common.keys.KeyText[0] = c.text;
    ctx.common.keys.KeyHotkey[0] = c.hotkey;
    ctx.common.keys.KeyMark[0] = 0;
    ctx.common.MK = 2;
    ctx.common.InputSource = 1;
    ctx.common.pointer.PtrEvent = 0;
    std::string key = c.key;
    pulldown_key_hit(ctx, key);
    EXPECT_EQ(key.empty(), c.hit);
    EXPECT_EQ(ctx.common.keys.KeyValue[0], c.hit ? 1.0f : 0.0f);
    EXPECT_EQ(ctx.common.keys.KeyMark[0], c.hit ? 1 : 0);
    EXPECT_EQ(ctx.common.InputSource, c.hit ? 4 : 1);
    EXPECT_EQ(drawn_sunken(), c.hit);
    EXPECT_EQ(ctx.common.request.HotkeyHighlight, c.hit ? 0 : 1);
    EXPECT_EQ(ctx.common.keys.KeyRow[0], 10);
    EXPECT_EQ(ctx.common.keys.KeyCol[0], 20);
  }
}

TEST_F(PulldownKeysTest, HitByPointerCellAndPickUp) {
  struct Case {
    int16_t event;
    int16_t row, col;
    bool hit;
  };
  // The key covers columns 20..28 of row 10.
  const Case cases[] = {
      {1, 10, 20, true},  {1, 10, 28, true},   {1, 10, 29, false}, {1, 9, 22, false},
      {30, 10, 24, true}, {30, 11, 24, false}, {3, 10, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.event << " at " << c.row << "," << c.col);
    single_key(0);
    ctx.common.MK = 2;
    ctx.common.InputSource = 1;
    ctx.common.engine.DragKind = 0;
    PointerState& p = ctx.common.pointer;
    p.PtrEvent = c.event;
    p.PtrRow = c.row;
    p.PtrCol = c.col;
    std::string key;
    pulldown_key_hit(ctx, key);
    EXPECT_EQ(ctx.common.keys.KeyValue[0], c.hit ? 1.0f : 0.0f);
    EXPECT_EQ(ctx.common.InputSource, 1);  // a click does not change the input source
    if (c.event == 30 && c.hit) {
      EXPECT_EQ(p.PtrEvent, 1);
      EXPECT_EQ(ctx.common.engine.DragKind, 35);
    }
  }
}

TEST_F(PulldownKeysTest, DrawPassAndToggleStates) {
  struct Case {
    int16_t locked;
    float value;
    bool drawn_sunken;  // in the draw pass
    float value_after_hit;
    bool sunken_after_hit;
  };
  const Case cases[] = {
      {0, 0.0f, false, 1.0f, true}, {0, 1.0f, true, 0.0f, false},
      {0, 0.5f, true, 1.0f, true},   // any value but 0 reads as pressed; a hit sets 1
      {1, 0.0f, false, 0.0f, true},  // locked: always sunken on a hit, value kept
      {1, 1.0f, false, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.locked << "/" << c.value);
    machine.bios().set_mode(0x10);
    single_key(c.value, c.locked);
    ctx.common.MK = 1;
    std::string key;
    pulldown_key_hit(ctx, key);
    EXPECT_EQ(drawn_sunken(), c.drawn_sunken);
    EXPECT_EQ(ctx.common.MK, 1);
    EXPECT_EQ(ctx.common.request.HotkeyHighlight, 1);
    EXPECT_EQ(ctx.common.keys.KeyValue[0], c.value);
    EXPECT_EQ(cells(10, 20, 28), " DRUCKEN ");

    ctx.common.MK = 2;
    key = std::string{'\0', 0x20};
    pulldown_key_hit(ctx, key);
    EXPECT_EQ(ctx.common.keys.KeyValue[0], c.value_after_hit);
    EXPECT_EQ(drawn_sunken(), c.sunken_after_hit);
  }
}

TEST_F(PulldownKeysTest, ReleaseKeyRaisesOnlyALockedKey) {
  single_key(1, 0);
  ctx.common.MK = 1;
  std::string key;
  pulldown_key_hit(ctx, key);
  ASSERT_TRUE(drawn_sunken());
  release_key(ctx);
  EXPECT_TRUE(drawn_sunken());
  EXPECT_EQ(ctx.common.keys.KeyValue[0], 1.0f);

  ctx.common.keys.KeyLocked[0] = 1;
  ctx.common.MK = 2;
  key = std::string{'\0', 0x20};
  pulldown_key_hit(ctx, key);  // a locked key shows sunken when hit
  ASSERT_TRUE(drawn_sunken());
  release_key(ctx);
  EXPECT_FALSE(drawn_sunken());
  EXPECT_EQ(ctx.common.keys.KeyValue[0], 0.0f);
  EXPECT_EQ(ctx.common.request.HotkeyHighlight, 0);
}

TEST_F(PulldownKeysTest, PointerAwareFormLeavesThePointerOnTopAndNoTrace) {
  PointerState& p = ctx.common.pointer;
  p.PtrDevice = 2;
  p.PtrX = 8 * 19 + 10;
  p.PtrY = 14 * 9 + 3;
  ctx.common.MK = 2;
  ctx.common.SavedBackground = 7;

  // The same key drawn without any pointer, as a reference.
  std::string text = " DRUCKEN ";
  const int16_t hot = 201, mode = 1, row = 10, col = 20;
  draw_key_raised(ctx, hot, mode, row, col, text);
  const std::vector<uint8_t> reference = planes();
  machine.bios().set_mode(0x10);

  show_mouse(ctx, p.PtrX, p.PtrY);
  draw_key_raised_pointer(ctx, hot, mode, row, col, text);
  // The pointer is drawn again over the key: its fill colour sits just below the hot spot.
  EXPECT_EQ(pixel(p.PtrX + 1, p.PtrY + 3), entry(14));
  pointer_io::remove(ctx);
  EXPECT_EQ(planes(), reference);
}

TEST_F(PulldownKeysTest, SnapshotOfTheFourStyles) {
  testing::use_screen_colours(ctx);
  ctx.common.request.HotkeyHighlight = 1;
  std::string raised = " NORMAL ", marked = " MARKIERT ", sunken = " GEDRUECKT ",
              cursor = " LISTENCURSOR ", plain = " NUR TEXT ";
  const int16_t hot = 201, one = 1, two = 2, three = 3;
  draw_key_raised(ctx, hot, one, 3, 5, raised);
  draw_key_raised(ctx, hot, three, 5, 5, marked);
  int16_t sunken_mode = 3, plain_mode = -4;
  draw_key_sunken(ctx, hot, sunken_mode, 7, 5, sunken);
  draw_key_raised(ctx, hot, one, 9, 5, cursor);
  draw_key_raised(ctx, hot, two, 9, 5, cursor);
  draw_key_sunken(ctx, hot, plain_mode, 11, 5, plain);
  snapshot("s3_pulldown_key_styles");
  EXPECT_EQ(cells(7, 5, 15), " GEDRUECKT ");
}

}  // namespace
}  // namespace screenui
