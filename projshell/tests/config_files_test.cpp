// BCONF as configuration lines and the two forms of STAPCOM, against their bytes.
#include "projshell/config_files.h"

#include <gtest/gtest.h>

#include "platform/shell/program.h"
#include "projshell/file_io.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

// Puts bytes into the test directory, calls one reader or writer and compares either the shared
// state or the file written back. GoogleTest builds a new fixture for each test, so state carries
// over only between the steps of one test. There the order counts: refused files come after a good
// one, whose values show that a failed read changes nothing. The line tables count from 1, like
// the lines of the files.
class ConfigFilesTest : public ShellTest {};

TEST_F(ConfigFilesTest, ConfigLinesRewriteTheFileUnchanged) {
  read_screen_config_lines(ctx);
  const auto& s = ctx.common.shell;
  EXPECT_EQ(s.ConfigLineCount, 32);
  EXPECT_EQ(s.ConfigLineCopies[19], "15,7,0,15,1,4,0,7,8,15,1,14,4,15,9,3,0,7,2");
  EXPECT_EQ(s.ConfigLines[32], "320,175");
  write_screen_config_lines(ctx);
  EXPECT_EQ(file("KORVINE/BCONF"), config_bytes());

  // The edited copies go back into the file; lines past 20 as the table holds them.
  ctx.common.shell.ConfigLineCopies[5] = " 2  3  4  1 50";
  ctx.common.shell.ConfigLines[32] = pointer_config_line(320, 175);
  write_screen_config_lines(ctx);
  std::string expected = config_bytes();
  expected.replace(expected.find("320,175"), 7, " 320 175");
  const size_t line5 = std::string("1\r\nKORVINE\r\n0,349,639,0\r\n0\r\n").size();
  expected.replace(line5, 1, " 2  3  4  1 50");
  EXPECT_EQ(file("KORVINE/BCONF"), expected);

  // 41 lines are more than the table holds: refused, the table stays.
  std::string long_file;
  for (int i = 0; i < 41; ++i) long_file += "9\r\n";
  put("KORVINE/BCONF", long_file);
  EXPECT_THROW(read_screen_config_lines(ctx), FileError);
  // Count and last line are those from before the throw: a reader that filled the table while
  // reading would fail here.
  EXPECT_EQ(ctx.common.shell.ConfigLineCount, 32);
  EXPECT_EQ(ctx.common.shell.ConfigLines[32], " 320 175");
  EXPECT_FALSE(any_file_open());
}

TEST_F(ConfigFilesTest, PointerLineInEveryForm) {
  EXPECT_EQ(pointer_config_line(320, 175), " 320 175");
  // Each number carries its own sign place, a blank from zero upwards, so -5 and 0 become "-5" and
  // " 0" and that blank also separates them.
  EXPECT_EQ(pointer_config_line(-5, 0), "-5 0");
  struct Case {
    const char* line;
    bool ok;
    int16_t x, y;
  } cases[] = {{" 320 175", true, 320, 175}, {"  12    3", true, 12, 3},
               {"320,175", true, 320, 175},  {"-5 0", true, -5, 0},
               {"0", false, 0, 0},           {"", false, 0, 0},
               {"abc def", false, 0, 0}};
  for (const Case& c : cases) {
    int16_t x = -99, y = -99;
    EXPECT_EQ(read_pointer_config_line(c.line, x, y), c.ok) << c.line;
    if (c.ok) {
      // One comparison covers both coordinates: -5 and 0 give -5000, 320 and 175 give 320175.
      EXPECT_EQ(x * 1000 + y, c.x * 1000 + c.y) << c.line;
    }
  }
}

TEST_F(ConfigFilesTest, ProjectEnvironmentRoundTrip) {
  screenui::SharedCommon& sc = ctx.common;
  sc.shell.HandOverMark = 1;
  sc.OutputMode = 2;
  sc.shell.HandOverCount = 3;
  sc.shell.PlanRecordNumber = 22;
  sc.shell.EnvironmentNumbers[7] = -4;
  sc.shell.PositionNameCopy = "WAND 1          ";
  sc.shell.BatchNameCopy = "START.BAT";
  sc.shell.ProjectText = "PROJEKT";
  sc.shell.PositionName = "WAND 1          ";
  sc.shell.OfficeLine1 = "BUERO";
  sc.shell.OfficeLine2 = "";
  write_environment(ctx);
  const std::string bytes = crlf({"1,0,0,2,0,0,-4,0,0,0,3,0,22", "WAND 1          ", "START.BAT",
                                  "PROJEKT", "WAND 1          ", "0,0,0", "BUERO", "", "0,0,0,0"});
  EXPECT_EQ(project_file("STAPCOM"), bytes);

  // Cleared first, so that the values checked below can only come from the file.
  sc.shell = {};
  sc.OutputMode = 0;
  read_environment(ctx);
  EXPECT_EQ(sc.OutputMode, 2);
  EXPECT_EQ(sc.shell.HandOverCount, 3);
  EXPECT_EQ(sc.shell.EnvironmentNumbers[7], -4);
  EXPECT_EQ(sc.shell.BatchNameCopy, "START.BAT");
  // Writing again compares the fields that are not checked one by one.
  write_environment(ctx);
  EXPECT_EQ(project_file("STAPCOM"), bytes);

  // Letters where numbers stand, or a short number line: refused, nothing taken over.
  for (const std::string line1 : {"1,0,0,X,0,0,0,0,0,0,0,0,1", "1,0,0"}) {
    SCOPED_TRACE(line1);
    put_project_file("STAPCOM", crlf({line1, "N", "B", "P", "N", "0,0,0", "", "", "0,0,0,0"}));
    EXPECT_THROW(read_environment(ctx), FileError);
    EXPECT_EQ(sc.OutputMode, 2);
    EXPECT_EQ(sc.shell.BatchNameCopy, "START.BAT");
  }
}

TEST_F(ConfigFilesTest, EnvironmentLinesOfTheCurrentDirectory) {
  screenui::SharedCommon& sc = ctx.common;
  put("KORVINE/STAPCOM", "");
  read_environment_lines(ctx);
  EXPECT_EQ(sc.shell.EnvironmentLineCount, 0);
  write_environment_lines(ctx);
  EXPECT_EQ(file("KORVINE/STAPCOM"), "");

  std::vector<std::string> lines;
  // Each line carries its own number, so a line that the fill leaves alone can be recognised
  // afterwards.
  for (int i = 1; i <= 43; ++i) lines.push_back("L" + std::to_string(i));
  std::string original;
  for (const std::string& l : lines) original += l + "\r\n";
  put("KORVINE/STAPCOM", original);
  read_environment_lines(ctx);
  EXPECT_EQ(sc.shell.EnvironmentLineCount, 43);

  sc.OutputMode = 1;
  sc.MenuChoice = 5;
  sc.StartBatchName = "START.BAT";
  sc.shell.OfficeLine1 = "BUERO";
  PlanTable plan;
  plan[4] = "PROJEKTTEXT";
  struct Case {
    int16_t flag;
    const char* line27;
    const char* line28;
  } cases[] = {{0, "0             ", "L28"}, {1, "1             ", "12            "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    read_environment_lines(ctx);
    fill_environment_lines(ctx, c.flag, -12, "TITEL", "WAND 1          ", plan);
    const auto& e = sc.shell.EnvironmentLines;
    EXPECT_EQ(e[4], "1             ");
    EXPECT_EQ(e[22], "5             ");
    EXPECT_EQ(e[27], c.line27);
    EXPECT_EQ(e[28], c.line28);
    EXPECT_EQ(e[29], c.flag ? c.line28 : "L29");
    EXPECT_EQ(e[34], "WAND 1          ");
    EXPECT_EQ(e[35], "START.BAT   ");
    EXPECT_EQ(e[36], "PROJEKTTEXT");
    EXPECT_EQ(e[37].size(), 50u);
    EXPECT_EQ(e[38], "BUERO" + std::string(75, ' '));
    EXPECT_EQ(e[40], "L40");
    write_environment_lines(ctx);
    read_environment_lines(ctx);
    EXPECT_EQ(sc.shell.EnvironmentLineCount, 43);
    EXPECT_EQ(sc.shell.EnvironmentLines[27], c.line27);
  }

  // A short file grows to hold what was set; a file of 51 lines is refused.
  put("KORVINE/STAPCOM", crlf({"A", "B"}));
  read_environment_lines(ctx);
  fill_environment_lines(ctx, 0, 0, "T", "P", plan);
  // Two lines were read, but the fill sets lines up to 39, so the count has to rise or the writer
  // would drop them.
  EXPECT_EQ(sc.shell.EnvironmentLineCount, 39);
  std::string long_file;
  for (int i = 0; i < 51; ++i) long_file += "X\r\n";
  put("KORVINE/STAPCOM", long_file);
  EXPECT_THROW(read_environment_lines(ctx), FileError);
  EXPECT_EQ(sc.shell.EnvironmentLineCount, 39);
  EXPECT_EQ(sc.shell.EnvironmentLines[1], "A");
}

TEST_F(ConfigFilesTest, MetafileWindowInBconfLineFiveWhileTheDisplayRuns) {
  std::string bconf = config_bytes();
  const size_t line5 = std::string("1\r\nKORVINE\r\n0,349,639,0\r\n0\r\n").size();
  bconf.replace(line5, 1, "10 20 30 40 50");
  put("KORVINE/BCONF", bconf);
  std::vector<std::string> tails, lines5;
  machine.programs().add("COMMAND", [&](platform::shell::ProgramContext& c) {
    tails.push_back(c.tail);
    const std::string now = file("KORVINE/BCONF");
    lines5.push_back(now.substr(line5, now.find("\r\n", line5) - line5));
    return 0;
  });
  ctx.common.ColourTable[15] = 9;
  ctx.common.ClockMode = 0;
  display_metafile_window(ctx, "PLAN.WMF", 0, 1, 2, 3, 4);
  EXPECT_EQ(tails, std::vector<std::string>{" /C PELVO.EXE PLAN.WMF 9"});
  EXPECT_EQ(lines5, std::vector<std::string>{"2 3 4 1 50"});
  EXPECT_EQ(file("KORVINE/BCONF"), bconf) << "line 5 comes back";
  EXPECT_NE(cells(25, 55, 80).find("14:05"), std::string::npos) << "the clock key is drawn anew";
}

TEST_F(ConfigFilesTest, InstallStatusAndAreaName) {
  EXPECT_EQ(read_install_status(ctx), "C:\\KORVINE\\1\\D1\\");
  std::string area, name;
  read_name_file(ctx, read_install_status(ctx), area, name);
  EXPECT_EQ(area + "|" + name, "1|BUERO TEST");
  // The drive letter and the area are the two lines of the file, and the reader builds the project
  // path from them: E and 2 give E:\KORVINE\2\D1\.
  write_install_status(ctx, kInstallStatusPath, "E", "2");
  EXPECT_EQ(file("KORVINE/ASTAT.TXT"), "E\r\n2\r\n");
  EXPECT_EQ(read_install_status(ctx), "E:\\KORVINE\\2\\D1\\");
}

}  // namespace
}  // namespace projshell::testing
