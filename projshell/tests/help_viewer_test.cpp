#include "projshell/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "projshell/shell.h"
#include "projshell/tests/shell_fixture.h"
#include "runtime/help_records.h"

namespace projshell {
namespace {

using testing::config_bytes;

struct Entry {
  int first, last;
  std::string metafile;
  int col, row, width, height;
};

class HelpViewerTest : public testing::ShellTest {
 public:
  HelpViewerTest() { ctx.common.request.HelpFile = "XY"; }
  // XY.NUM with the entries as records 1.., XY.HLP with text lines "LINE n".
  void help_files(const std::vector<Entry>& entries, int text_records = 60) {
    std::string index, text;
    for (const Entry& e : entries)
      index += runtime::pack_help_index(
          {e.first, e.last, e.metafile, e.col, e.row, e.width, e.height});
    for (int n = 1; n <= text_records; ++n) text += runtime::pack_help_text("LINE " + std::to_string(n));
    put("KORVINE/XY.NUM", index);
    put("KORVINE/XY.HLP", text);
  }
  void show(int16_t help, int16_t meta, int16_t selector = 0) {
    ctx.common.HelpNumber = help;
    ctx.common.MetafileNumber = meta;
    pending = {testing::kEnter};
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    show_help_window(ctx, providers, state, selector);
  }
  std::string line5() {
    const std::string b = file("KORVINE/BCONF");
    size_t at = 0;
    for (int i = 1; i < 5; ++i) at = b.find("\r\n", at) + 2;
    return b.substr(at, b.find("\r\n", at) - at);
  }
  ListProviders providers;
  HelpViewerState state;
};

TEST_F(HelpViewerTest, TextPixelsWhileWaiting) {
  help_files({{3, 5, "", 10, 6, 30, 3}});
  std::vector<int> top_fill;
  machine.set_idle_handler([&] {
    // Entry 18 just inside the window's top edge: at row 6 itself, or 9 pixels lower.
    top_fill.push_back(pixel(8 * 10, 14 * 5 + 3) == kColours[18] ? 1 : 0);
    top_fill.push_back(pixel(8 * 10, 14 * 5 + 11) == kColours[18] ? 1 : 0);
    snapshot("help_text");
    machine.set_input_ended(true);
  });
  ctx.common.HelpNumber = -1;
  ctx.common.MK = 2;
  show_help_window(ctx, providers, state, 0);
  ctx.common.HelpNumber = 1;
  machine.set_input_ended(false);
  show_help_window(ctx, providers, state, 0);
  ASSERT_GE(top_fill.size(), 4u);
  EXPECT_EQ(top_fill[0], 1);  // -1: the window starts at its row
  EXPECT_EQ(top_fill[1], 1);
  EXPECT_EQ(top_fill[2], 0);  // 1: nothing of it 3 pixels into the row
  EXPECT_EQ(top_fill[3], 1);
  EXPECT_EQ(ctx.common.message.MsgText[1].substr(0, 6), "LINE 3");
  EXPECT_EQ(ctx.common.message.MsgText[3].substr(0, 6), "LINE 5");
}

TEST_F(HelpViewerTest, PictureThroughTheDisplayProgramWithBconfLineFive) {
  help_files({{0, 0, "PLAN.WMF", 10, 5, 40, 16}});
  std::vector<std::string> tails, during;
  machine.programs().add("COMMAND", [&](platform::shell::ProgramContext& c) {
    tails.push_back(c.tail);
    during.push_back(line5());
    return 0;
  });
  ctx.common.ColourTable[15] = 9;
  const std::string before = line5();
  show(0, 1);
  EXPECT_EQ(tails, std::vector<std::string>{" /C pelvo PLAN.WMF 9"});
  EXPECT_EQ(during, std::vector<std::string>{" 10 20 49 5 25 80"});
  EXPECT_NE(before, during[0]);
  EXPECT_EQ(line5(), during[0]) << "line 5 keeps the window";
  // The other lines of BCONF stay.
  std::string expected = config_bytes();
  EXPECT_EQ(file("KORVINE/BCONF").substr(0, 20), expected.substr(0, 20));
  EXPECT_EQ(ctx.common.MetafileNumber, 0);
}

TEST_F(HelpViewerTest, RefusedPictureNamesRunNothing) {
  EXPECT_EQ(metafile_argument("PLAN.WMF    "), "PLAN.WMF");
  for (const char* bad : {"A>B.WMF", "C:PLAN", "..\\X.WMF", "A B", "X|Y", "P%1"})
    EXPECT_EQ(metafile_argument(bad), "") << bad;
  help_files({{0, 0, "A>NUL", 10, 5, 40, 3}});
  int runs = 0;
  machine.programs().add("COMMAND", [&](platform::shell::ProgramContext&) { return ++runs, 0; });
  show(0, 1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(shown("ist kein Dateiname"));
}

TEST_F(HelpViewerTest, ShortOrMissingHelpFilesSayWhich) {
  help_files({{1, 2, "", 10, 5, 30, 2}});
  show(3, 0);  // the index holds one record
  EXPECT_TRUE(shown("Hilfetext 3 fehlt in XY.num/.hlp"));
  EXPECT_EQ(ctx.common.HelpNumber, 0);
  ctx.common.request.HelpFile = "NONE";
  show(1, 0);
  EXPECT_TRUE(shown("fehlt in NONE.num/.hlp"));
  EXPECT_FALSE(dir.exists("KORVINE/NONE.num")) << "reading creates no file";
}

TEST_F(HelpViewerTest, LongEntriesAreCutAndLowWindowsFixTheBottomWindow) {
  help_files({{1, 30, "", 5, 2, 40, 24}, {1, 3, "", 5, 20, 40, 5}, {4, 6, "", 5, 2, 40, 3}});
  int16_t first = 0, last = 0, col = 0, row = 0, width = 0, height = 0;
  ASSERT_TRUE(read_help_index(ctx, state, 1, first, last, col, row, width, height));
  EXPECT_EQ(last, 24);
  EXPECT_EQ(ctx.common.message.MsgText[24].substr(0, 7), "LINE 24");
  EXPECT_EQ(state.FixedHelpWindow, 1);  // rows 2 to 25: one higher, and fixed from now on
  EXPECT_EQ(row, 1);
  HelpViewerState fresh;
  ASSERT_TRUE(read_help_index(ctx, fresh, 2, first, last, col, row, width, height));
  EXPECT_EQ(row, 19);
  EXPECT_EQ(fresh.FixedHelpWindow, 1);
  ASSERT_TRUE(read_help_index(ctx, fresh, 3, first, last, col, row, width, height));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(width, 78);
  EXPECT_EQ(row, 21);  // three lines ending on row 23
}

TEST_F(HelpViewerTest, SelectorsAndATextSharingItsPicturesNumber) {
  // 1: a picture at column 10, row 5, width 40, 3 lines (its box x 70..393, y 54..99);
  // 2: a text of records 1-3 in a stored window of 6 lines, with a picture of the same number:
  // the text's window takes the picture's height, and the picture gets no box of its own.
  help_files({{0, 0, "PLAN.WMF", 10, 5, 40, 3}, {1, 3, "BILD.WMF", 10, 5, 40, 6}});
  std::vector<std::string> tails;
  machine.programs().add("COMMAND", [&](platform::shell::ProgramContext& c) {
    tails.push_back(c.tail);
    return 0;
  });
  struct Seen {
    bool f1_pressed, picture_box, text_fill_row_10;
  } seen{};
  machine.set_idle_handler([&] {
    seen.f1_pressed = pixel(2, 14 * 24 + 2) == kColours[13];  // the F1 key's sunken fill
    seen.picture_box = pixel(380, 60) == kColours[18];  // in the picture's box, above the text's
    // The text window (9 pixels lower) in the picture's height: its sixth line, row 10.
    seen.text_fill_row_10 = pixel(300, 14 * 9 + 9 + 6) == kColours[18];
    machine.set_input_ended(true);
  });
  struct Case {
    const char* what;
    int16_t help, meta, selector;
    bool f1_pressed, picture_box, text_fill_row_10;
    const char* tail;
  } cases[] = {
      {"F1 in a field", 0, 1, 0, true, true, false, " /C pelvo PLAN.WMF 2"},
      {"code 24", 0, 1, -2, false, true, false, " /C pelvo PLAN.WMF 2"},
      {"code 25: no box", 0, 1, -3, false, false, false, " /C pelvo PLAN.WMF 2"},
      {"text and picture of one number", 2, 2, 0, true, false, true, " /C pelvo BILD.WMF 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tails.clear();
    seen = {};
    ctx.common.HelpNumber = c.help;
    ctx.common.MetafileNumber = c.meta;
    machine.set_input_ended(false);
    show_help_window(ctx, providers, state, c.selector);
    EXPECT_EQ(seen.f1_pressed, c.f1_pressed);
    EXPECT_EQ(seen.picture_box, c.picture_box);
    EXPECT_EQ(seen.text_fill_row_10, c.text_fill_row_10);
    EXPECT_EQ(tails, std::vector<std::string>{c.tail});
    EXPECT_EQ(ctx.common.HelpNumber, 0);
    EXPECT_EQ(ctx.common.MetafileNumber, 0);
  }
  // The text of a shared number has its records' lines, the window the picture's height.
  EXPECT_EQ(ctx.common.message.MsgText[3].substr(0, 6), "LINE 3");
  EXPECT_EQ(ctx.common.message.MsgLines, 6);
}

TEST_F(HelpViewerTest, HelpCodesPassTheirSelector) {
  help_files({{0, 0, "PLAN.WMF", 10, 5, 40, 3}});
  Shell shell;
  ctx.install_shell(&shell);
  machine.programs().add("COMMAND", [](platform::shell::ProgramContext&) { return 0; });
  bool f1_pressed = false, box = false;
  machine.set_idle_handler([&] {
    f1_pressed = pixel(2, 14 * 24 + 2) == kColours[13];
    box = pixel(380, 60) == kColours[18];
    machine.set_input_ended(true);
  });
  struct Case {
    float code;
    bool f1_pressed, box;
  } cases[] = {{23, true, true}, {24, false, true}, {25, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ctx.common.MetafileNumber = 1;
    f1_pressed = box = false;
    ASSERT_TRUE(run(c.code).has_value());
    EXPECT_EQ(f1_pressed, c.f1_pressed);
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(ctx.common.MetafileNumber, 0);
    EXPECT_EQ(ctx.frame.HelpSelector, 0);
  }
}

TEST_F(HelpViewerTest, RunErrorWindowCentresItsLine) {
  pending = {testing::kEnter};
  machine.set_input_ended(false);
  show_run_error(ctx, 53, 120);
  const screenui::MessageWindow& m = ctx.common.message;
  // "Fehler 53 in Zeile 120 aufgetreten" is 34 characters: (38 - 34) / 2 = 2 blanks before it.
  EXPECT_EQ(m.MsgText[2], "  Fehler 53 in Zeile 120 aufgetreten    ");
  EXPECT_EQ(m.MsgText[1], std::string(40, ' '));
  EXPECT_TRUE(shown("Fehler 53 in Zeile 120 aufgetreten"));
}

TEST_F(HelpViewerTest, NothingToShowReturnsAtOnce) {
  help_files({{0, 0, "   ", 10, 5, 30, 2}});
  show(0, 0);
  EXPECT_TRUE(screens.empty());
  show(1, 0);  // an entry without text
  EXPECT_TRUE(screens.empty());
  EXPECT_EQ(ctx.common.HelpNumber, 1);
}

}  // namespace
}  // namespace projshell
