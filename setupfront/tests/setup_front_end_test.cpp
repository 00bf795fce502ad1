#include "setupfront/setup_front_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "masklib/tests/editor_fixture.h"
#include "runtime/cp437.h"
#include "tests/support/fixture.h"

namespace setupfront {
namespace {

namespace fs = std::filesystem;
using masklib::testing::alt;
using masklib::testing::EditorTest;
using masklib::testing::Keys;
using masklib::testing::kDown;
using masklib::testing::kEnter;
using masklib::testing::kEsc;
using masklib::testing::kUp;
using testsupport::files_with_bytes;

// A DOS text of the sample medium: code page 437, CR LF.
std::string medium_text(const std::string& rel) {
  std::ifstream in(fs::path(KORVINE_SOURCE_DIR) / "samples/medium/tree" / rel, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string out;
  for (char c : runtime::utf8_to_cp437(s.str())) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program's screen on a machine whose D: is a medium with TAMBEL.MSK and the work files
// (the current drive) and whose C: is empty.
class SetupFrontEnd : public EditorTest {
 public:
  SetupFrontEnd() {
    medium.write("TAMBEL.MSK", medium_text("TAMBEL.MSK"));
    medium.write("KORVINE/VORIDAN/BCONF", "1\r\n");
    medium.write("KORVINE/VORIDAN/NAMPR.TXT", "PROJEKT\r\n");
    machine.dos().map_drive('D', medium.path());
    machine.dos().select_drive(3);
    machine.set_command_log([this](std::string_view line) { log.emplace_back(line); });
  }
  void document(const std::string& bytes) { medium.write("TAMBEL.DOC", bytes); }
  void run(const Keys& k) {
    keys(k);
    armed = true;
    run_setup_front_end(ctx);
  }
  // List row r (1-based) from the echo column on, trailing blanks cut.
  std::string list_row(int r, int width = 63) {
    std::string s = cells(ctx.table.base_row + r, 6, 6 + width - 1);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  bool prepared() const { return fs::exists(dir.path() / "VORIDAN"); }

  testsupport::TempDir medium;
  std::vector<std::string> log;
};
struct Session : SetupFrontEnd {
  void TestBody() override {}
};

TEST(SetupHeader, TitleCentredAndVersionEndingByColumn39) {
  struct Case {
    std::string title, header;
  } cases[] = {
      // An empty title counts as one character (len_trim gives at least 1).
      {"", std::string(18, ' ') + " 3.50"},
      {"ABCDEFGHIJKLMNOPQRST", std::string(7, ' ') + "ABCDEFGHIJKLMNOPQRST" + " 3.50"},
      {"KORVINE SETUP V", std::string(10, ' ') + "KORVINE SETUP V" + " 3.50"},
      {std::string(35, 'X'), std::string(34, 'X') + " 3.50"},
      {std::string(40, 'Y'), std::string(34, 'Y') + " 3.50" + "Y"},
  };
  for (const Case& c : cases) {
    const std::string h = header_text(c.title, " 3.50");
    ASSERT_EQ(h.size(), 50u);
    EXPECT_EQ(h.substr(0, c.header.size()), c.header) << c.title;
  }
}

// The list holds the document's lines plus an empty one, at most 500; without the file one
// empty line. Lines are cut to 63 characters; CP437 umlauts stay as they are.
TEST(SetupDocument, ListLengthAndLineCut) {
  std::string ten, many;
  for (int i = 1; i <= 10; ++i) ten += "Zeile " + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 600; ++i) many += "Zeile " + std::to_string(i) + "\r\n";
  const std::string umlauts = std::string("Gr\x94\xe1" "e ") + std::string(70, 'x') + "\r\n";
  struct Case {
    const char* name;
    bool file;
    std::string text;
    int32_t count;
    std::string first_row;
  } cases[] = {
      {"no file", false, "", 1, ""},
      {"10 lines", true, ten, 11, "Zeile 1"},
      {"600 lines", true, many, 500, "Zeile 1"},
      {"umlauts and a long line", true, umlauts, 2,
       std::string("Gr\x94\xe1" "e ") + std::string(57, 'x')},
  };
  for (const Case& c : cases) {
    Session t;
    if (c.file) t.document(c.text);
    t.run(Keys{alt('m')});
    EXPECT_EQ(t.ctx.table.line_count, c.count) << c.name;
    EXPECT_EQ(t.list_row(1, 64), c.first_row) << c.name;
    EXPECT_FALSE(t.prepared()) << c.name;
  }
}

// The boxes of mask 2 from their number lines: row, column and width; the four values after
// them have no effect, not even when one of them is no number.
TEST_F(SetupFrontEnd, BoxesFromTheirNumberLines) {
  std::string mask = medium_text("TAMBEL.MSK");
  const size_t from = mask.find("#\r\n    2\r\n"), to = mask.find("#\r\n   10\r\n");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  mask.replace(from, to - from,
               "#\r\n    2\r\n    7*\r\n    3    0    6\r\n"
               "    2    5   20\r\n ERSTER KASTEN\r\n"
               "    1   40   20   -4   x7    9    9    9\r\n ZWEITER KASTEN\r\n"
               "   21   50   20\r\n DRITTER KASTEN\r\n");
  medium.write("TAMBEL.MSK", mask);
  document("Zeile 1\r\n");
  std::vector<std::string> rows;
  at(0, [&](platform::Machine&) {
    rows = {cells(2, 5, 24), cells(1, 40, 59), cells(21, 50, 69)};
    snapshot("tambel_boxes");
  });
  run(Keys{alt('m')});
  EXPECT_EQ(rows, (std::vector<std::string>{" ERSTER KASTEN      ", " ZWEITER KASTEN     ",
                                            " DRITTER KASTEN     "}));
}

// Button 1 by its hotkey or a click, and ESC answered "  Ja  " (its hotkey or Enter): the
// program ends and leaves both disks as they were, byte for byte.
TEST(SetupButtons, ManualInstallationAndEscapeChangeNothing) {
  struct Case {
    const char* name;
    bool click;
    Keys keys;
  } cases[] = {
      {"Alt+M", false, Keys{alt('m')}},
      {"click", true, Keys{}},
      {"ESC, Enter", false, Keys{kEsc, kEnter}},
      {"ESC, Alt+J", false, Keys{kEsc, alt('j')}},
  };
  for (const Case& c : cases) {
    Session t;
    t.document("Zeile 1\r\nZeile 2\r\n");
    const std::vector<std::string> medium_before = files_with_bytes(t.medium.path());
    const std::vector<std::string> c_before = files_with_bytes(t.dir.path());
    if (c.click) {
      t.use_mouse();
      t.click_cell(0.5, 23, 12);
    }
    t.run(c.keys);
    EXPECT_FALSE(t.prepared()) << c.name;
    EXPECT_TRUE(t.log.empty()) << c.name;
    EXPECT_EQ(t.machine.dos().current_drive(), 3) << c.name;
    EXPECT_EQ(files_with_bytes(t.medium.path()), medium_before) << c.name;
    EXPECT_EQ(files_with_bytes(t.dir.path()), c_before) << c.name;
    EXPECT_FALSE(t.machine.input_ended()) << c.name;  // ended by the answer, not the input's end
  }
}

// ESC answered " Nein " goes on, the list one line up: on the first row that scrolls the
// window back to the document's first line.
TEST_F(SetupFrontEnd, EscapeAnsweredNoGoesOnOneLineUp) {
  std::string doc;
  for (int i = 1; i <= 30; ++i) doc += "Zeile " + std::to_string(i) + "\r\n";
  document(doc);
  Keys k;
  for (int i = 0; i < 12; ++i) k.push_back(kDown);  // line 13, the window from line 2
  for (int i = 0; i < 11; ++i) k.push_back(kUp);    // line 2 on the first row
  k.push_back(kEsc);
  k.push_back(alt('n'));
  std::string first_after_no;
  at(0, [&](platform::Machine&) { first_after_no = list_row(1); });
  k.push_back(alt('m'));
  keys(k);
  snapshot("tambel_screen");
  run(Keys{});
  EXPECT_EQ(first_after_no, "Zeile 1");
  EXPECT_FALSE(prepared());
}

// A click on a button after the document was scrolled down with the keys: with the current
// line on the list's last row the list would take the click as a page move; the button gets it.
TEST(SetupButtons, ClickWithTheCurrentLineOnTheLastRow) {
  std::string doc;
  for (int i = 1; i <= 30; ++i) doc += "Zeile " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    int column;
    bool prepares;
  } cases[] = {{"button 1", 12, false}, {"button 2", 55, true}};
  for (const Case& c : cases) {
    Session t;
    t.document(doc);
    t.use_mouse();
    t.keys(Keys(20, kDown));
    t.click_cell(0, 23, c.column);
    t.run(Keys{});
    EXPECT_EQ(t.prepared(), c.prepares) << c.name;
    EXPECT_EQ(t.log.size(), c.prepares ? 3u : 0u) << c.name;
    // Button 1 must end the program at once, not leave it to the end of the input.
    EXPECT_FALSE(t.machine.input_ended()) << c.name;
  }
}

// Button 2 prepares C:\VORIDAN: the three commands exactly, the marker with the start drive,
// the work files; C:\VORIDAN is current at the end. A second run does it again: its MD fails
// without a beep and a longer marker left there is replaced.
TEST_F(SetupFrontEnd, PreparationOfTheWorkDirectoryTwice) {
  document("Zeile 1\r\n");
  for (int pass = 1; pass <= 2; ++pass) {
    log.clear();
    beeps = 0;
    if (pass == 2) dir.write("VORIDAN/CDROM.TXT", "a longer marker\r\nof two lines\r\n");
    machine.dos().select_drive(3);
    machine.set_input_ended(false);
    at(0, [&](platform::Machine&) { snapshot("tambel_start"); });
    run(Keys{alt('i')});
    EXPECT_EQ(log, (std::vector<std::string>{"MD C:\\VORIDAN",
                                             "COPY \\KORVINE\\VORIDAN\\*.* C:\\VORIDAN >NUL",
                                             "CD \\VORIDAN"}))
        << pass;
    EXPECT_EQ(slurp(dir.path() / "VORIDAN/CDROM.TXT"), "3\r\n");
    EXPECT_EQ(slurp(dir.path() / "VORIDAN/NAMPR.TXT"), "PROJEKT\r\n");
    EXPECT_EQ(beeps, 0) << pass;
    EXPECT_EQ(machine.dos().current_drive(), 2);
    EXPECT_EQ(machine.dos().current_directory(2).value, "VORIDAN");
  }
}

// A copy that fails (the start drive has no work files) stops nothing: the directory change
// follows and C:\VORIDAN is current with its marker.
TEST_F(SetupFrontEnd, FailedCopyGoesOnToTheDirectoryChange) {
  document("Zeile 1\r\n");
  fs::remove_all(medium.path() / "KORVINE");
  run(Keys{alt('i')});
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "CD \\VORIDAN");
  EXPECT_EQ(slurp(dir.path() / "VORIDAN/CDROM.TXT"), "3\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "VORIDAN/NAMPR.TXT"));
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(machine.dos().current_drive(), 2);
  EXPECT_EQ(machine.dos().current_directory(2).value, "VORIDAN");
}

// The marker holds the start drive's number in one digit; K: (10) and later do not fit and
// give "*". The work files come from the start drive in every case.
TEST(SetupMarker, StartDriveNumberOrStar) {
  struct Case {
    char letter;
    std::string marker;
  } cases[] = {{'A', "0\r\n"}, {'D', "3\r\n"}, {'J', "9\r\n"}, {'K', "*\r\n"}, {'Z', "*\r\n"}};
  for (const Case& c : cases) {
    Session t;
    t.document("Zeile 1\r\n");
    t.machine.dos().map_drive(c.letter, t.medium.path());
    t.machine.dos().select_drive(c.letter - 'A');
    t.run(Keys{alt('i')});
    EXPECT_EQ(slurp(t.dir.path() / "VORIDAN/CDROM.TXT"), c.marker) << c.letter;
    EXPECT_EQ(slurp(t.dir.path() / "VORIDAN/NAMPR.TXT"), "PROJEKT\r\n") << c.letter;
  }
}

// The hidden field lies below the visible page; Enter in it is refused with a beep and the
// visible page stays as it was.
TEST_F(SetupFrontEnd, EnterInTheHiddenFieldBeepsAndLeavesThePage) {
  document("Zeile 1\r\nZeile 2\r\n");
  std::string before, after;
  auto page = [this] {
    std::string bytes;
    for (int p = 0; p < 4; ++p)
      bytes.append(reinterpret_cast<const char*>(machine.vga().plane(p)), 80 * 350);
    return bytes;
  };
  at(0, [&](platform::Machine&) { before = page(); });
  keys(Keys{kEnter});
  at(0, [&](platform::Machine&) { after = page(); });
  run(Keys{alt('m')});
  EXPECT_GE(beeps, 1);
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace setupfront
