/*
 * Tests the unit scripts at two levels. The first tests check the parsers alone: splitting a line
 * into command and operands, recognising labels, and reading comma-separated numbers. The
 * ScriptRunTest cases then write a script file named HD into a unit folder on D:, run it, and
 * compare the DOS commands it issued, the screen or the created files. The number of the last
 * command outlives a line and even a script, so the order of lines and runs matters.
 */
#include "installer/install_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/tests/installer_fixture.h"
#include "platform/host/stop.h"

namespace installer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ScriptLine, CommandAndOperands) {
  struct Case {
    std::string line;
    // The command number in force before the line. A line without "@" takes it over.
    int16_t last_before;
    int16_t command;
    std::string operands;
  };
  const std::vector<Case> cases = {
      {"@2 A.EXE \\KORVINE\\", 0, 2, "A.EXE \\KORVINE\\"},
      {"@2", 0, 2, "@2"},    // no blank: the whole line
      {"@2 ", 0, 2, "@2 "},  // the blank ends the line: the whole line as well
      {"@7  X.ZIP", 0, 7, " X.ZIP"},
      {"B.EXE \\KORVINE\\", 2, 2, "B.EXE \\KORVINE\\"},  // an operand line repeats the last
      {"   ", 3, 3, "   "},
      {"@5x", 0, 5, "@5x"},  // the number stops at the first non-digit
      {"@51", 0, 51, "@51"},
      {"@13 7", 9, 13, "7"},
      {"@ 4", 6, 0, "4"},  // nothing between "@" and the blank: command 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int16_t last = c.last_before;
    // last is passed in and updated by the call, so the next line can repeat the command. "@ 4"
    // therefore changes a remembered 6 to 0.
    const ScriptLine parsed = parse_script_line(c.line, last);
    EXPECT_EQ(parsed.command, c.command);
    EXPECT_EQ(parsed.operands, c.operands);
    EXPECT_EQ(last, c.command);
  }
}

// A search compares the number behind "@5", with or without a blank between them. "@51" is thus
// label 1 here, while parse_script_line reads the same line as command 51. The value is not
// rounded: "@52.4" does not match label 2.
TEST(ScriptLine, LabelLinesOfASearch) {
  struct Case {
    std::string line;
    int16_t target;
    bool label;
  };
  const std::vector<Case> cases = {
      {"@51", 1, true},     {"@51", 51, false}, {"@5x", 0, true},  {"@5x", 1, false},
      {"@5 3", 3, true},    {"@5", 5, false},   {"@15", 5, false}, {"@52.4", 2, false},
      {"@5 12 ", 12, true}, {"5 1", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " for " + std::to_string(c.target));
    EXPECT_EQ(is_label_line(c.line, c.target), c.label);
  }
}

// A number is taken off the text only together with the comma behind it. In "12,5,Text, mit Komma"
// the third read consumes "Text" and gives 0. The fourth finds no further comma, gives 0 for " mit
// Komma" and leaves that text in place as the rest.
TEST(NumberReader, ReadsCommaSeparatedNumbers) {
  struct Case {
    std::string text;
    std::vector<int16_t> numbers;  // what four reads deliver before the end flag
    std::string rest;
  };
  const std::vector<Case> cases = {
      {"5,10,1", {5, 10, 1, 1}, "1"},  // the last number repeats
      {"5,", {5}, ""},                 // a trailing comma leaves nothing
      {"", {}, ""},
      {" 7 , 8.6,x", {7, 9, 0, 0}, "x"},  // values rounded; a non-number reads 0
      {"12,5,Text, mit Komma", {12, 5, 0, 0}, " mit Komma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NumberReader reader(c.text);
    std::vector<int16_t> got;
    int16_t n = 0;
    for (int i = 0; i < 4 && reader.next(n); ++i) got.push_back(n);
    EXPECT_EQ(got, c.numbers);
    // Four reads that all deliver mean the end was not reached. A text whose last number has no
    // comma behind it never ends, since that number is delivered again and again.
    EXPECT_EQ(reader.ended(), c.numbers.size() < 4);
    EXPECT_EQ(reader.rest(), c.rest);
  }
}

// A unit D:\KORVINE\DISK12 of the medium with the given script; programs and data on C:.
class ScriptRunTest : public testing::InstallerTest {
 public:
  ScriptRunTest() {
    // Collects the command lines in the order they are issued, so a test can tell which script
    // lines ran.
    machine.set_command_log([this](std::string_view line) { log.emplace_back(line); });
    in->state.ProgramDrive = "C";
    in->state.DataDrive = "C";
  }
  void script(const std::string& text, const std::string& unit = "DISK12") {
    std::string dos;
    // The scripts are written with plain line feeds in the tests and stored with CR LF, as DOS
    // text files are.
    for (char ch : text) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    dir.write("d/KORVINE/" + unit + "/HD", dos);
  }
  // Takes the unit's folder without the file name. Every run in a test uses the same Installer, so
  // state left by one script is seen by the next.
  void run(const std::string& unit = "DISK12") { run_unit_script(*in, "D:\\KORVINE\\" + unit); }
  std::vector<std::string> log;
};

TEST_F(ScriptRunTest, CopyLinesAndOperandLines) {
  script(
      "@2 A.EXE \\KORVINE\\\n"
      "@2\n"  // no blank in the operands: nothing
      "B.EXE \\KORVINE\\\n"
      "\n"
      "C.EXE   \\KORVINE\\SUB\\\n"
      "@3 D.DAT \\DATEN\\\n");
  // The bare "@2" copies nothing but still sets the command for the operand lines after it, and
  // the empty line does not disturb that. Extra blanks before the target are dropped. Programs and
  // data both go to C: here, so this log cannot tell the two target drives apart.
  run();
  EXPECT_THAT(log, ElementsAre("COPY D:\\KORVINE\\DISK12\\A.EXE C:\\KORVINE\\ > NUL",
                               "COPY D:\\KORVINE\\DISK12\\B.EXE C:\\KORVINE\\ > NUL",
                               "COPY D:\\KORVINE\\DISK12\\C.EXE C:\\KORVINE\\SUB\\ > NUL",
                               "COPY D:\\KORVINE\\DISK12\\D.DAT C:\\DATEN\\ > NUL"));
}

TEST_F(ScriptRunTest, TheLastCommandIsCarriedIntoTheNextScript) {
  script("@8 ECHO eins\n", "DISK1");
  // This script has no "@" line. Its text runs as a command only because the 8 from DISK1 is still
  // remembered.
  script("ECHO zwei\n", "DISK2");
  run("DISK1");
  run("DISK2");
  EXPECT_THAT(log, ElementsAre("ECHO eins", "ECHO zwei"));
}

TEST_F(ScriptRunTest, IfExistAndLabelSearches) {
  // This file is what makes the first case take label 1. There the search skips to "@5 1" and only
  // "ja" runs. With WEG.DAT it stops at "@5 2", runs "nein", passes "@5 1" without effect and goes
  // on to "ja".
  dir.write("c/KORVINE/DA.DAT", "x");
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"the file is there: label a",
       "@9 \\KORVINE\\DA.DAT,1,2\n@8 ECHO nie\n@5 2\n@8 ECHO nein\n@5 1\n@8 ECHO ja\n",
       {"ECHO ja"}},
      {"the file is missing: label b",
       "@9 \\KORVINE\\WEG.DAT,1,2\n@8 ECHO nie\n@5 2\n@8 ECHO nein\n@5 1\n@8 ECHO ja\n",
       {"ECHO nein", "ECHO ja"}},
      {"no comma: nothing", "@9 \\KORVINE\\DA.DAT\n@8 ECHO weiter\n", {"ECHO weiter"}},
      {"ends with the comma: nothing", "@9 \\KORVINE\\DA.DAT,\n@8 ECHO weiter\n", {"ECHO weiter"}},
      {"a label passed as @5x is label 0",
       "@13 0\n@8 ECHO nie\n@5x\n@8 ECHO null\n",
       {"ECHO null"}},
      {"@51 is label 1 in a search", "@13 1\n@8 ECHO nie\n@51\n@8 ECHO eins\n", {"ECHO eins"}},
      {"a label line reached while running does nothing",
       "@5 4\n@8 ECHO weiter\n",
       {"ECHO weiter"}},
      {"a label not found stops the script", "@13 7\n@8 ECHO nie\n@5 6\n@8 ECHO nie\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the log is emptied for each. Every script starts with an "@"
    // line, which keeps the command remembered from the previous case out of play.
    log.clear();
    script(c.script);
    run();
    EXPECT_EQ(log, c.ran);
  }
}

// The operands are row, column, default answer, label for yes and label for no. In "5,10,1,1,2"
// the default 1 is yes, so Enter alone leads to label 1, and N leads to label 2.
TEST_F(ScriptRunTest, YesNoQuestion) {
  struct Case {
    const char* what;
    std::string operands;
    std::string keys;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"yes leads to label a", "5,10,1,1,2", "key Enter\nkey Enter\n", {"ECHO ja"}},
      {"no leads to label b",
       "5,10,1,1,2",
       "type N\nkey Enter\nkey Enter\n",
       {"ECHO nein", "ECHO ja"}},
      // Three numbers: the default and both labels are the last one, 1.
      {"three numbers", "5,10,1", "key Enter\nkey Enter\n", {"ECHO ja"}},
      {"a trailing comma leaves the labels missing: nothing",
       "5,10,1,",
       "",
       {"ECHO vorher", "ECHO nein", "ECHO ja"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    keys(c.keys);
    // "vorher" stands directly behind the question, so it runs only if no jump was made. After the
    // jump to label 2 the script also runs on through label 1, hence "nein" and "ja" together.
    script("@4 " + c.operands + "\n@8 ECHO vorher\n@5 2\n@8 ECHO nein\n@5 1\n@8 ECHO ja\n");
    run();
    EXPECT_EQ(log, c.ran);
  }
}

TEST_F(ScriptRunTest, EscInAQuestionGoesToTheFinish) {
  keys("key Esc\n");
  script("@4 5,10,1,1,2\n@8 ECHO nie\n");
  // The jump passes out through run_unit_script, so the rest of the script is dropped. The empty
  // log confirms it.
  EXPECT_THROW(run(), ToFinish);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ScriptRunTest, PrintAtARowAndColumn) {
  script("@6 5,10\n@6 7,3,Bitte warten, die Daten kommen\n@6 9\n");
  run();
  const std::vector<std::string> text = platform::host::screen_text(machine);
  // Only a row and a column: the last number stays as the text.
  EXPECT_EQ(text[4].substr(9, 4), "10  ");
  // The comma inside the text survives because the text is whatever remains after the two numbers
  // have been read.
  EXPECT_EQ(text[6].substr(2, 30), "Bitte warten, die Daten kommen");
  // One number only: it is the row, the column and the text.
  EXPECT_EQ(text[8].substr(8, 2), "9 ");
}

TEST_F(ScriptRunTest, OnlyEnterEndsTheWait) {
  // Esc is swallowed like the letter here. It does not leave the script as it does in a yes/no
  // question.
  keys("type x\nkey Esc\nkey Enter\n");
  script("@14\n@8 ECHO eins\n@14\n@8 ECHO zwei\n");
  // The first wait takes all three keys; the second finds none left.
  EXPECT_THROW(run(), platform::host::ScriptEnded);
  EXPECT_THAT(log, ElementsAre("ECHO eins"));
}

TEST_F(ScriptRunTest, DirectoriesAndDrives) {
  dir.mkdir("e");
  machine.dos().map_drive('E', dir.path() / "e");
  in->state.DataDrive = "E";
  script("@12\n@1 \\KORVINE\\DATEN\n@11\n@1 \\KORVINE\\PROG\n@8 ECHO x> X.TXT\n");
  run();
  // "@12" switches to the data drive and "@11" back to the program drive. E: starts empty, so "@1"
  // has to create the parent \KORVINE as well.
  EXPECT_TRUE(dir.exists("e/KORVINE/DATEN"));
  // The redirection names no path, so the file lands here only if "@1" also made the new directory
  // the current one.
  EXPECT_EQ(dir.read("c/KORVINE/PROG/X.TXT"), "x\r\n");
}

TEST_F(ScriptRunTest, AMissingScriptIsAWarning) {
  dir.mkdir("d/KORVINE/DISK12");
  // The box must show the full path before Enter is sent. Enter lets the run return normally,
  // while Esc would throw ToModuleScreen.
  keys("expect \"D:\\KORVINE\\DISK12\\HD nicht gefunden\"\nkey Enter\n");
  run();
  EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace installer
