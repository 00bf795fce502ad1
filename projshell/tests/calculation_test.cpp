// The calculation list: one position of the program or of its partner handed back, several
// handed to the batch calculation, the calculation list STAP and the work list.
#include <gtest/gtest.h>

#include "projshell/shell.h"
#include "projshell/tests/shell_fixture.h"
#include "tests/support/idle_steps.h"

namespace projshell::testing {
namespace {

FixtureProject project() {
  FixtureProject p;
  p.positions = {{1, "WAND 1", "F.078", false},
                 {2, "DECKE 2", "F.082", false},
                 {3, "TEXT 3", "F.159", false},
                 {5, "DACH 5", "F.078", false}};
  return p;
}

class CalculationTest : public ShellTest {
 public:
  explicit CalculationTest(const FixtureProject& p = project()) : ShellTest(p) {
    ctx.install_shell(&shell);
    ctx.common.ProgramId = "F.078";
    ctx.common.PartnerProgramId = "F.082";
    ctx.common.ProgramTitle = "1MENUTEST";
    ctx.common.VersionText = "1.00a";
    ctx.common.StartBatchName = "MENUTEST.BAT";
    // A list left by another project, longer than ours.
    put("KORVINE/STAP", std::string(80 * 36, 'Z'));
  }
  std::string stap_record(int i) { return file("KORVINE/STAP").substr(size_t(i - 1) * 36, 36); }
  Shell shell;
};

const Keys kCalc = typed("4");
// The output dialog: the proposed answer 1 (screen), then the continue key.
const Keys kScreenOutput = {kEnter, kEnter};

TEST_F(CalculationTest, OneOwnPositionReturnsSix) {
  // PgDn at once calculates the last position of the program.
  ctx.common.shell.LastPositionLines[2] = "DACH 5";
  ctx.common.shell.LastPositionLines[5] = "F.078";
  auto code = run(14, kCalc + Keys{kPgDn} + kScreenOutput);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 6);
  EXPECT_TRUE(shown("Liste der zu berechnenden Positionen (max. 30)"));
  EXPECT_TRUE(shown("AUSGABE DER BERECHNUNG"));
  EXPECT_FALSE(dir.exists("KORVINE/CHAIN.BAT"));
  const std::string stap = file("KORVINE/STAP");
  ASSERT_EQ(stap.size(), 60u * 36u) << "a list of 60 records, nothing of the old one";
  EXPECT_EQ(stap_record(1), "DACH 5          F.078   5   0       ");
  EXPECT_EQ(stap_record(2), std::string(16, 'x') + "xxxxxxxxx" + std::string(11, ' '));
  EXPECT_EQ(ctx.common.OutputMode, 1);
  const auto& w = ctx.common.shell.WorkList;
  EXPECT_EQ(w[4], "   5");
  EXPECT_EQ(w[15], "DAT0005.003");
  EXPECT_EQ(w[19], "MENUTEST.BAT" + std::string(18, ' '));
  EXPECT_EQ(w[18], kFixtureProjectDir);
}

TEST_F(CalculationTest, StartKeyBelowTheNameCalculatesTheNameProposed) {
  // Down lights " Start Berechnung " under the name field and Enter takes it: with an empty
  // list the name proposed is calculated. The dialog was drawn before it was asked: the list
  // key " * " stands beside the name at the first wait.
  ctx.common.shell.LastPositionLines[2] = "DACH 5";
  ctx.common.shell.LastPositionLines[5] = "F.078";
  auto code = run(14, kCalc + Keys{kDown, kEnter} + kScreenOutput);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 6);
  EXPECT_EQ(stap_record(1), "DACH 5          F.078   5   0       ");
  const std::vector<std::string>* first = nullptr;
  for (const auto& screen : screens)
    if (!first && screen[4].find("Position") == 4) first = &screen;
  ASSERT_NE(first, nullptr);
  EXPECT_NE((*first)[4].find("*"), std::string::npos) << (*first)[4];
  EXPECT_TRUE(shown("Start Berechnung"));
}

// The mouse as a person uses it.
class CalculationPointerTest : public CalculationTest, public testsupport::IdleSteps {
 public:
  CalculationPointerTest() : IdleSteps(machine) { use_mouse(); }
};

TEST_F(CalculationPointerTest, ChoiceLeftBesideTheListAndTheStartKeyClicked) {
  // "*" opens the library list; a click beside it brings the name proposed back, drawn in
  // the field; a click on the start key (column 25, row 7) calculates it.
  ctx.common.shell.LastPositionLines[2] = "DACH 5";
  ctx.common.shell.LastPositionLines[5] = "F.078";
  key(kCalc[0]);
  type("*");
  click(20, 20);
  bool back = false;
  steps.push_back([this, &back] {
    for (const std::string& row : text()) back = back || row.find("DACH 5") != std::string::npos;
    snapshot("calculation_name");
  });
  click(25, 7);
  key(kEnter, 2);
  auto code = run(14);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 6);
  EXPECT_TRUE(back);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(stap_record(1), "DACH 5          F.078   5   0       ");
}

TEST_F(CalculationTest, PartnerPositionReturnsSevenAndTextPositionIsRefused) {
  auto code = run(14, kCalc + typed("TEXT 3") + Keys{kEnter} + typed("DECKE 2") + Keys{kEnter, kPgDn} +
                          kScreenOutput);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 7);
  EXPECT_TRUE(shown("Position ist eine LUVANTE-Position"));
  EXPECT_EQ(stap_record(1).substr(0, 29), "DECKE 2         F.082   2   0");
}

TEST_F(CalculationTest, TwoPositionsGoToTheBatchCalculation) {
  EXPECT_FALSE(run(14, kCalc + typed("WAND 1") + Keys{kEnter} + typed("DACH 5") +
                           Keys{kEnter, kPgDn} + kScreenOutput)
                   .has_value());
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"),
            crlf({"STAPEL" + std::string(24, ' '), "CHAIN.BAT" + std::string(21, ' ')}));
  EXPECT_EQ(stap_record(1), "WAND 1          F.078   1           ");
  EXPECT_EQ(stap_record(2), "DACH 5          F.078   5           ");
  EXPECT_EQ(stap_record(3).substr(0, 16), std::string(16, 'x'));
  EXPECT_EQ(file("KORVINE/STAP").size(), 60u * 36u);
  EXPECT_EQ(ctx.common.shell.HandOverCount, 2);
}

TEST_F(CalculationTest, MarkedPositionsOfAPatternAreCalculatedAtOnce) {
  // "*" opens the library list without text positions; Enter marks a line and moves on; ESC
  // takes the marks and the calculation starts.
  EXPECT_FALSE(run(14, kCalc + typed("*") + Keys{kEnter} + Keys{kEnter, kEnter, kEsc} +
                           kScreenOutput)
                   .has_value());
  EXPECT_TRUE(shown("Positions-Auswahl"));
  EXPECT_EQ(stap_record(1), "WAND 1          F.078   1           ");
  EXPECT_EQ(stap_record(2), "DECKE 2         F.082   2           ");
  EXPECT_EQ(stap_record(3).substr(0, 16), std::string(16, 'x'));
  EXPECT_EQ(ctx.common.shell.HandOverCount, 2);
  EXPECT_EQ(file("KORVINE/CHAIN.BAT").substr(0, 6), "STAPEL");
  EXPECT_EQ(ctx.common.shell.LastPositionLines[2], "WAND 1          ");
}

TEST_F(CalculationTest, PositionWithoutItsPlanRecordIsNotHandedOver) {
  // PLANN ends before the record of DACH 5: the calculation and the result output stop with
  // the file's box; the work list, the calculation list and CHAIN.BAT stay as they were.
  put_project_file("PLANN", project_file("PLANN").substr(0, 4 * 400));
  ctx.common.shell.LastPositionLines[2] = "DACH 5";
  ctx.common.shell.LastPositionLines[5] = "F.078";
  const std::string arbi = file("KORVINE/ARBI"), stap = file("KORVINE/STAP");
  for (const Keys& keys : {kCalc + Keys{kPgDn} + kScreenOutput, typed("6") + Keys{kEnter}}) {
    screens.clear();
    auto code = run(14, keys);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(shown("Datei fehlerhaft oder nicht vorhanden: C:\\KORVINE\\1\\D1\\PLANN"));
    EXPECT_TRUE(shown("Fehler 62"));
    EXPECT_EQ(file("KORVINE/ARBI"), arbi);
    EXPECT_EQ(file("KORVINE/STAP"), stap);
    EXPECT_FALSE(dir.exists("KORVINE/CHAIN.BAT"));
  }
}

FixtureProject many_positions() {
  FixtureProject p;
  for (int n = 1; n <= 33; ++n) p.positions.push_back({n, "POS " + std::to_string(n), "F.078"});
  return p;
}

class CalculationLimitTest : public CalculationTest {
 public:
  CalculationLimitTest() : CalculationTest(many_positions()) {}
};

TEST_F(CalculationLimitTest, ThirtyMarkedPositionsAreTheMost) {
  Keys marks;
  for (int i = 0; i < 33; ++i) marks.push_back(kEnter);
  EXPECT_FALSE(run(14, kCalc + typed("*") + Keys{kEnter} + marks + Keys{kEsc} + kScreenOutput)
                   .has_value());
  EXPECT_TRUE(shown("max. 30 Positionen m"));
  EXPECT_EQ(ctx.common.shell.CalcCount, 30);
  EXPECT_EQ(stap_record(30).substr(0, 25), "POS 30          F.078  30");
  EXPECT_EQ(stap_record(31).substr(0, 16), std::string(16, 'x'));
  // The 16th entry of the list window stands in the second column.
  EXPECT_TRUE(shown("POS 15"));
  EXPECT_TRUE(shown("POS 30"));
}

}  // namespace
}  // namespace projshell::testing
