// The input listing, the result output, the text positions and the library hand-over; the
// output dialogs' options and page settings; the calculation window.
#include <gtest/gtest.h>

#include <filesystem>

#include "projshell/calculation_window.h"
#include "projshell/file_io.h"
#include "projshell/output_dialogs.h"
#include "projshell/shell.h"
#include "projshell/tests/shell_fixture.h"
#include "tests/support/idle_steps.h"

namespace projshell::testing {
namespace {

FixtureProject project() {
  FixtureProject p;
  p.positions = {{1, "WAND 1", "F.078", false},
                 {2, "DECKE 2", "F.082", true},
                 {3, "TEXT 3", "F.159", true},
                 {5, "DACH 5", "F.078", true}};
  return p;
}

std::string chain(const std::string& program) {
  return crlf({program + std::string(30 - program.size(), ' '), "CHAIN.BAT" + std::string(21, ' ')});
}

class OutputRunTest : public ShellTest {
 public:
  OutputRunTest() : ShellTest(project()) {
    ctx.install_shell(&shell);
    ctx.common.ProgramId = "F.078";
    ctx.common.PartnerProgramId = "F.078";
    ctx.common.ProgramTitle = "1MENUTEST";
    ctx.common.VersionText = "1.00a";
    ctx.common.StartBatchName = "MENUTEST.BAT";
    put_project_file("DAT0005.001", "DATEN 5\r\n");
  }
  Shell shell;
};

TEST_F(OutputRunTest, ListingOfAnOwnPositionThenTheListingDialog) {
  // Another program's position is not there for the listing.
  auto code = run(14, typed("5") + typed("DECKE 2") + Keys{kEnter} + typed("DACH 5") +
                          Keys{kEnter, kEnter});
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 5);
  EXPECT_EQ(last_arg, 2);
  EXPECT_TRUE(shown("LISTEN DER EINGABE"));
  EXPECT_TRUE(shown("Position nicht vorhanden"));
  EXPECT_TRUE(ctx.files.is_open(3));
  ctx.files.close(3);
  EXPECT_EQ(ctx.common.shell.WorkList[15], "DRUCK.LST");
  EXPECT_EQ(ctx.common.shell.WorkList[10], "DAT0005.001");

  // The re-entry: the listing dialog (screen proposed), then AUSG and return code 1.
  auto done = run(18, Keys{kEnter, kEnter}, 2);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(*done, 1);
  EXPECT_TRUE(shown("AUF BILDSCHIRM"));
  EXPECT_EQ(ctx.common.OutputMode, 1);
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"), chain("AUSG"));
  EXPECT_NE(file("KORVINE/ARBI").find("\r\nDRUCK.LST\r\n"), std::string::npos);
  snapshot("listing_dialog");
}

TEST_F(OutputRunTest, ListingOfAVanishedDataFileWritesNothing) {
  ctx.common.shell.LastPositionLines[2] = "WAND 1";
  ctx.common.shell.LastPositionLines[5] = "F.078";
  // The directory holds the position; its data file went.
  std::filesystem::remove(dir.path() / "KORVINE/1/D1/DAT0001.001");
  auto code = run(14, typed("5") + Keys{kEnter, kEnter, kEnter, kEsc});
  EXPECT_TRUE(shown("Datei fehlerhaft oder nicht vorhanden"));
  EXPECT_FALSE(code.has_value() && *code == 5);
  EXPECT_FALSE(dir.exists("KORVINE/CHAIN.BAT") && file("KORVINE/CHAIN.BAT") == chain("AUSG"));
}

TEST_F(OutputRunTest, ResultOutputRefusesUncalculatedAndTextPositions) {
  EXPECT_FALSE(run(14, typed("6") + typed("WAND 1") + Keys{kEnter} + typed("TEXT 3") +
                           Keys{kEnter} + typed("DECKE 2") + Keys{kEnter, kEnter} +
                           Keys{kEnter, kEnter})
                   .has_value());
  EXPECT_TRUE(shown("Position nicht gerechnet"));
  EXPECT_TRUE(shown("Position ist eine LUVANTE-Position"));
  EXPECT_TRUE(shown("AUSGABE DER ERGEBNISSE"));
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"), chain("AUSG"));
  const auto& w = ctx.common.shell.WorkList;
  EXPECT_EQ(w[15], "DAT0002.003");
  EXPECT_EQ(w[4], "   2");
  EXPECT_EQ(w[2].substr(5, 5), "    0");
  EXPECT_EQ(w[18], kFixtureProjectDir);
}

TEST_F(OutputRunTest, TextPositionsAndLibraryHandOver) {
  EXPECT_FALSE(run(14, typed("7") + typed("TEXT 3") + Keys{kEnter, kEnter}).has_value());
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"), chain("STA1"));
  EXPECT_EQ(ctx.common.shell.WorkList[15], "DAT0003.003");
  EXPECT_FALSE(run(14, typed("8")).has_value());
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"), chain("BIBV"));
  EXPECT_NE(file("KORVINE/ARBI").find("\r\nMENUTEST.BAT\r\n"), std::string::npos);
}

// The mouse as a person uses it: each wait of the program takes the next step.
class PointerRunTest : public OutputRunTest, public testsupport::IdleSteps {
 public:
  PointerRunTest() : IdleSteps(machine) { use_mouse(); }
  // A step that notes whether the screen shows text as the program waits there.
  void look_for(const std::string& needle, bool& seen) {
    steps.push_back([this, needle, &seen] {
      for (const std::string& row : text()) seen = seen || row.find(needle) != std::string::npos;
    });
  }
};

TEST_F(PointerRunTest, ResultOutputPositionChosenWithThePointer) {
  // The result output's list (all but text positions: WAND 1, DECKE 2, DACH 5 on rows 9 to
  // 11): a click on a line takes that line; a click beside the list brings back the name the
  // dialog proposed. Either is checked and, after the continue key and the output dialog,
  // handed over. (The clicks leave the pointer beside the output dialog's keys, which would
  // otherwise answer for it.)
  struct Case {
    const char* what;
    int col, row;
    const char* proposal;
    const char* taken;
  } cases[] = {
      {"a line clicked", 74, 10, "", "DECKE 2"},
      {"beside the list", 20, 20, "DACH 5", "DACH 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& l = ctx.common.shell.LastPositionLines;
    l[2] = c.proposal;
    l[5] = "F.078";
    key(typed("6")[0]);
    type("*");
    click(c.col, c.row);
    bool at_continue = false;
    look_for(c.taken, at_continue);
    if (c.col == 74) steps.push_back([this] { snapshot("result_output_clicked"); });
    key(kEnter, 3);
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    float code = 14, arg = 0;
    EXPECT_THROW(screenui::frame_service(ctx, code, arg), platform::shell::ProgramExit);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(at_continue) << "the name taken stands in the field at the continue key";
    EXPECT_EQ(file("KORVINE/CHAIN.BAT"), chain("AUSG"));
    EXPECT_EQ(ctx.common.shell.PositionNameCopy, fitted(c.taken, 16));
    EXPECT_EQ(ctx.common.shell.WorkList[9], fitted(c.taken, 16));
  }
}

TEST_F(PointerRunTest, TextPositionChosenWithThePointer) {
  // Item 7 lists every position (row 11 TEXT 3); a click beside the list brings the proposal
  // back and the dialog asks again; a click on TEXT 3 takes it.
  ctx.common.shell.LastPositionLines[2] = "DACH 5";
  key(typed("7")[0]);
  type("*");
  click(20, 20);
  bool back = false;
  look_for("DACH 5", back);
  type("*");
  click(60, 11);
  key(kEnter);
  machine.set_input_ended(false);
  ctx.common.MK = 2;
  float code = 14, arg = 0;
  EXPECT_THROW(screenui::frame_service(ctx, code, arg), platform::shell::ProgramExit);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(back);
  EXPECT_EQ(file("KORVINE/CHAIN.BAT"), chain("STA1"));
  EXPECT_EQ(ctx.common.shell.WorkList[15], "DAT0003.003");
}

TEST_F(PointerRunTest, PageNumberingAnsweredWhileThePointerRestsOnThePrinterOption) {
  // The printer option " OHNE EINGABEDATEN   3 " (column 50, row 10) clicked; the pointer
  // stays on it while the page numbering is answered from the keyboard. The answer typed
  // holds: N numbers no pages and asks no first page, J numbers them from the page typed. A
  // proposal that is neither 0 nor 1 (a stored setting of 7) shows J and is taken as yes.
  struct Case {
    const char* what;
    const char* typed;  // before Enter at "Seitenzählung"
    int16_t proposed, numbering, first_page;
  } cases[] = {
      {"N typed", "N", 1, 0, 1},
      {"J typed", "J", 0, 1, 7},
      {"a stored 7 taken", "", 7, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    click(55, 10);
    if (c.typed[0] == 'J') {
      key(typed("J")[0]);
      steps.push_back([this] { snapshot("page_numbering_typed"); });
      key(kEnter);
    } else {
      type(c.typed);
    }
    if (c.numbering == 1) type("7");
    key(kEnter);
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    int16_t answer = 1, numbering = c.proposed, first_page = 1, result = 0;
    results_output_dialog(ctx, answer, 1, numbering, first_page, result);
    EXPECT_TRUE(steps.empty()) << "every step was asked for";
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(numbering, c.numbering);
    EXPECT_EQ(first_page, c.first_page);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(OutputRunTest, OutputDialogOptionsAndPageSettings) {
  struct Case {
    const char* what;
    OutputDialog kind;
    Keys keys;
    int16_t answer, numbering, first_page, result;
  } cases[] = {
      {"screen proposed", OutputDialog::Calculation, {kEnter, kEnter}, 1, 0, 1, 1},
      {"printer with page numbers from 7", OutputDialog::Calculation,
       typed("4") + typed("J") + Keys{kEnter} + typed("7") + Keys{kEnter, kEnter}, 4, 1, 7, 1},
      {"ESC in the options", OutputDialog::Results, {kEsc}, 1, 0, 1, 2},
      {"listing printer", OutputDialog::Listing, typed("1") + Keys{kEnter, kEnter}, 1, 0, 1, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    pending = c.keys;
    machine.set_input_ended(false);
    int16_t answer = 1, numbering = 0, first_page = 1, result = 0;
    output_dialog(ctx, c.kind, answer, 1, numbering, first_page, result);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(numbering, c.numbering);
    EXPECT_EQ(first_page, c.first_page);
    EXPECT_EQ(result, c.result);
  }
  EXPECT_TRUE(shown("Seitenz\x84hlung"));
  EXPECT_TRUE(shown("ab Seite"));
  EXPECT_TRUE(shown("MIT  EINGABEDATEN   4"));
}

TEST_F(OutputRunTest, OutputDialogDrawsItsFieldsBeforeItAsksThem) {
  // A printer answer proposed: the draw pass shows its page numbering before the options are
  // asked. The answer kept, "no" to the page numbering, then PgUp at the continue key starts
  // again from the draw pass with the answer as it was; the next round takes it.
  pending = Keys{kEnter} + typed("N") + Keys{kEnter, kPgUp, kEnter, kEnter, kEnter};
  machine.set_input_ended(false);
  int16_t answer = 3, numbering = 1, first_page = 1, result = 0;
  calculation_output_dialog(ctx, answer, 1, numbering, first_page, result);
  ASSERT_FALSE(screens.empty());
  bool labelled = false;
  for (const std::string& row : screens.front())
    labelled = labelled || row.find("Seitenz\x84hlung") != std::string::npos;
  EXPECT_TRUE(labelled) << "the page numbering is drawn as the options are first asked";
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(numbering, 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ctx.common.MK, 2);
  EXPECT_TRUE(pending.empty()) << "the restart asked the options and the page numbering again";
}

TEST_F(OutputRunTest, TheOptionUnderTheRestingPointerIsTakenWithoutAKey) {
  // A pointer resting on " MIT  EINGABEDATEN   4 " (column 50, row 11) as the options are
  // asked gives the answer 4 at once, and the page numbering is asked next; a pointer away from
  // the keys leaves the proposed answer to the keys.
  struct Case {
    int16_t x, y;
    Keys keys;
    int16_t answer;
  } cases[] = {
      {8 * 55, 14 * 10 + 6, typed("N") + Keys{kEnter, kEnter}, 4},
      {8 * 55, 14 * 10 + 6, Keys{kEnter, kEnter, kEnter}, 4},
      {4, 4, Keys{kEnter, kEnter}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    screenui::PointerState& p = ctx.common.pointer;
    p.PtrDevice = 2;
    p.PtrX = c.x;
    p.PtrY = c.y;
    machine.mouse().move_to(p.PtrX, p.PtrY);
    pending = c.keys;
    machine.set_input_ended(false);
    int16_t answer = 1, numbering = 1, first_page = 1, result = 0;
    calculation_output_dialog(ctx, answer, 1, numbering, first_page, result);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(pending.empty()) << "every key was asked for";
  }
  // Outside the input pass no key is taken.
  ctx.common.MK = 1;
  int16_t choice = 2;
  output_option_choice(ctx, choice);
  EXPECT_EQ(choice, kNoOptionUnderPointer);
  ctx.common.MK = 2;
}

TEST_F(OutputRunTest, TextEntryDialogEditsFiveLines) {
  auto& lines = ctx.common.TextLines;
  lines[2] = "ZWEI ALT";
  lines[4] = "VIER";
  // Line 1 typed, Down on line 2 keeps it, line 3 typed, lines 4 and 5 taken; PgUp at the
  // continue key goes back to line 3, Up there to line 2, which is typed anew; then on to the
  // end and the continue key.
  pending = typed("EINS") + Keys{kEnter, kDown} + typed("DREI") + Keys{kEnter, kEnter, kEnter} +
            Keys{kPgUp, kUp} + typed("NEU") + Keys{kEnter, kEnter, kEnter, kEnter, kEnter};
  machine.set_input_ended(false);
  int16_t result = -1;
  text_entry_dialog(ctx, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lines[1], "EINS");
  EXPECT_EQ(lines[2], "NEU");
  EXPECT_EQ(lines[3], "DREI");
  EXPECT_EQ(lines[4], "VIER");
  EXPECT_TRUE(shown("TEXTEINGABE"));
  EXPECT_TRUE(shown("Es k\x94nnen 5 Zeilen Text mit 60 Zeichen eingegeben werden"));

  // ESC in a line ends the dialog with class 3, the line as it was.
  pending = typed("X") + Keys{kEsc};
  machine.set_input_ended(false);
  text_entry_dialog(ctx, result);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(lines[1], "EINS");
  snapshot("text_entry");
}

TEST_F(OutputRunTest, CalculationWindowShowsThePositionOfTheList) {
  put("KORVINE/STAP", "DACH 5          F.078   5   0       " + std::string(92, ' '));
  show_calculation_window(ctx, "LESEN", "Datei 1");
  CalculationWindowState state;
  update_calculation_window(ctx, state, "RECHNEN", "Schritt 2");
  const std::vector<std::string> screen = text();
  auto on_screen = [&](const std::string& needle) {
    for (const std::string& row : screen)
      if (row.find(needle) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(on_screen("BERECHNUNG"));
  EXPECT_TRUE(on_screen("Position:"));
  EXPECT_TRUE(on_screen("Berechnete Positionen"));
  EXPECT_TRUE(on_screen("100%"));
  snapshot("calculation_window");

  // An empty key text becomes " ERROR ".
  std::string empty;
  draw_text_key(ctx, 0, 3, 3, empty);
  EXPECT_EQ(empty, " ERROR ");
}

}  // namespace
}  // namespace projshell::testing
