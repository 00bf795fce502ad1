// The hand-over through CHAIN.BAT: its two lines in every form the shell writes, the program
// named by the work list, and code 22, which marks the position calculated and hands over.
#include "projshell/hand_over.h"

#include <gtest/gtest.h>

#include "projshell/records.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "projshell/tests/shell_fixture.h"
#include "runtime/errors.h"

namespace projshell::testing {
namespace {

// Tests the hand-over in three steps: writing CHAIN.BAT directly, checking a program name alone,
// and running code 22 from the work list to the changed plan record. Refusals matter as much as
// successes: they must leave CHAIN.BAT as it was or absent. Both lines of that file are filled
// with blanks to 30 characters, which padded30 reproduces for texts of at most 30.
std::string padded30(const std::string& s) {
  return s + std::string(30 - s.size(), ' ');
}

// Position number 12 selects record 12 of PLANN, which the tests below address at byte 11 * 400.
FixtureProject project() {
  FixtureProject p;
  p.positions = {{12, "WAND 12", "F.078", false}};
  return p;
}

class HandOverTest : public ShellTest {
 public:
  HandOverTest() : ShellTest(project()) { ctx.install_shell(&shell); }
  Shell shell;
};

TEST_F(HandOverTest, ChainBatchInEveryForm) {
  const std::pair<const char*, const char*> forms[] = {
      {"STAPEL", "CHAIN.BAT"},
      {"AUSG", "CHAIN.BAT"},
      {"BIBV", "CHAIN.BAT"},
      {"STA1", "CHAIN.BAT"},
      {"START", "START"},
      {"DGPL1", "CHAIN.BAT"},
      {"", ""},  // the end of the chain of programs
  };
  for (const auto& [program, batch] : forms) {
    write_chain_batch(ctx, program, batch);
    EXPECT_EQ(file("KORVINE/CHAIN.BAT"), crlf({padded30(program), padded30(batch)})) << program;
  }
  // 31 characters are one too many and are refused, not cut. The file still holds the blank pair
  // from the last round, so the length is checked before anything is written.
  EXPECT_THROW(write_chain_batch(ctx, std::string(31, 'A'), "CHAIN.BAT"), runtime::RuntimeError);
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"), crlf({padded30(""), padded30("")}));
}

// Trailing blanks and the ending .EXE in either case are dropped, while other endings and the
// letter case stay. Blank or overlong names, inner blanks, paths and characters with a meaning to
// the command processor are refused.
TEST(ChainProgramName, OnlyAProgramNameIsHandedOver) {
  struct Case {
    std::string line19;
    const char* program;  // nullptr: refused
  } cases[] = {
      {"STAPEL.EXE" + std::string(20, ' '), "STAPEL"},
      {"stapel.exe", "stapel"},
      {"PROG.BAT  ", "PROG.BAT"},
      {"DGPL1", "DGPL1"},
      {"X.COM", "X.COM"},
      {"", nullptr},
      {"          ", nullptr},
      {"LANGERNAME", nullptr},
      {"A B", nullptr},
      {"A>NUL", nullptr},
      {"A|B", nullptr},
      {"A&B", nullptr},
      {"%PATH%", nullptr},
      {"C:\\X", nullptr},
      {"..\\X", nullptr},
      {"X;Y", nullptr},
  };
  for (const Case& c : cases) {
    // A preset value shows that a refusal leaves the output argument untouched.
    std::string program = "old";
    EXPECT_EQ(chain_program_name(c.line19, program), c.program != nullptr) << c.line19;
    EXPECT_EQ(program, c.program ? c.program : "old") << c.line19;
  }
}

// Code 22 for position 12 whose plan field 2 begins "    3    0".
TEST_F(HandOverTest, MarkCalculatedAndHandOver) {
  struct Case {
    const char* what;
    int16_t count, mode;
    std::string line19;
    std::string env_line4;  // STAPCOM line 4 of the current directory
    const char* program;    // CHAIN.BAT line 1; nullptr: nothing handed over
    const char* line19_after;
  } cases[] = {
      {"compute only", 1, 2, "STAPEL.EXE" + std::string(20, ' '), "", "STAPEL", nullptr},
      {"compute only, own program", 1, 2, "STATIK.exe", "", "STATIK", nullptr},
      {"with output", 1, 1, "STATIK.EXE", "", "AUSG", nullptr},
      {"several, compute only", 3, 1, "STATIK.EXE", "2             ", "STAPEL", "STATIK.EXE"},
      {"several, with output", 3, 2, "STATIK.EXE", "0             ", "AUSG",
       "STAPEL.EXE                    "},
      {"a target with redirection", 1, 2, "STATIK >NUL", "", nullptr, nullptr},
      {"letters for the output mode", 3, 1, "STATIK.EXE", "X             ", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build_fixture_project(dir.path(), project());
    // A CHAIN.BAT from the previous case would hide a missing hand-over or look like a wrong one.
    std::filesystem::remove(dir.path() / "KORVINE/CHAIN.BAT");
    std::string plan = plan_record("10000000000000000000", "WAND 12", "F.078");
    plan.replace(20, 10, "    3    0");
    std::string plann = project_file("PLANN");
    plann.replace(11 * 400, 400, plan);
    put_project_file("PLANN", plann);
    auto& w = ctx.common.shell.WorkList;
    for (int i = 1; i <= 20; ++i) w[size_t(i)] = "L" + std::to_string(i);
    w[4] = "  12";
    w[19] = c.line19;
    save_work_list(ctx);
    if (!c.env_line4.empty()) {
      std::string stapcom;
      for (int i = 1; i <= 43; ++i) stapcom += (i == 4 ? c.env_line4 : "E") + "\r\n";
      put("KORVINE/STAPCOM", stapcom);
    }
    ctx.common.shell.HandOverCount = c.count;
    ctx.common.OutputMode = c.mode;
    ctx.common.shell.HandOverValue = 12;
    screens.clear();
    const std::optional<float> out = run(22, {kEnter});
    const std::string after = project_file("PLANN").substr(11 * 400, 400);
    if (!c.program) {
      EXPECT_TRUE(out.has_value()) << "nothing handed over: back to the caller";
      EXPECT_FALSE(dir.exists("KORVINE/CHAIN.BAT"));
      EXPECT_TRUE(shown("ARBI") || shown("STAPCOM")) << "a box names the file";
      // A single position must not be marked calculated when its program name is refused.
      if (c.count == 1) {
        EXPECT_EQ(after, plan);
      }
      continue;
    }
    EXPECT_FALSE(out.has_value()) << "the program ends";
    EXPECT_EQ(file("KORVINE/CHAIN.BAT"), crlf({padded30(c.program), padded30("CHAIN.BAT")}));
    std::string expected = plan;
    // The third digit of the first plan field marks the position calculated. In the second field
    // only the first five-character number changes, from 3 to 12.
    expected[2] = '1';
    expected.replace(20, 10, "   12    0");
    EXPECT_EQ(after, expected);
    if (c.line19_after) {
      EXPECT_EQ(w[19], c.line19_after);
    }
    if (c.count != 1) {
      EXPECT_TRUE(dir.exists("KORVINE/1/D1/STAPCOM"));
    }
    EXPECT_FALSE(any_file_open());
  }
}

TEST_F(HandOverTest, ShortWorkListIsShownAndNothingHandedOver) {
  put("KORVINE/ARBI", crlf({"A", "B", "C"}));
  const std::string plann = project_file("PLANN");
  EXPECT_TRUE(run(22, {kEnter}).has_value());
  EXPECT_TRUE(shown("ARBI"));
  EXPECT_FALSE(dir.exists("KORVINE/CHAIN.BAT"));
  // The work list is read before the plan record is marked, so a short list leaves PLANN
  // unchanged.
  EXPECT_EQ(project_file("PLANN"), plann);
}

}  // namespace
}  // namespace projshell::testing
