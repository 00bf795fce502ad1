#include <gtest/gtest.h>

#include "devices/graphics.h"
#include "masklib/field_input.h"
#include "masklib/front_end_routines.h"
#include "masklib/input_wait.h"
#include "masklib/tests/editor_fixture.h"

namespace masklib::testing {
namespace {

class ConfirmDialogTest : public EditorTest {
 public:
  // ESC in a text field, then the steps for the dialog; the field's exit class.
  int32_t escape_then(const std::function<void()>& answer) {
    keys(Keys{kEsc});
    at(0, [&](platform::Machine&) {
      dialog_text = text();
      snapshot("confirm_dialog");
    });
    answer();
    int32_t exit = -1;
    float result = 0;
    std::string text_result;
    input_field(ctx, 10, 5, 6, "ABCDEF", 0, "A", 0, "", exit, 2, result, text_result);
    return exit;
  }
  // The rows of the screen under the dialog's window, as plane bytes.
  std::string window_area() {
    std::string bytes;
    for (int p = 0; p < 4; ++p)
      for (int y = 7 * 14; y < 15 * 14 + 14; ++y)
        for (int x = 18; x < 62; ++x) bytes.push_back(char(machine.vga().plane(p)[y * 80 + x]));
    return bytes;
  }
  std::vector<std::string> dialog_text;
};
struct Session : ConfirmDialogTest {
  void TestBody() override {}
};

// The three ways out of the dialog: the buttons by click or Alt letter, and the plain end.
TEST(ConfirmDialog, ThreeWaysOut) {
  struct Case {
    const char* name;
    std::function<void(Session&)> answer;
    int32_t exit, result;
  } cases[] = {
      {"Enter", [](Session& t) { t.keys(Keys{kEnter}); }, 3, 2},
      {"Alt+J", [](Session& t) { t.keys(Keys{alt('j')}); }, 3, 1},
      {"Alt+N", [](Session& t) { t.keys(Keys{alt('n')}); }, 2, 3},
      {"ESC keeps the dialog open",
       [](Session& t) {
         t.keys(Keys{kEsc, kEsc, kEnter});
       },
       3, 2},
      {"click on Nein",
       [](Session& t) {
         t.use_mouse();
         t.click_cell(0.2, 13, 51);
       },
       2, 3},
      {"click on Ja",
       [](Session& t) {
         t.use_mouse();
         t.click_cell(0.2, 13, 43);
       },
       3, 1},
  };
  for (const Case& c : cases) {
    Session t;
    const int32_t exit = t.escape_then([&] { c.answer(t); });
    EXPECT_EQ(exit, c.exit) << c.name;
    EXPECT_EQ(confirm_result(t.ctx), c.result) << c.name;
    EXPECT_EQ(t.ctx.work.confirm.busy, 0) << c.name;
    ASSERT_EQ(t.dialog_text.size(), 25u) << c.name;
    EXPECT_NE(t.dialog_text[10].find(" R\x81"
                                     "cksprung zum Hauptmenue "),
              std::string::npos)
        << c.name;
    EXPECT_NE(t.dialog_text[12].find("  Ja  "), std::string::npos) << c.name;
    EXPECT_NE(t.dialog_text[12].find(" Nein "), std::string::npos) << c.name;
    EXPECT_NE(t.dialog_text[8].find("ACHTUNG!"), std::string::npos) << c.name;
  }
}

TEST_F(ConfirmDialogTest, TheScreenUnderTheDialogComesBackExactly) {
  // Something on the screen where the window opens.
  devices::fill_rect(ctx.gfx(), 150, 100, 500, 200, 5);
  const std::string before = window_area();
  EXPECT_EQ(escape_then([&] { keys(Keys{alt('n')}); }), 2);
  EXPECT_EQ(window_area(), before);
}

TEST_F(ConfirmDialogTest, DialogOverAWindowLeavesTheWindowsSavedScreen) {
  devices::fill_rect(ctx.gfx(), 150, 100, 500, 200, 5);
  swap_screen_page(ctx, 0);                              // a window saves the screen ...
  devices::fill_rect(ctx.gfx(), 150, 100, 500, 200, 9);  // ... and covers it
  EXPECT_EQ(escape_then([&] { keys(Keys{kEnter}); }), 3);
  EXPECT_EQ(pixel(300, 150), 9);  // the window is there again
  swap_screen_page(ctx, 1);       // the window closes
  EXPECT_EQ(pixel(300, 150), 5);
}

TEST_F(ConfirmDialogTest, ExitMappingOnlyAfterTheDialogRanInThatCall) {
  // A result left from an earlier dialog does not change a field that ended normally.
  ctx.work.confirm.result = 1;
  keys(typed("X") + kEnter);
  int32_t exit = -1;
  float result = 0;
  std::string text_result;
  input_field(ctx, 10, 5, 6, "ABCDEF", 0, "A", 0, "", exit, 2, result, text_result);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(ctx.work.confirm.input_ran, 1);
  // A nested call while the dialog is open returns at once.
  ctx.work.confirm.busy = 1;
  EXPECT_FALSE(confirm_return_to_main_menu(ctx));
}

TEST(FrontEndRoutines, VersionTextAndIntegerLines) {
  EXPECT_EQ(format_version_text("4.10a"), " 3.50");
  EXPECT_EQ(format_version_text("3.00 "), " 3.00");
  EXPECT_EQ(format_version_text("4.00 "), " 4.00");
  EXPECT_EQ(format_version_text("12.00"), " ****");
  Session t;
  runtime::UnitOpen how;
  how.path = "C:\\INTS.TXT";
  ASSERT_EQ(t.ctx.files.open(9, how), 0);
  std::string work;
  for (int32_t v : {7, 99999, 100000, -42}) write_int_line(t.ctx, v, work, 9);
  t.ctx.files.close(9);
  EXPECT_EQ(t.dir.read("INTS.TXT"),
            "7             \r\n99999         \r\n    100000    \r\n-42           \r\n");
  ASSERT_EQ(t.ctx.files.open(9, how), 0);
  int32_t unit = 9, value = 0;
  std::string text;
  std::vector<int32_t> read;
  for (;;) {
    read_int_line(t.ctx, value, text, unit);
    if (unit < 0) break;
    read.push_back(value);
  }
  EXPECT_EQ(read, (std::vector<int32_t>{7, 99999, 100000, -42}));
  EXPECT_EQ(unit, -9);
  store_param_entry(t.ctx, 100, 5);
  EXPECT_EQ(t.ctx.params.value[100], 5);
  EXPECT_THROW(store_param_entry(t.ctx, 101, 5), RunStop);
}

TEST_F(ConfirmDialogTest, BoxesAndWindowsOfTheFrontEnd) {
  draw_shadowed_window(ctx, 8, 20, 7, 40);
  draw_box_light_frame(ctx, 13, 26, 12,
                       " R\x81"
                       "cksprung ");
  draw_box_light_frame(ctx, 10, 30, 2, "X ");
  draw_field_inset(ctx, 11, 30, "INSET", 5);
  draw_field_frame_standard(ctx, 3, 70, 10);
  snapshot("front_end_boxes");
  EXPECT_EQ(cells(13, 26, 37),
            " R\x81"
            "cksprung ");
  EXPECT_EQ(cells(11, 30, 34), "INSET");
  // The shadow: 10 pixels right of and below the window, in colour 8.
  EXPECT_EQ(pixel(471 + 5, 8 * 14 + 20), ctx.screen.colour[8]);
  EXPECT_EQ(pixel(471 + 12, 8 * 14 + 20), 0);
}

}  // namespace
}  // namespace masklib::testing
