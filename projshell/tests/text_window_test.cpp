// Code 15, the text input window: its page of 13 lines, the turns between the two pages by the
// arrows, PgUp, the two keys and the continue key; the edited lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/bios_keys.h"
#include "projshell/shell.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

platform::io::Key alt(char letter) {
  return *platform::host::char_key(uint8_t(letter), platform::host::Modifier::Alt);
}

Keys repeat(const platform::io::Key& key, int n) {
  return Keys(size_t(n), key);
}

class TextWindowTest : public ShellTest {
 public:
  TextWindowTest() {
    ctx.install_shell(&shell);
    for (int i = 1; i <= 25; ++i) ctx.common.TextLines[size_t(i)] = "TEXT " + std::to_string(i);
    // Reading the screen is slow: only the one the window waits on after the last key is read.
    machine.set_idle_handler([this] {
      if (!pending.empty()) {
        machine.keyboard().push(pending.front());
        pending.erase(pending.begin());
        return;
      }
      screens.push_back(text());
      machine.set_input_ended(true);
    });
  }
  // The screen the window waited on last, row by row.
  const std::vector<std::string>& last_screen() const { return screens.back(); }
  std::string at(int row, int first, int last) const {
    return last_screen()[size_t(row - 1)].substr(size_t(first - 1), size_t(last - first + 1));
  }
  // The number and the text shown on a row of the page.
  std::string line_on_row(int row) const { return at(row, 6, 7) + "|" + at(row, 10, 16); }
  Shell shell;
};

TEST_F(TextWindowTest, FirstPageAndItsKeys) {
  machine.set_idle_handler([this] {
    if (screens.empty()) {
      screens.push_back(text());
      snapshot("text_window");
    }
    machine.set_input_ended(true);
  });
  ASSERT_EQ(run(15), std::optional<float>(0));
  EXPECT_NE(at(5, 34, 46).find("Texteingabe"), std::string::npos);
  EXPECT_EQ(line_on_row(8), " 1|TEXT 1 ");
  EXPECT_EQ(line_on_row(20), "13|TEXT 13");
  // The frame's line under the page is a drawn line, not text.
  EXPECT_EQ(at(21, 6, 16), std::string(11, ' ')) << "the bottom line";
  EXPECT_EQ(at(22, 66, 77), " PGUP  PGDN ");
}

TEST_F(TextWindowTest, TurningThePages) {
  struct Case {
    const char* what;
    Keys keys;
    const char* row8;   // the first line of the page shown while the window waited last
    const char* row20;  // its last row (blank on page 2, which has 12 lines)
  } cases[] = {
      {"Down on line 13 turns to page 2 with line 14 at row 8", repeat(kDown, 13), "14|TEXT 14",
       "  |       "},
      {"Enter goes down like Down", repeat(kEnter, 13), "14|TEXT 14", "  |       "},
      {"Up on line 14 turns back to page 1 from line 1", repeat(kDown, 13) + Keys{kUp},
       " 1|TEXT 1 ", "13|TEXT 13"},
      {"Up on line 1 stays there", Keys{kUp, kUp}, " 1|TEXT 1 ", "13|TEXT 13"},
      {"the PGDN key by its Alt key", Keys{alt('D')}, "14|TEXT 14", "  |       "},
      {"the PGUP key on page 2", Keys{alt('D'), kDown, alt('U')}, " 1|TEXT 1 ",
       "13|TEXT 13"},
      {"the PGUP key is not there on page 1", Keys{alt('U')}, " 1|TEXT 1 ", "13|TEXT 13"},
      {"the PGDN key is not there on page 2", Keys{alt('D'), alt('D')}, "14|TEXT 14",
       "  |       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screens.clear();
    ASSERT_EQ(run(15, c.keys), std::optional<float>(0));
    EXPECT_EQ(line_on_row(8), c.row8);
    EXPECT_EQ(line_on_row(20), c.row20);
    EXPECT_TRUE(pending.empty());
    if (&c == &cases[0]) snapshot("text_window_page2");
  }
}

TEST_F(TextWindowTest, LinesEditedOnBothPages) {
  // A field takes its edit with Enter only; the arrows and ESC leave it as it was.
  const platform::io::Key right =
      platform::host::named_key("Right", platform::host::Modifier::None).value();
  const Keys keys = Keys{kDown, kDown} + repeat(right, 6) + typed("X") + Keys{kEnter} + typed("WEG") +
                    Keys{kDown} + repeat(kDown, 9) + Keys{kDown} + typed("NEU") +
                    Keys{kEnter} + typed("ESC") + Keys{kEsc};
  ASSERT_EQ(run(15, keys), std::optional<float>(0));
  const auto& t = ctx.common.TextLines;
  EXPECT_EQ(t[3], "TEXT 3X");
  EXPECT_EQ(t[15], "NEU");
  for (int i : {1, 2, 4, 13, 14, 16, 25}) EXPECT_EQ(t[size_t(i)], "TEXT " + std::to_string(i));
  EXPECT_TRUE(pending.empty());
}

TEST_F(TextWindowTest, HowTheWindowEnds) {
  const platform::io::Key q = platform::host::key_for_char('Q');
  struct Case {
    const char* what;
    Keys keys;
    size_t keys_left;  // keys not read when the window returned
    const char* line1;
  } cases[] = {
      {"ESC ends at once", Keys{kEsc, q}, 1, "TEXT 1"},
      {"PgDn waits for the continue key", Keys{kPgDn, kEnter, q}, 1, "TEXT 1"},
      {"Up at the continue key waits again", Keys{kPgDn, kUp, kUp, kEnter, q}, 1, "TEXT 1"},
      {"PgUp at the continue key goes back to the page", Keys{kPgDn, kPgUp, q, kEnter, kEsc}, 0, "Q"},
      {"Down past line 25 waits for the continue key", repeat(kDown, 25) + Keys{kEnter, q}, 1,
       "TEXT 1"},
      {"Up at the continue key and then no more input", Keys{kPgDn, kUp}, 0, "TEXT 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctx.common.TextLines[1] = "TEXT 1";
    ASSERT_EQ(run(15, c.keys), std::optional<float>(0));
    EXPECT_EQ(pending.size(), c.keys_left);
    EXPECT_EQ(ctx.common.TextLines[1], c.line1);
  }
}

TEST_F(TextWindowTest, OutputModeTwoDoesNotWaitAtTheEnd) {
  ctx.common.OutputMode = 2;
  const platform::io::Key q = platform::host::key_for_char('Q');
  ASSERT_EQ(run(15, Keys{kPgDn, q}), std::optional<float>(0));
  EXPECT_EQ(pending.size(), 1u);
}

}  // namespace
}  // namespace projshell::testing
