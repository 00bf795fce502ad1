#include "screenui/help_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/bios_keys.h"
#include "runtime/help_records.h"
#include "screenui/boxes.h"
#include "screenui/tests/program_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/idle_steps.h"

namespace screenui {
namespace {

using platform::io::Key;
const Key kEnter{0x1C, 0x0D}, kEsc{0x01, 0x1B};

std::string blanks(size_t n) {
  return std::string(n, ' ');
}
std::string zeros(size_t n) {
  return std::string(n, '\0');
}
std::string line(const std::string& text) {
  return runtime::pack_help_text(text);
}
std::string index(int first, int last, const std::string& name, int col, int row, int width,
                  int height) {
  return runtime::pack_help_index({first, last, name, col, row, width, height});
}

// The editor run on drive C with its input given as steps: one step is delivered each time the
// program waits (a key, a pointer action, or a look at the screen as the user sees it then).
// When the steps are used up the input ends, which leaves every field and pause as ESC does.
class HelpEditorTest : public testing::ProgramTest, public testsupport::IdleSteps {
 public:
  HelpEditorTest() : IdleSteps(machine) {
    EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    ctx.common.pointer.RepeatDelay = 0.3f;
  }

  // Keeps the screen text, and the colours of the pixels probed, as they are at that moment.
  void look(const std::string& name, std::vector<std::pair<int, int>> probes = {}) {
    steps.push_back([this, name, probes] {
      seen[name] = text_under_border();
      for (const auto& [x, y] : probes) probed[name].push_back(pixel(x, y));
      snapshot("help_editor_" + name);
    });
  }
  // The screen text with the double screen border taken off the top two scan lines for the
  // reading (a cell is read in two colours, and the border adds a third to the top row).
  std::vector<std::string> text_under_border() {
    std::vector<int> kept;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 640; ++x) {
        kept.push_back(pixel(x, y));
        paint(x, y, 0);
      }
    std::vector<std::string> lines = text();
    for (int y = 0, k = 0; y < 2; ++y)
      for (int x = 0; x < 640; ++x) paint(x, y, kept[size_t(k++)]);
    return lines;
  }
  void with_mouse() { screenui::testing::use_launcher_mouse(machine, ctx.common.pointer); }

  void run(const std::string& base, int16_t help, int16_t meta) {
    ctx.common.request.HelpFile = base;
    ctx.common.HelpNumber = help;
    ctx.common.MetafileNumber = meta;
    help_window_editor(ctx);
  }
  // Row (from 1), columns first..last of a screen seen on the way.
  std::string at(const std::string& name, int row, int first, int last) {
    const auto& lines = seen.at(name);
    return lines.at(size_t(row - 1)).substr(size_t(first - 1), size_t(last - first + 1));
  }

  testsupport::TempDir dir;
  std::map<std::string, std::vector<std::string>> seen;
  std::map<std::string, std::vector<int>> probed;
};

TEST_F(HelpEditorTest, NewEntryInTheBottomWindowWritesBothFilesAndLasthelp) {
  key(kEnter, 4);  // name, help number, free flag and metafile number as given
  look("top");
  key(kEnter);  // pause
  type("2");    // two lines
  key(kEnter);
  key(kEnter, 2);  // records 1 and 2, as proposed
  look("records");
  key(kEnter);
  type("Erste Zeile");
  look("text");
  type("Zweite");
  key(kEnter);
  key(kEnter);  // the record as built
  look("record");
  key(kEnter);
  run("XY", 3, 0);

  EXPECT_EQ(at("top", 1, 2, 34), "Help: XY          Help-Nr.:     3");
  EXPECT_EQ(at("top", 1, 40, 51), "beliebig:  0");
  EXPECT_EQ(at("top", 1, 60, 74), "Meta-Nr.:     0");
  EXPECT_EQ(at("records", 1, 2, 42), "Startsatznummer:    1 Endsatznummer:    2");
  EXPECT_EQ(at("text", 23, 2, 12), "Erste Zeile");
  EXPECT_EQ(at("record", 1, 2, 41), "Datensatz:     1   2             22378 2");
  EXPECT_EQ(at("record", 2, 2, 9), "F\x81r Help");

  // Records 1 and 2 were never written; record 3 holds the entry at the bottom (rows 23-24).
  EXPECT_EQ(dir.read("XY.NUM"), zeros(56) + "   1   2" + blanks(12) + " 22378 2");
  EXPECT_EQ(dir.read("XY.HLP"), line("Erste Zeile") + line("Zweite"));
  EXPECT_EQ(dir.read("LASTHELP"), "XY\r\n" + blanks(12) + "\r\n 3 \r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(ctx.common.ScratchPath, "XY.NUM");
  // The prompt lines are left cleared.
  const auto end = text();
  EXPECT_EQ(end[0], blanks(80));
  EXPECT_EQ(end[1], blanks(80));
}

TEST_F(HelpEditorTest, AGrowingEntryMovesTheLaterEntriesAndShrinkingMovesThemBack) {
  // Entries 1-4 with records 1-4, 5-9, 10-14 and 15-16; record 5 is a picture without text.
  const std::string original_index = index(1, 4, "", 2, 20, 78, 4) + index(5, 9, "", 2, 19, 78, 5) +
                                     index(10, 14, "", 2, 20, 78, 5) +
                                     index(15, 16, "", 2, 22, 78, 2) +
                                     index(0, 0, "BILD5.PLT", 10, 5, 40, 16);
  std::string original_text;
  for (int r = 1; r <= 16; ++r) original_text += line("L" + std::to_string(r));
  dir.write("XY.NUM", original_index);
  dir.write("XY.HLP", original_text);

  key(kEnter, 5);
  type("7");  // entry 3 grows from 5 to 7 lines
  key(kEnter);
  key(kEnter, 3);
  key(kEnter, 5);  // the five old lines kept
  type("NEU6");
  type("NEU7");
  key(kEnter);
  key(kEnter, 2);
  run("XY", 3, 0);

  EXPECT_EQ(dir.read("XY.NUM"), index(1, 4, "", 2, 20, 78, 4) + index(5, 9, "", 2, 19, 78, 5) +
                                    index(10, 16, "", 2, 18, 78, 7) +
                                    index(17, 18, "", 2, 22, 78, 2) +
                                    index(0, 0, "BILD5.PLT", 10, 5, 40, 16));
  std::string grown;
  for (int r = 1; r <= 14; ++r) grown += line("L" + std::to_string(r));
  grown += line("NEU6") + line("NEU7") + line("L15") + line("L16");
  EXPECT_EQ(dir.read("XY.HLP"), grown);

  machine.set_input_ended(false);
  key(kEnter, 5);
  type("5");  // and back to 5 lines
  key(kEnter);
  key(kEnter, 3);
  key(kEnter, 5);
  key(kEnter);
  key(kEnter, 2);
  run("XY", 3, 0);

  EXPECT_EQ(dir.read("XY.NUM"), original_index);
  // The two records behind the moved entry keep their old copies.
  EXPECT_EQ(dir.read("XY.HLP"), original_text + line("L15") + line("L16"));
}

TEST_F(HelpEditorTest, ANewEntryStartsBehindTheHighestLastRecord) {
  dir.write("XY.NUM", index(1, 120, "", 2, 1, 78, 24) + index(0, 0, "", 0, 0, 0, 0));
  key(kEnter, 5);
  type("3");
  key(kEnter);
  look("records");
  key(kEnter, 3);
  key(kEnter, 4);  // three lines (the text fields start with MsgText as it stands) and the pause
  key(kEnter, 2);
  ctx.common.message.MsgText[1] = "schon da";
  run("XY", 2, 0);

  EXPECT_EQ(at("records", 1, 2, 42), "Startsatznummer:  121 Endsatznummer:  123");
  const std::string hlp = dir.read("XY.HLP");
  ASSERT_EQ(hlp.size(), 123u * 78u);
  EXPECT_EQ(hlp.substr(120 * 78), line("schon da") + line("") + line(""));
  EXPECT_EQ(dir.read("XY.NUM").substr(28), index(121, 123, "", 2, 22, 78, 3));
}

TEST_F(HelpEditorTest, AFreeWindowKeepsItsStoredPlaceOnEnterAndMovesWithTheFields) {
  dir.write("XY.NUM", zeros(6 * 28) + index(1, 3, "", 10, 5, 30, 3));
  dir.write("XY.HLP", line("eins") + line("zwei") + line("drei"));
  key(kEnter, 5);
  key(kEnter);  // no first corner: the stored window stays, and so does the double border
  look("position");
  type("12");  // Spalte
  key(kEnter, 3);
  key(kEnter);  // pause
  look("moved");
  key(kEnter);  // a look at the moved window
  key(kEnter, 3);
  key(kEnter);  // line 1 kept
  type("ZWEI");
  key(kEnter);  // line 3 kept
  key(kEnter);  // the text pause
  key(kEnter, 2);
  run("XY", -7, 0);

  EXPECT_EQ(at("position", 1, 2, 21), "Position: Helpwindow");
  EXPECT_EQ(at("position", 1, 30, 39), "Spalte: 10");
  EXPECT_EQ(at("position", 1, 66, 73), "H\x94he:  3");
  EXPECT_EQ(pixel(0, 200), colour_entry(ctx, 3));  // the border left drawn
  EXPECT_EQ(dir.read("XY.NUM").substr(6 * 28), index(1, 3, "", 12, 5, 30, 3));
  EXPECT_EQ(dir.read("XY.HLP"), line("eins") + line("ZWEI") + line("drei"));
  EXPECT_EQ(dir.read("LASTHELP"), "XY\r\n" + blanks(12) + "\r\n 7 \r\n 1 \r\n 0 \r\n");
}

TEST_F(HelpEditorTest, TheMetafileWindowIsPickedWithTwoCorners) {
  with_mouse();
  key(kEnter, 5);
  type("BILD4.PLT");
  key(kEnter);  // pause
  look("first");
  click(10, 5);
  look("diagonal");
  click(49, 20);
  // The probes: the outline's four sides, inside the window, and where the pointer stood before
  // it was moved (no image of it may stay behind).
  look("position", {{72, 150}, {391, 150}, {200, 56}, {200, 279}, {200, 150}, {322, 180}});
  key(kEnter, 4);
  key(kEnter);
  key(kEnter, 2);  // the record as built, and its pause
  run("XY", 0, 4);

  EXPECT_EQ(at("first", 1, 2, 58), "1. Eckpunkt des Fensters antippen oder weiter mit RETURN!");
  EXPECT_EQ(at("diagonal", 1, 2, 36), "Diagonalpunkt des Fensters antippen");
  EXPECT_EQ(at("position", 1, 30, 73), "Spalte: 10  Zeile:  5  Breite: 40   H\x94he: 16");
  // The outline of the window's cells (x 72-391, y 56-279) in entry 3, by exclusive or over the
  // black screen, and nothing inside.
  const int c = colour_entry(ctx, 3);
  EXPECT_EQ(probed.at("position"), (std::vector<int>{c, c, c, c, 0, 0}));
  EXPECT_EQ(ctx.common.message.MsgLeft, 10);
  EXPECT_EQ(ctx.common.message.MsgTop, 5);
  EXPECT_EQ(ctx.common.message.MsgWidth, 40);
  EXPECT_EQ(ctx.common.message.MsgLines, 16);

  const std::string num = dir.read("XY.NUM");
  ASSERT_EQ(num.size(), 4u * 28u);
  EXPECT_EQ(num.substr(3 * 28), blanks(8) + "BILD4.PLT   10 54016");
  const auto record = runtime::unpack_help_index(num.substr(3 * 28));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->metafile_name, "BILD4.PLT   ");
  EXPECT_EQ(record->row, 5);
  EXPECT_EQ(record->height, 16);
  EXPECT_EQ(dir.read("LASTHELP"), "XY\r\nBILD4.PLT\r\n 0 \r\n 1 \r\n 4 \r\n");
  // The outline is gone again.
  EXPECT_EQ(pixel(72, 150), 0);
}

TEST_F(HelpEditorTest, EnterAtTheDiagonalKeepsTheSizeAtTheNewCorner) {
  dir.write("XY.NUM", zeros(3 * 28) + index(0, 0, "BILD4.PLT", 10, 5, 40, 16));
  with_mouse();
  key(kEnter, 5);
  key(kEnter, 2);  // the name as stored, and the pause
  click(20, 3);
  key(kEnter);  // no diagonal point
  look("position");
  key(kEnter, 5);
  key(kEnter, 2);
  run("XY", 0, 4);

  EXPECT_EQ(at("position", 1, 30, 73), "Spalte: 20  Zeile:  3  Breite: 40   H\x94he: 16");
  EXPECT_EQ(dir.read("XY.NUM").substr(3 * 28), "   0   0BILD4.PLT   20 34016");
}

TEST_F(HelpEditorTest, EscAtAFieldAndAtItsPauseEndsWithTheNumbersZeroed) {
  struct Case {
    const char* what;
    const char* lasthelp_before;  // nullptr: none
    std::string base;
    std::function<void(HelpEditorTest&)> keys;
    std::string lasthelp_after;
  };
  const std::vector<Case> cases = {
      {"ESC at the name and at the pause", nullptr, "XY",
       [](HelpEditorTest& t) {
         t.key(kEsc);
         t.key(kEsc);
       },
       "XY\r\n\r\n 0 \r\n 0 \r\n 0 \r\n"},
      {"ESC at the metafile name, then ESC at its pause", nullptr, "XY",
       [](HelpEditorTest& t) {
         t.key(kEnter, 5);
         for (char c : std::string("B.PLT")) t.key(platform::host::key_for_char(uint8_t(c)));
         t.key(kEsc);
         t.key(kEsc);
       },
       "XY\r\n" + blanks(12) + "\r\n 0 \r\n 0 \r\n 0 \r\n"},
      {"an empty base name resumes from LASTHELP", "AB\r\nBILD.PLT\r\n 5 \r\n 0 \r\n 2 \r\n", "",
       [](HelpEditorTest& t) {
         t.key(kEsc);
         t.look("resumed");
         t.key(kEsc);
       },
       "AB\r\nBILD.PLT\r\n 0 \r\n 0 \r\n 0 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.lasthelp_before) dir.write("LASTHELP", c.lasthelp_before);
    steps.clear();
    machine.set_input_ended(false);
    c.keys(*this);
    run(c.base, 3, 4);
    EXPECT_EQ(dir.read("LASTHELP"), c.lasthelp_after);
    EXPECT_FALSE(dir.exists("XY.HLP"));
  }
  EXPECT_EQ(at("resumed", 1, 2, 74),
            "Help: AB          Help-Nr.:     5     beliebig:  0        Meta-Nr.:     2");
}

}  // namespace
}  // namespace screenui
