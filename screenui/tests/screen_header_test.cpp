/*
 * Draws the screen header on a machine with a fixed clock and checks it through the text and
 * pixels read back from the screen. The header takes its title, version and clock mode from the
 * shared words in the context and writes some of them back, so the tests set those words first and
 * look at them again after drawing. Where the title is empty, the name comes from a shell hook and
 * is remembered per module, which a counting shell makes visible. The helpers for version,
 * centring, number format and cursor are also tested directly.
 */
#include "screenui/screen_header.h"

#include <gtest/gtest.h>

#include <cmath>

#include "devices/graphics.h"
#include "runtime/errors.h"
#include "screenui/frame_service.h"
#include "screenui/stored_picture.h"
#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

// A shell with one PRONAME record; it also moves the shared file-name work text, as the real
// record reader does.
struct NameShell : ShellHooks {
  int calls = 0;
  int16_t last_record = 0;
  void read_program_name(ProgramContext& ctx, int16_t record, std::string& a, std::string& b,
                         std::string& title, std::string& d) override {
    ++calls;
    last_record = record;
    // Overwrites the path on purpose, so that the lookup test can tell whether the header puts the
    // caller's value back.
    ctx.common.ScratchPath = "\\KORVINE\\PRONAME";
    a = "FIELD1      ";
    b = "FIELD2      ";
    // The title is padded to 30 characters, which shows that the header trims it; other records
    // answer with an empty title.
    title = record == 95 ? "TRAGWERKSBEMESSUNG            " : "";
    d = "0001";
  }
};

class ScreenHeaderTest : public testing::ProgramTest {
 public:
  // The version is one that the header steps down, from 4.10a to 3.50, so the tests expect 3.50 on
  // the screen.
  void installer_words() {
    ctx.common.ProgramTitle = kInstallerTitle;
    ctx.common.VersionText = "4.10a";
  }
  // Index 24 is text row 25, the bottom row, since text() counts from 0.
  std::string key_line() { return text()[24]; }
};

const std::string kUp = std::string(" [") + '\x18' + "] ";
const std::string kDown = std::string(" [") + '\x19' + "] ";

TEST_F(ScreenHeaderTest, InstallerHeaderShowsCentredTitleAndTheSixKeys) {
  installer_words();
  ctx.common.ClockMode = 0;
  EXPECT_EQ(draw_screen_header(ctx), "");
  // "K O R V I N E  V 3.50" is 21 characters: 19 blanks, 10 in front (9.5 rounded to even).
  const std::string title = std::string(10, ' ') + "K O R V I N E  V 3.50" + std::string(9, ' ');
  // The parts fill the 80 columns exactly: 20 for help and end, 40 for the title, 10 for the clock
  // and 5 for each arrow key.
  EXPECT_EQ(key_line(), " HILFE=F1  ENDE=ESC " + title + " 14:05:09 " + kUp + kDown);
  EXPECT_EQ(ctx.common.VersionText, "3.50");
  // The leading 1 belongs to the stored title but is not drawn.
  EXPECT_EQ(ctx.common.ProgramTitle, "1K O R V I N E");
  snapshot("screen_header");

  // The installer's module screen adds the stored picture over a yellow block.
  const int16_t x1 = 320, y1 = 28, x2 = 370, y2 = 58, yellow = 14, red = 4, none = 0;
  devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, yellow);
  devices::set_colors(ctx.gfx(), red, none);
  draw_stored_picture(ctx, 232, 28);
  EXPECT_EQ(cells(25, 1, 20), " HILFE=F1  ENDE=ESC ");
  snapshot("module_screen");
}

TEST_F(ScreenHeaderTest, ClockKeyInItsModes) {
  installer_words();
  struct Case {
    int16_t mode;
    std::string shown;
  };
  for (const Case& c : {Case{-1, std::string(10, ' ')}, Case{0, " 14:05:09 "},
                        Case{1, " 07.03.95 "}, Case{2, " 07.03.95 "}}) {
    SCOPED_TRACE(c.mode);
    ctx.common.ClockMode = c.mode;
    draw_screen_header(ctx);
    EXPECT_EQ(cells(25, 61, 70), c.shown);
  }
  // The clock goes on: the next header shows the new time.
  ctx.common.ClockMode = 0;
  // 61 seconds after 14:05:09 is 14:06:10, so seconds and minutes both carry.
  machine.clock().advance(61);
  draw_screen_header(ctx);
  EXPECT_EQ(cells(25, 61, 70), " 14:06:10 ");
}

TEST_F(ScreenHeaderTest, HotkeyPartsAreLitOnTheKeyLine) {
  installer_words();
  draw_screen_header(ctx);
  const int lit = ProgramTest::kColours[19], plain = ProgramTest::kColours[7];
  // A cell is lit when its glyph pixels are in entry 19 and none are in entry 7.
  auto glyph_colours = [&](int column) {
    bool has_lit = false, has_plain = false;
    for (int y = 337; y <= 347; ++y)
      for (int x = (column - 1) * 8 + 1; x < column * 8 - 1; ++x) {
        // Only the inner pixels of the cell are scanned, for column 8 x = 57 to 62 of 56 to 63,
        // which keeps neighbouring cells out of the result.
        has_lit |= pixel(x, y) == lit;
        has_plain |= pixel(x, y) == plain;
      }
    return std::pair(has_lit, has_plain);
  };
  // These columns hold F1, ESC and the two arrows; the second list samples the words, equals
  // signs, brackets, title and clock around them.
  for (int column : {8, 9, 17, 18, 19, 73, 78})
    EXPECT_EQ(glyph_colours(column), std::pair(true, false)) << "column " << column;
  for (int column : {2, 7, 12, 16, 31, 63, 72, 74, 77, 79})
    EXPECT_EQ(glyph_colours(column), std::pair(false, true)) << "column " << column;
}

TEST_F(ScreenHeaderTest, BorderStaysAfterEveryRedraw) {
  installer_words();
  const int border = ProgramTest::kColours[3], inside = ProgramTest::kColours[2];
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    draw_screen_header(ctx);
    for (auto [x, y] :
         {std::pair(0, 0), std::pair(639, 0), std::pair(1, 1), std::pair(638, 1), std::pair(0, 349),
          std::pair(639, 349), std::pair(320, 349), std::pair(1, 175), std::pair(638, 175),
          std::pair(320, 0), std::pair(320, 1)})
      EXPECT_EQ(pixel(x, y), border) << x << "," << y;
    EXPECT_EQ(pixel(2, 2), inside);
    EXPECT_EQ(pixel(637, 335), inside);
  }
}

TEST_F(ScreenHeaderTest, LeavesTheSharedWordsAsTheDialogsExpectThem) {
  installer_words();
  ctx.common.InputSource = 3;
  ctx.common.request.ItemCount = 9;
  ctx.common.request.HotkeyHighlight = 1;
  // The length is given because the text starts with a zero byte; without it the string would be
  // empty and the check below would prove nothing.
  ctx.frame.PendingHotkey = std::string("\0\x1E", 2);
  ctx.frame.SavedText = "x";
  ctx.console.locate(12, 40);
  draw_screen_header(ctx);
  EXPECT_EQ(ctx.common.InputSource, 1);
  EXPECT_EQ(ctx.common.request.ItemCount, 0);
  EXPECT_EQ(ctx.common.request.HotkeyHighlight, 0);
  EXPECT_EQ(ctx.frame.PendingHotkey, "");
  EXPECT_EQ(ctx.frame.SavedText, "");
  EXPECT_EQ(ctx.common.LibraryVersion, "3.50");
  EXPECT_EQ(ctx.console.row(), 1);
  EXPECT_EQ(ctx.console.column(), 1);
  EXPECT_EQ(ctx.soft_pointer.fill_colour, ProgramTest::kColours[14]);
}

TEST_F(ScreenHeaderTest, ProgramNameIsLookedUpOncePerModule) {
  NameShell shell;
  ctx.install_shell(&shell);
  ctx.common.ProgramId = "F.159";
  ctx.common.VersionText = "3.50";
  ctx.common.ScratchPath = "C:\\PROJ\\ARBI";
  HeaderModule module;
  // The empty title causes the lookup, and the result is kept both in the shared title and in the
  // module.
  draw_screen_header(ctx, module);
  EXPECT_EQ(shell.calls, 1);
  EXPECT_EQ(shell.last_record, 95);  // program number 159 - 64
  EXPECT_EQ(ctx.common.ProgramTitle, "1TRAGWERKSBEMESSUNG");
  EXPECT_EQ(module.remembered_name, "1TRAGWERKSBEMESSUNG");
  EXPECT_EQ(ctx.common.ScratchPath, "C:\\PROJ\\ARBI");
  EXPECT_EQ(cells(25, 21, 60), title_line("TRAGWERKSBEMESSUNG  V 3.50"));

  // The same module does not look again, even when the program empties the title.
  ctx.common.ProgramTitle.clear();
  draw_screen_header(ctx, module);
  EXPECT_EQ(shell.calls, 1);
  // Another module looks for itself.
  ctx.common.ProgramTitle.clear();
  // A new module has no remembered name, so the emptied title leads to a second call.
  HeaderModule other;
  draw_screen_header(ctx, other);
  EXPECT_EQ(shell.calls, 2);
}

TEST_F(ScreenHeaderTest, WithoutARecordTheTitleLineShowsOnlyTheVersion) {
  // No shell installed: PRONAME answers nothing there.
  ctx.common.ProgramId = "F.030";
  ctx.common.VersionText = "3.50";
  draw_screen_header(ctx);
  EXPECT_EQ(ctx.common.ProgramTitle, "1");
  // Without a module argument the name is remembered in the context's own header state.
  EXPECT_EQ(ctx.header.remembered_name, "1");
  // The version part with its two leading blanks is 8 characters, which leaves 32 blanks, 16 on
  // each side.
  EXPECT_EQ(cells(25, 21, 60), std::string(16, ' ') + "  V 3.50" + std::string(16, ' '));
}

// From 4.10 to 4.60 the cases drop by 0.60 and lose a trailing letter; the others, empty and
// non-numeric text included, pass unchanged. The results, 3.50 to 4.00, lie below that range, so a
// repeated step does nothing. This matters because the header stores the stepped version back.
TEST(VersionStep, ValuesAndStability) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c :
       {Case{"4.10a", "3.50"}, Case{"3.50", "3.50"}, Case{"4.50", "3.90"}, Case{"4.60", "4.00"},
        Case{"4.15", "3.55"}, Case{"4.61", "4.61"}, Case{"5.00", "5.00"}, Case{"3.51", "3.51"},
        Case{"2.1", "2.1"}, Case{"", ""}, Case{"V1.0", "V1.0"}}) {
    std::string v = c.in;
    version_step(v);
    EXPECT_EQ(v, c.out) << c.in;
    // A second header shows the same version.
    std::string again = v;
    version_step(again);
    EXPECT_EQ(again, v) << c.in;
  }
}

TEST(TitleLine, CentringAndOverlongTitles) {
  struct Case {
    std::string text;
    int before;
  };
  // Half the free space goes in front, with halves rounded to even: "ABC" leaves 37 blanks, 18.5
  // becomes 18, while "ABCDE" leaves 35 and 17.5 also becomes 18.
  for (const Case& c : {Case{"", 20}, Case{"A", 20}, Case{"ABC", 18}, Case{"ABCDE", 18},
                        Case{std::string(21, 'X'), 10}, Case{std::string(40, 'X'), 0}}) {
    const std::string line = title_line(c.text);
    ASSERT_EQ(line.size(), 40u);
    EXPECT_EQ(line.find_first_not_of(' '), c.text.empty() ? std::string::npos : size_t(c.before))
        << c.text;
  }
  EXPECT_EQ(title_line(std::string(45, 'Y')), std::string(40, 'Y'));
}

TEST_F(ScreenHeaderTest, ModuleFunctions) {
  // Equal values: larger_value gives its first argument, smaller_value its second.
  EXPECT_FALSE(std::signbit(larger_value(0.0f, -0.0f)));
  // 0.0 and -0.0 compare equal, so the sign bit is what shows which argument came back.
  EXPECT_TRUE(std::signbit(smaller_value(0.0f, -0.0f)));
  EXPECT_EQ(larger_value(2, 5), 5);
  EXPECT_EQ(smaller_value(2, 5), 2);
  EXPECT_EQ(number_text("##.#", 3.14f), " 3.1");

  // Row and column are rounded to the nearest whole number, 4.4 to 4 and 9.6 to 10; advancing by 3
  // then gives column 13, and a negative advance leaves it there.
  EXPECT_EQ(locate_text(ctx, 4.4f, 9.6f), "");
  EXPECT_EQ(advance_print_position(ctx, 3), "");
  EXPECT_EQ(ctx.console.row(), 4);
  EXPECT_EQ(ctx.console.column(), 13);
  EXPECT_EQ(advance_print_position(ctx, -2), "");
  EXPECT_EQ(ctx.console.column(), 13);
  // Row 0, row 26 and column 81 each lie just outside the 25 by 80 screen and must raise error 5.
  for (auto [row, column] : {std::pair(0.f, 1.f), std::pair(26.f, 1.f), std::pair(1.f, 81.f)}) {
    try {
      locate_text(ctx, row, column);
      ADD_FAILURE() << row << "," << column;
    } catch (const runtime::RuntimeError& e) {
      EXPECT_EQ(e.number(), 5);
    }
  }
  // The refused positions have not moved the cursor from row 4.
  EXPECT_EQ(ctx.console.row(), 4);
}

}  // namespace
}  // namespace screenui
