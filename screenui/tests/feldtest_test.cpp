// FELDTEST run headless from key scripts: the field input answered by keys and by the pointer,
// checked by the answers the program writes.
#include "feldtest/feldtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless.h"
#include "platform/host/key_script.h"
#include "platform/host/snapshot.h"
#include "platform/host/stop.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace screenui::testing {
namespace {

using L = FeldtestLayout;

// The pixel in the middle of cell (row, col), as a "click left X Y" step names it.
std::string at(int row, int col) {
  return std::to_string((col - 1) * 8 + 4) + " " + std::to_string((row - 1) * 14 + 7);
}

// A click as a person makes it: the pointer moves onto cell (row, col), then the button goes
// down and up there. (A "click" step with a place moves and presses at once; a press that
// arrives with a long move counts as a hold and picks the value up.)
std::string click(const char* button, int row, int col) {
  return "mouse " + at(row, col) + "\nclick " + button + "\n";
}

struct FeldtestRun {
  std::string answers;  // FELDTEST.TXT, empty when not written
  std::string stopped;  // the headless runner's message when the script ran out
  std::string screen;   // the screen text at the end
};

FeldtestRun run_feldtest(const std::string& script, const std::string& device = "MAUS") {
  testsupport::TempDir dir;
  platform::MachineConfig config;
  config.clock = "1995-03-07 14:05:09";
  platform::Machine machine(config);
  EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
  machine.dos().select_drive(2);
  if (device == "TABLETT3") machine.tablet().set_mode(platform::io::TabletMode::Binary);
  if (device == "TABLETT1") machine.tablet().set_mode(platform::io::TabletMode::Text);
  platform::host::KeyScript keys = platform::host::parse_key_script(script);
  EXPECT_TRUE(keys.ok()) << (keys.errors.empty() ? "" : keys.errors.front());
  FeldtestRun run;
  {
    platform::host::HeadlessRunner runner(machine, keys.steps);
    platform::shell::ProgramContext program{machine, "C:\\FELDTEST.EXE", "FELDTEST", " " + device};
    try {
      feldtest_main(program);
    } catch (const platform::host::RunStopped& e) {
      run.stopped = e.what();
    }
  }
  for (const std::string& line : platform::host::screen_text(machine)) run.screen += line + "\n";
  if (dir.exists("FELDTEST.TXT")) run.answers = dir.read("FELDTEST.TXT");
  return run;
}

std::string answers(const std::string& name, const std::string& menge, const std::string& farbe,
                    const std::string& extras, const std::string& jn, const std::string& end) {
  return "NAME=" + name + "\r\nMENGE=" + menge + "\r\nFARBE=" + farbe + "\r\nEXTRAS=" + extras +
         "\r\nSPEICHERN=" + jn + "\r\nENDE=" + end + "\r\n";
}

TEST(FeldtestTest, KeysAnswerEveryField) {
  const FeldtestRun run = run_feldtest(R"(
    type Meier
    key Enter
    type 12
    key Enter
    key Down
    key Enter
    key Esc
    type j
    key Enter
    key PgDn
  )",
                                       "KEINE");
  EXPECT_EQ(run.answers, answers("Meier", "12", "2", "000", "J", "0")) << run.stopped;
}

// The pixel of cell (row, col) as a "tablet X Y BUTTON" step of the pen names it.
std::string pen(int row, int col, int button) {
  const int x = (col - 1) * 8 + 4, y = (row - 1) * 14 + 7;
  return "tablet " + std::to_string(2420 + x * 1000 / 639) + " " +
         std::to_string(2420 + (349 - y) * 1000 / 349) + " " + std::to_string(button) + "\n";
}

struct ScriptCase {
  const char* what;
  std::string script;
  std::string answers;
};

void run_cases(const std::vector<ScriptCase>& cases, const std::string& device) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FeldtestRun run = run_feldtest(c.script, device);
    EXPECT_EQ(run.answers, c.answers) << run.stopped << "\n" << run.screen;
  }
}

const std::string kToFarbe = "type Meier\nkey Enter\ntype 5\nkey Enter\n";

TEST(FeldtestTest, PointerClicksAnswerAndMoveBetweenFields) {
  const int blau = L::kFarbeRow + 3, gelb = L::kFarbeRow + 2, keller = L::kExtrasRow + 1;
  run_cases(
      {
          {"a click on an item takes that item",
           kToFarbe + click("left", blau, L::kListCol + 2) + "key Esc\nkey Esc\n",
           answers("Meier", "5", "4", "000", "N", "ESC")},
          {"the right button on an item takes it too",
           kToFarbe + click("right", blau, L::kListCol + 5) + "key Esc\nkey Esc\n",
           answers("Meier", "5", "4", "000", "N", "ESC")},
          {"a click on a locked item is ignored",
           kToFarbe + click("left", gelb, L::kListCol + 2) + "key Enter\nkey Esc\nkey Esc\n",
           answers("Meier", "5", "1", "000", "N", "ESC")},
          {"a click in the multiple choice marks the item",
           kToFarbe + "key Enter\n" + click("left", keller, L::kListCol + 2) + "key Esc\nkey Esc\n",
           answers("Meier", "5", "1", "010", "N", "ESC")},
          {"the right button off the items accepts the text typed",
           "type Huber\n" + click("right", 21, 50) + "key Esc\n",
           answers("Huber", "0", "1", "000", "N", "ESC")},
          {"a left click elsewhere leaves the field and drops its edit",
           "type Huber\n" + click("left", 21, 50) + "key Esc\n",
           answers("", "0", "1", "000", "N", "ESC")},
          // From the yes/no question a click on NAME goes back there (and the person looks
          // at the field before typing); the right button then accepts the question as it
          // stands.
          {"a click on another field goes there",
           kToFarbe + click("left", blau, L::kListCol + 2) + "key Esc\n" +
               click("left", L::kNameRow, L::kNameCol + 2) +
               "wait 0.2\ntype Huber\nkey Enter\nkey Enter\nkey Enter\nkey Esc\n" +
               click("right", L::kJaNeinRow, 15) + "key PgDn\n",
           answers("Huber", "5", "4", "000", "N", "0")},
      },
      "MAUS");
}

TEST(FeldtestTest, KeyLineClicksByColumn) {
  const std::string name_then = "type Meier\nkey Enter\n";
  auto key_line = [](int col) { return "click left " + at(25, col) + "\n"; };
  run_cases(
      {
          {"ESC key", key_line(15), answers("", "0", "1", "000", "N", "ESC")},
          {"ESC key, its last column", key_line(20), answers("", "0", "1", "000", "N", "ESC")},
          {"help key: no help here, the edit goes on",
           "type Meier\n" + key_line(5) + "key Enter\nkey Esc\n",
           answers("Meier", "0", "1", "000", "N", "ESC")},
          {"PgUp key goes back a field",
           name_then + key_line(73) + "type Huber\nkey Enter\nkey Esc\n",
           answers("Huber", "0", "1", "000", "N", "ESC")},
          // The click ends the field with PgDn and passes the continue key too.
          {"continue key from a number field", name_then + key_line(78),
           answers("Meier", "0", "1", "000", "N", "0")},
          {"continue key from the choice list", kToFarbe + key_line(80),
           answers("Meier", "5", "1", "000", "N", "0")},
          {"continue key from the multiple choice", kToFarbe + "key Enter\n" + key_line(76),
           answers("Meier", "5", "1", "000", "N", "0")},
          // Typed, PgDn stops at the continue key, which needs a key of its own.
          {"PgDn typed waits at the continue key", name_then + "key PgDn\nkey PgDn\n",
           answers("Meier", "0", "1", "000", "N", "0")},
      },
      "MAUS");
}

TEST(FeldtestTest, TheTitleKeyOpensTheProgramInformation) {
  const FeldtestRun run = run_feldtest("click left " + at(25, 40) +
                                       "\nexpect \"Programminformation\"\n"
                                       "snap info\nkey Enter\nkey Esc\n");
  EXPECT_EQ(run.stopped, "");
  EXPECT_NE(run.answers.find("ENDE=ESC"), std::string::npos) << run.answers;
  EXPECT_EQ(run.screen.find("Programminformation"), std::string::npos) << "the window is gone";
}

// The pen goes down on cell (from_row, from_col), stays there for seconds, moves to
// (to_row, to_col) and comes up there; the key line's ESC key then ends the dialog.
std::string pen_drag(int from_row, int from_col, int to_row, int to_col, const char* seconds) {
  return pen(from_row, from_col, 0) + pen(from_row, from_col, 1) + "wait " + seconds + "\n" +
         pen(to_row, to_col, 1) + pen(to_row, to_col, 0) + "wait 0.2\n" + pen(25, 15, 1) +
         pen(25, 15, 0);
}

TEST(FeldtestTest, HoldingPicksUpAndReleasingDropsOnAFieldOfTheSameKind) {
  const std::string in_menge = "type Meier\nkey Enter\ntype 2\nkey Enter\nkey PgUp\n";
  const std::string in_name = in_menge + "key PgUp\n";
  std::vector<ScriptCase> cases = {
      {"a number held and dropped on a number field",
       in_menge + pen_drag(L::kMengeRow, 14, L::kFarbeRow, 13, "0.5"),
       answers("Meier", "2", "2", "000", "N", "ESC")},
      {"a press shorter than the hold is a click: nothing is picked up",
       in_menge + pen(L::kMengeRow, 14, 0) + pen(L::kMengeRow, 14, 1) + "wait 0.2\n" +
           pen(L::kMengeRow, 14, 0) + pen(L::kFarbeRow, 13, 1) + "wait 0.2\n" +
           pen(L::kFarbeRow, 13, 0) + "wait 0.2\n" + pen(25, 15, 1) + pen(25, 15, 0),
       answers("Meier", "2", "1", "000", "N", "ESC")},
      {"a text dropped on a number field leaves it unchanged",
       in_name + pen_drag(L::kNameRow, 14, L::kMengeRow, 15, "0.5"),
       answers("Meier", "2", "1", "000", "N", "ESC")},
      {"a value released on the key line is dropped nowhere",
       in_menge + pen_drag(L::kMengeRow, 14, 25, 65, "0.5"),
       answers("Meier", "2", "1", "000", "N", "ESC")},
  };
  // The pen stays down on an item after the choice took it: the next field must not take
  // the same press as a click of its own.
  const std::string in_farbe = "type Meier\nkey Enter\ntype 2\nkey Enter\n";
  cases.push_back({"a press taken on an item is not taken again by the next field",
                   in_farbe + pen(L::kFarbeRow + 3, L::kListCol + 2, 1) + "wait 0.1\n" +
                       pen(L::kFarbeRow + 3, L::kListCol + 2, 0) + "key Enter\nkey Esc\n",
                   answers("Meier", "2", "4", "000", "N", "ESC")});
  for (const char* device : {"TABLETT3", "TABLETT1"}) {
    SCOPED_TRACE(device);
    run_cases(cases, device);
  }
}

}  // namespace
}  // namespace screenui::testing
