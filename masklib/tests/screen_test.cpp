/*
 * Checks the screen layer from the bottom up: the conversion of cells to pixels and of colour
 * numbers to pixel values, then the fields, buttons, key line, status line and frames drawn with
 * them. Shape and colour are checked by reading single pixels or counting the ones of a given
 * colour, text by reading cells back. Rows and columns count from 1 and pixels from 0, so the top
 * left pixel of a cell is (column - 1) * 8 and (row - 1) * 14 on the 350-line screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "masklib/field_drawing.h"
#include "masklib/key_line.h"
#include "masklib/tests/mask_fixture.h"
#include "masklib/windows.h"

namespace masklib {
namespace {

using testing::MaskTest;

TEST(CellToPixel, FollowsTheScreenLimits) {
  platform::Machine machine;
  MaskContext ctx(machine);
  struct Case {
    int32_t maxy, column, width, row;
    int32_t left, right, top, bottom;
  };
  // Right and bottom are the last pixels inside. Column 21 with width 40 runs from 20 * 8 = 160 to
  // 160 + 320 - 1 = 479. With 480 lines a row is 19 high, so row 2 covers 19 to 37.
  const Case cases[] = {
      {349, 1, 80, 1, 0, 639, 0, 13},   {349, 1, 1, 25, 0, 7, 336, 349},
      {349, 21, 40, 25, 160, 479, 336, 349}, {479, 1, 1, 2, 0, 7, 19, 37},
  };
  for (const Case& c : cases) {
    ctx.screen.use_default_screen();
    ctx.screen.y_max = c.maxy;
    int32_t l, r, t, b;
    cell_to_pixel(ctx, c.column, c.width, l, r, c.row, t, b);
    EXPECT_EQ(std::vector<int32_t>({l, r, t, b}),
              std::vector<int32_t>({c.left, c.right, c.top, c.bottom}))
        << c.maxy << " " << c.column << " " << c.row;
  }
  // Before the configuration is read a cell is still 8 x 14 (nothing divides by zero).
  MaskContext fresh(machine);
  int32_t l, r, t, b;
  cell_to_pixel(fresh, 2, 1, l, r, 2, t, b);
  EXPECT_EQ(std::vector<int32_t>({l, r, t, b}), std::vector<int32_t>({8, 15, 14, 27}));
}

TEST(ColourNumbers, TableEntriesAndNegativeNumbersWithTheBackgroundExchange) {
  ScreenSettings s;
  for (int k = 1; k <= 19; ++k) s.colour[size_t(k)] = k % 16;
  s.colour[2] = 0;
  // A positive number is looked up in the table, and 20, past the last entry filled here, gives 0.
  // A negative number skips the table and names the colour itself, so -15 is colour 15.
  EXPECT_EQ(s.real_colour(5), 5);
  EXPECT_EQ(s.real_colour(-15), 15);
  EXPECT_EQ(s.real_colour(20), 0);
  s.background = 2;  // pixel value 0 shows colour 2, value 2 shows black
  EXPECT_EQ(s.real_colour(-2), 0);
  EXPECT_EQ(s.real_colour(-7), 7);
}

TEST(PointerDevice, ConfigNumbersConvertBothWays) {
  struct Case {
    int32_t config;
    bool ok;
    PointerDevice device;
  };
  for (const Case& c : {Case{0, true, PointerDevice::None}, Case{1, true, PointerDevice::TabletText},
                        Case{2, true, PointerDevice::TabletBinary}, Case{3, false, PointerDevice::None},
                        Case{-1, false, PointerDevice::None}}) {
    PointerDevice d = PointerDevice::None;
    EXPECT_EQ(pointer_device_from_config(c.config, d), c.ok) << c.config;
    if (c.ok) {
      EXPECT_EQ(d, c.device);
      EXPECT_EQ(pointer_device_to_config(d), c.config);
    }
  }
  // The mouse has no configuration number of its own and is stored as 0, the same as no device, so
  // this direction loses it. The menu numbers keep all four devices apart.
  EXPECT_EQ(pointer_device_to_config(PointerDevice::Mouse), 0);
  for (PointerDevice d : {PointerDevice::None, PointerDevice::Mouse, PointerDevice::TabletText,
                          PointerDevice::TabletBinary})
    EXPECT_EQ(pointer_device_from_menu(pointer_device_to_menu(d)), d);
  // Menu and configuration numbers must not be mixed: 2 is the mouse in the menu but the binary
  // tablet in the configuration.
  EXPECT_EQ(pointer_device_to_menu(PointerDevice::Mouse), 2);
  EXPECT_EQ(pointer_device_to_menu(PointerDevice::TabletText), 1);
}

TEST_F(MaskTest, FieldsShowTheirTextsAndTheTwoCellFieldShiftsItsLetter) {
  standard_screen();
  // The text starts in column 5 with a blank, so its letters lie in columns 6 to 11.
  draw_field_3d(ctx, 3, 5, " RAISED ", 8);
  draw_field_flat(ctx, 5, 5, "FLAT", 4);
  draw_field_3d(ctx, 7, 5, "X ", 2);
  EXPECT_EQ(cells(3, 6, 11), "RAISED");
  // The letter of "X " stands 4 pixels right of the field's left edge: its ink lies in
  // x 36..43 and nothing of it in the field's first 4 columns.
  int left_ink = 0, right_ink = 0;
  // Looks at the middle eight pixel lines of row 7, away from the top and bottom edges. The first
  // count starts at x 33 because 32 belongs to the outline. A shift of 4 centres an 8-pixel letter
  // in the 16 pixels of two cells.
  for (int y = 6 * 14 + 3; y < 6 * 14 + 11; ++y) {
    for (int x = 33; x < 36; ++x) left_ink += pixel(x, y) == ctx.screen.colour[7];
    for (int x = 36; x < 44; ++x) right_ink += pixel(x, y) == ctx.screen.colour[7];
  }
  EXPECT_EQ(left_ink, 0);
  EXPECT_GT(right_ink, 0);
  // Raised: light edge (10) top and left, dark (9) bottom and right, outline 11.
  EXPECT_EQ(pixel(32 + 1, 2 * 14 + 5), ctx.screen.colour[10]);
  // The field covers x 32 to 95. The outline takes the outermost pixel, so the dark edge is found
  // one further in, at 94.
  EXPECT_EQ(pixel(32 + 63 - 1, 2 * 14 + 5), ctx.screen.colour[9]);
  EXPECT_EQ(pixel(32, 2 * 14), ctx.screen.colour[11]);
  snapshot("mask_fields");
}

TEST_F(MaskTest, ButtonsRedrawOnlyTheirHotkeyLetterInTheHighlightColour) {
  standard_screen();
  // Counts the pixels in the highlight colour within one cell of row 10.
  auto highlighted = [&](int col) {
    int n = 0;
    for (int y = 9 * 14 + 3; y < 9 * 14 + 11; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x) n += pixel(x, y) == ctx.screen.colour[19];
    return n;
  };
  draw_button(ctx, 10, 10, 6, " ABCD ", 0, 0);
  for (int c = 10; c < 16; ++c) EXPECT_EQ(highlighted(c), 0) << c;
  // The hotkey position counts from 1 within the button's text, blanks included: 3 in " ABCD " is
  // the B, in column 10 + 3 - 1 = 12. Position 0 highlights nothing.
  draw_button(ctx, 10, 10, 6, " ABCD ", 3, 0);
  EXPECT_GT(highlighted(12), 0);
  EXPECT_EQ(highlighted(11), 0);
  EXPECT_EQ(highlighted(13), 0);
}

TEST_F(MaskTest, ButtonHitTestByHotkeyLetterAndByPointerCell) {
  standard_screen();
  int32_t status = 0, hit = 0;
  ctx.screen.hotkey = 0x12;  // Alt+E
  ctx.screen.edit_row = 4;
  ctx.screen.edit_column = 9;
  // Position 2 of " Ende " is the E, which Alt+E matches. A match returns the number passed in,
  // uses up the hotkey by setting it to -1 and puts the pointer on the row being edited.
  button_hit_test(ctx, 10, 10, 6, " Ende ", 2, status, 0, 1, hit);
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(ctx.screen.hotkey, -1);
  EXPECT_EQ(ctx.screen.pointer_row, 4);
  ctx.screen.hotkey = 0;
  ctx.screen.input_mode = 2;
  // Six columns from 10 on end at 15, so column 15 still hits and 16 does not. A miss sets the
  // result back to 0 and does not leave the earlier 7 standing.
  ctx.screen.pointer_row = 10;
  ctx.screen.pointer_column = 15;
  button_hit_test(ctx, 10, 10, 6, " Ende ", 2, status, 0, 7, hit);
  EXPECT_EQ(hit, 7);
  ctx.screen.pointer_column = 16;
  button_hit_test(ctx, 10, 10, 6, " Ende ", 2, status, 0, 7, hit);
  EXPECT_EQ(hit, 0);
}

TEST_F(MaskTest, WriteTextAtTakesANegativeColourAsTheColourItself) {
  standard_screen();
  // A value unlike the colour being drawn, so that a table entry left changed by the call would be
  // noticed.
  ctx.screen.colour[1] = 3;
  write_text_at(ctx, -15, 17, 4, 2, 3, "ABC", 0);
  EXPECT_EQ(cells(2, 4, 6), "ABC");
  int ink15 = 0;
  for (int y = 14; y < 28; ++y)
    for (int x = 24; x < 48; ++x) ink15 += pixel(x, y) == 15;
  EXPECT_GT(ink15, 0);
  EXPECT_EQ(ctx.screen.colour[1], 3);  // the table is put back
  write_text_at(ctx, 17, 18, 4, 4, 5, "SMALL", 1);
  EXPECT_EQ(cells(4, 4, 8), "SMALL");
}

TEST_F(MaskTest, KeyLineShowsItsKeysAndTheStatusField) {
  standard_screen();
  // The tests set this state to -1 before the key line is shown; drawing it sets the state to 0.
  ctx.screen.key_line_state = -1;
  show_key_line(ctx);
  EXPECT_EQ(cells(25, 1, 20), " HILFE=F1  ENDE=ESC ");
  EXPECT_EQ(cells(25, 62, 69), "14:05:09");
  EXPECT_EQ(ctx.screen.key_line_state, 0);
  snapshot("mask_key_line");
}

TEST_F(MaskTest, StatusLineRedrawsWhenCodeOrValueChanges) {
  standard_screen();
  ctx.screen.key_line_state = -1;
  show_key_line(ctx);
  // Code 1 on the 7th: the day (7) differs from the second (9), and the code changed too.
  int32_t v = 1;
  sys_param(ctx, 1, 5, v);
  EXPECT_EQ(cells(25, 62, 69), "07.03.01");
  // Back to the time while the second equals the day: the value alone would not tell.
  machine.clock().advance(58);  // 14:06:07
  show_status_line(ctx);
  EXPECT_EQ(cells(25, 62, 69), "07.03.01");  // still the date: the same day
  v = 0;
  sys_param(ctx, 1, 5, v);
  EXPECT_EQ(cells(25, 62, 69), "14:06:07");
  // An activity shows at once and gives way to the clock at the next call.
  v = 3;
  sys_param(ctx, 1, 5, v);
  EXPECT_EQ(cells(25, 62, 69), "BERECHNG");
  // The activity code is already back at 0 when it is read, although its text is still on the
  // screen until the next status call.
  sys_param(ctx, 0, 5, v);
  EXPECT_EQ(v, 0);
  show_status_line(ctx);
  EXPECT_EQ(cells(25, 62, 69), "14:06:07");
}

TEST_F(MaskTest, SystemParametersByNumber) {
  standard_screen();
  ctx.screen.pointer_x = 123;
  ctx.screen.colour[2] = 6;
  struct Case {
    int32_t n, value;
  };
  // Numbers from 101 on reach the colour table, so 102 is colour 2. Number 11 leaves the variable
  // alone, which the starting value of -5 brings out.
  for (const Case& c : {Case{9, 123}, Case{2, 0}, Case{102, 6}, Case{124, 25}, Case{11, -5}}) {
    int32_t v = -5;
    sys_param(ctx, 0, c.n, v);
    EXPECT_EQ(v, c.value) << c.n;
  }
  int32_t seven = 7;
  sys_param(ctx, 1, 2, seven);
  sys_param(ctx, 1, 10, seven);
  EXPECT_EQ(ctx.screen.pointer_y, 7);
  int32_t v = 0;
  EXPECT_THROW(sys_param(ctx, 0, 161, v), RunStop);
}

TEST_F(MaskTest, BeepSoundsTheBellNTimes) {
  int tones = 0;
  // The counter has to be attached before the first beep. Zero and negative counts must stay
  // silent.
  machine.speaker().set_sink([&](const platform::io::Tone&) { ++tones; });
  beep(ctx, 0);
  beep(ctx, -3);
  EXPECT_EQ(tones, 0);
  beep(ctx, 3);
  EXPECT_EQ(tones, 3);
}

TEST_F(MaskTest, WindowFrameAndCellBoxAnchors) {
  standard_screen();
  draw_window_frame(ctx, 5, 10, 3, 20, 0);
  // Fill in colour 18, light top edge (10), dark right edge (9), outline (2) outside.
  EXPECT_EQ(pixel(100, 4 * 14 + 10), ctx.screen.colour[18]);
  EXPECT_EQ(pixel(100, 4 * 14), ctx.screen.colour[10]);
  EXPECT_EQ(pixel(72 + 160 - 1, 4 * 14 + 10), ctx.screen.colour[9]);
  // Both corners name the same cell, row 12 and column 10, so the anchor pixel is 72 + 4 = 76
  // across and 154 + 6 = 160 down. The pixel to its left has to stay free of the box's colour.
  draw_cell_box(ctx, 12, 10, 12, 10, 0, 0, 0, 0, 4, 0);
  // The anchor lies 4 right of and 6 below the cell's top-left pixel.
  EXPECT_EQ(pixel(72 + 4, 11 * 14 + 6), ctx.screen.colour[4]);
  EXPECT_NE(pixel(72 + 3, 11 * 14 + 6), ctx.screen.colour[4]);
}

}  // namespace
}  // namespace masklib
