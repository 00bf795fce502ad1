// Help files written with the help and metafile window editor, then shown by the shell's help
// viewer: a new text entry, an entry grown so that the later entries move, and a picture
// window picked with the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/mouse.h"
#include "projshell/help_viewer.h"
#include "projshell/tests/shell_fixture.h"
#include "runtime/help_records.h"
#include "screenui/help_editor.h"
#include "tests/support/idle_steps.h"

namespace projshell::testing {
namespace {

class HelpRoundTripTest : public ShellTest, public testsupport::IdleSteps {
 public:
  HelpRoundTripTest() : IdleSteps(machine) { ctx.common.pointer.RepeatDelay = 0.3f; }
  void edit(int16_t help, int16_t meta) {
    machine.set_input_ended(false);
    ctx.common.request.HelpFile = "XY";
    ctx.common.HelpNumber = help;
    ctx.common.MetafileNumber = meta;
    ctx.common.MK = 2;
    screenui::help_window_editor(ctx);
  }
  // The viewer with help and picture numbers; the screen it waits on is kept.
  std::vector<std::string> view(int16_t help, int16_t meta) {
    std::vector<std::string> seen;
    steps = {[this, &seen] {
      seen = text();
      snapshot("help_round_trip");
      machine.keyboard().push(kEnter);
    }};
    machine.set_input_ended(false);
    ctx.common.request.HelpFile = "XY";
    ctx.common.HelpNumber = help;
    ctx.common.MetafileNumber = meta;
    ctx.common.MK = 2;
    show_help_window(ctx, providers, state, -1);
    return seen;
  }
  // The rows (from 1) holding the text, and its column.
  static std::vector<std::pair<int, size_t>> rows_with(const std::vector<std::string>& screen,
                                                       const std::string& needle) {
    std::vector<std::pair<int, size_t>> found;
    for (size_t r = 0; r < screen.size(); ++r)
      if (size_t c = screen[r].find(needle); c != std::string::npos)
        found.emplace_back(int(r + 1), c + 1);
    return found;
  }
  void clear_screen() {
    for (uint16_t at = 0; at < 80 * 350; ++at) machine.vga().put_pixels(at, 0xFF, 0, false);
  }

  ListProviders providers;
  HelpViewerState state;
};

TEST_F(HelpRoundTripTest, ANewTextEntryIsShownInItsWindow) {
  key(kEnter, 4);  // name, help number, free flag and metafile number as given
  key(kEnter);     // pause
  type("2");       // two lines
  key(kEnter);
  key(kEnter, 2);  // records 1 and 2
  key(kEnter);
  type("Erste Zeile");
  type("Zweite");
  key(kEnter);
  key(kEnter);
  key(kEnter);
  edit(3, 0);
  ASSERT_EQ(runtime::unpack_help_index(file("KORVINE/XY.NUM").substr(56))->last, 2);

  clear_screen();
  const auto seen = view(-3, 0);
  // The bottom window of rows 23 and 24 ends on row 23 in the viewer (the key line is row 25).
  EXPECT_EQ(rows_with(seen, "Erste Zeile"), (std::vector<std::pair<int, size_t>>{{22, 2}}));
  EXPECT_EQ(rows_with(seen, "Zweite"), (std::vector<std::pair<int, size_t>>{{23, 2}}));
  EXPECT_EQ(state.FixedHelpWindow, 1);
  EXPECT_EQ(ctx.common.HelpNumber, 0);
}

TEST_F(HelpRoundTripTest, AGrownEntryAndTheEntriesMovedBehindIt) {
  std::string index, text;
  // Bottom windows of the whole width.
  for (const auto& [first, last, row] :
       {std::tuple{1, 4, 20}, {5, 9, 19}, {10, 14, 20}, {15, 16, 22}})
    index += runtime::pack_help_index({first, last, "", 2, row, 78, last - first + 1});
  for (int r = 1; r <= 16; ++r) text += runtime::pack_help_text("ZEILE " + std::to_string(r));
  put("KORVINE/XY.NUM", index);
  put("KORVINE/XY.HLP", text);

  key(kEnter, 5);
  type("7");  // entry 3 grows from 5 to 7 lines
  key(kEnter);
  key(kEnter, 3);
  key(kEnter, 5);  // the five lines kept
  type("NEU 6");
  type("NEU 7");
  key(kEnter);
  key(kEnter, 2);
  edit(3, 0);

  struct Case {
    int16_t help;
    std::vector<std::string> lines;  // the first and the last line
    int top;                         // the first line's row: the windows end on row 23
  } cases[] = {
      {-3, {"ZEILE 10", "ZEILE 14", "NEU 6", "NEU 7"}, 17},
      {-4, {"ZEILE 15", "ZEILE 16"}, 22},
      {-2, {"ZEILE 5", "ZEILE 9"}, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    clear_screen();
    const auto seen = view(c.help, 0);
    for (const std::string& line : c.lines) EXPECT_EQ(rows_with(seen, line).size(), 1u) << line;
    ASSERT_FALSE(rows_with(seen, c.lines.front()).empty());
    EXPECT_EQ(rows_with(seen, c.lines.front())[0].first, c.top);
    EXPECT_EQ(rows_with(seen, c.lines.back())[0].first, 23);
    EXPECT_TRUE(rows_with(seen, "ZEILE 1 ").empty());
  }
}

TEST_F(HelpRoundTripTest, APictureWindowPickedWithThePointer) {
  std::vector<std::string> tails, line5;
  machine.programs().add("COMMAND", [&](platform::shell::ProgramContext& c) {
    tails.push_back(c.tail);
    const std::string b = file("KORVINE/BCONF");
    size_t at = 0;
    for (int i = 1; i < 5; ++i) at = b.find("\r\n", at) + 2;
    line5.push_back(b.substr(at, b.find("\r\n", at) - at));
    return 0;
  });
  use_mouse();
  key(kEnter, 5);
  type("BILD4.PLT");
  key(kEnter);  // pause
  click(10, 5);
  click(49, 20);
  key(kEnter, 4);
  key(kEnter);
  key(kEnter, 2);
  edit(0, 4);
  ASSERT_TRUE(tails.empty());

  ctx.common.ColourTable[15] = 9;
  view(0, 4);
  EXPECT_EQ(tails, std::vector<std::string>{" /C pelvo BILD4.PLT 9"});
  // Columns 10 to 49, rows 5 to 20, as picked.
  EXPECT_EQ(line5, std::vector<std::string>{" 10 20 49 5 25 80"});
}

}  // namespace
}  // namespace projshell::testing
