// The option keys of the output dialogs as they stand while the options are asked. Their lines
// are combined with the screen by exclusive or, and a display of the options draws every key
// twice (once to find the key under the pointer, once as the field's list): a raised key keeps
// its text and its 3-D edges but loses the top and bottom lines of its outline, while the
// sunken key of the answer, drawn on its own fill, keeps them. The listing dialog's double
// outline round its keys is drawn at every display of the options, so it comes and goes. The
// calculation window's text keys have edges by exclusive or too.
#include <gtest/gtest.h>

#include <vector>

#include "projshell/calculation_window.h"
#include "projshell/output_dialogs.h"
#include "projshell/shell.h"
#include "projshell/tests/shell_fixture.h"
#include "screenui/pulldown_keys.h"

namespace projshell::testing {
namespace {

class OptionKeysTest : public ShellTest {
 public:
  OptionKeysTest() {
    ctx.install_shell(&shell);
    ctx.common.ProgramTitle = "1MENUTEST";
    ctx.common.VersionText = "1.00a";
    // The screen as it stands at each wait, then the next key.
    machine.set_idle_handler([this] {
      waits.push_back(frame());
      if (!pending.empty()) {
        machine.keyboard().push(pending.front());
        pending.erase(pending.begin());
        return;
      }
      machine.set_input_ended(true);
    });
  }
  std::vector<int> frame() {
    std::vector<int> v(640 * 350);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) v[size_t(y * 640 + x)] = pixel(x, y);
    return v;
  }
  // The pixels of row y from x1 to x2 in a frame.
  static std::vector<int> run(const std::vector<int>& f, int y, int x1, int x2) {
    return {f.begin() + y * 640 + x1, f.begin() + y * 640 + x2 + 1};
  }
  int colour(int entry) const { return ctx.common.ColourTable[size_t(entry)]; }

  Shell shell;
  std::vector<std::vector<int>> waits;
};

TEST_F(OptionKeysTest, RaisedOptionKeysLoseTheirOutlinesTopAndBottomTheSunkenKeyKeepsThem) {
  // Answer 2 proposed: item 3 (" MIT  EINGABEDATEN   2 ", column 11, row 12) sunken.
  pending = {kEnter, kEnter};
  machine.set_input_ended(false);
  int16_t answer = 2, numbering = 0, first_page = 1, result = 0;
  calculation_output_dialog(ctx, answer, 1, numbering, first_page, result);
  ASSERT_EQ(result, 1);
  ASSERT_FALSE(waits.empty());
  const std::vector<int>& f = waits.front();  // the options asked
  const int background = colour(2);
  struct Key {
    int col, row;
    bool sunken;
  } keys[] = {{11, 10, false}, {11, 11, false}, {11, 12, true}, {50, 10, false}, {50, 11, false}};
  for (const Key& k : keys) {
    SCOPED_TRACE(::testing::Message() << "key at column " << k.col << ", row " << k.row);
    const int x1 = 8 * (k.col - 1), x2 = x1 + 8 * 23 - 1, y1 = 14 * (k.row - 1), y2 = y1 + 13;
    const int outline = k.sunken ? colour(11) ^ colour(13) : background;
    EXPECT_EQ(run(f, y1, x1 + 1, x2 - 1), std::vector<int>(size_t(x2 - x1 - 1), outline));
    EXPECT_EQ(run(f, y2, x1 + 1, x2 - 1), std::vector<int>(size_t(x2 - x1 - 1), outline));
    if (!k.sunken) {
      // The 3-D frame stands: the light edge one line in, the key's face inside.
      EXPECT_EQ(f[size_t((y1 + 1) * 640 + x1 + 40)], colour(8) ^ colour(10)) << "light edge";
      EXPECT_EQ(f[size_t((y1 + 4) * 640 + x1 + 3)], colour(8)) << "face";
    }
  }
  // Drawn once on the same background a raised key has the outline, so the dialog's look comes
  // from the second drawing.
  const std::vector<int> before = run(frame(), 139, 393, 574);
  int16_t hotkey = 2201, mode = 1, row = 10, col = 50;
  std::string text = " OHNE EINGABEDATEN   3 ";
  for (int x = 392; x <= 575; ++x)
    for (int y = 126; y <= 139; ++y) paint(x, y, background);
  screenui::draw_key_raised(ctx, hotkey, mode, row, col, text);
  EXPECT_EQ(run(frame(), 126, 393, 574), std::vector<int>(182, colour(11) ^ background));
  EXPECT_EQ(before, std::vector<int>(182, background));
}

TEST_F(OptionKeysTest, TheListingDialogsDoubleOutlineComesAndGoesWithEachDisplayOfTheOptions) {
  ctx.common.ColourTable[1] = 12;  // a colour that shows when combined by exclusive or
  // The screen answer taken, then PgUp at the continue key twice: the dialog starts again at
  // the options each time, and the outline is drawn over itself.
  pending = {kEnter, kPgUp, kEnter, kPgUp, kEnter, kEnter};
  machine.set_input_ended(false);
  int16_t answer = 1, numbering = 0, first_page = 1, result = 0;
  input_listing_dialog(ctx, answer, 1, numbering, first_page, result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(answer, 2);
  // Waits: options, continue key, options, continue key, options, continue key.
  ASSERT_GE(waits.size(), 6u);
  // Columns 29..51, rows 12..13: x 224..407, y 154..181; the outlines 3 and 4 pixels outside.
  auto outline_at = [&](size_t wait) {
    const std::vector<int>& f = waits[wait];
    return std::vector<int>{f[151 * 640 + 300], f[150 * 640 + 300], f[183 * 640 + 300],
                            f[184 * 640 + 300], f[166 * 640 + 221], f[166 * 640 + 410]};
  };
  const int background = colour(2), drawn = colour(1) ^ colour(2);
  const std::vector<int> on(6, drawn), off(6, background);
  EXPECT_EQ(outline_at(0), on);
  EXPECT_EQ(outline_at(2), off);
  EXPECT_EQ(outline_at(4), on);
}

TEST_F(OptionKeysTest, TheTextKeysEdgesMeetAtTheBottomRightCornerAndCancelThere) {
  // A text key at row 10, column 32, 8 cells: x 248..311, y 126..139, over a filled area.
  for (int y = 120; y <= 145; ++y)
    for (int x = 240; x <= 320; ++x) paint(x, y, 3);
  const int face = colour(8), light = colour(9) ^ face, dark = colour(10) ^ face;
  std::string text = " LESEN  ";
  draw_text_key(ctx, 101, 10, 32, text);
  const std::vector<int> once = frame();
  auto at = [&](int x, int y) { return once[size_t(y * 640 + x)]; };
  const int x1 = 248, x2 = 311, y1 = 126, y2 = 139;
  // The text's cells cover the rows y1 + 1 .. y2 - 1; the rows above and below stay.
  EXPECT_EQ(at(x1 + 30, y1), 3);
  EXPECT_EQ(at(x1 + 30, y2), 3);
  EXPECT_EQ(at(x1 + 4, y1 + 5), face);
  EXPECT_EQ(run(once, y1 + 1, x1, x2), std::vector<int>(64, light));
  EXPECT_EQ(at(x1, y2 - 2), light);
  EXPECT_EQ(run(once, y2 - 1, x1 + 1, x2 - 1), std::vector<int>(62, dark));
  EXPECT_EQ(at(x2, y2 - 2), dark);
  EXPECT_EQ(at(x2, y1 + 2), dark);
  // The bottom edge and the right edge both hold the corner: drawn twice, it shows the face.
  EXPECT_EQ(at(x2, y2 - 1), face);
  // The same key drawn again over itself looks the same: its text covers the edges' rows first.
  draw_text_key(ctx, 101, 10, 32, text);
  EXPECT_EQ(frame(), once);
}

}  // namespace
}  // namespace projshell::testing
