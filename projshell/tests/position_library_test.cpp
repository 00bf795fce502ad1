// The position library: the directory search under its rules, the free count, the single and
// the multiple choice from the library list, the new position and the resume with the files before and after.
#include <gtest/gtest.h>

#include "devices/mouse.h"
#include "projshell/file_io.h"
#include "projshell/position_library.h"
#include "projshell/records.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "projshell/tests/shell_fixture.h"
#include "tests/support/idle_steps.h"

namespace projshell::testing {
namespace {

FixtureProject mixed_project() {
  FixtureProject p;
  p.positions = {{1, "WAND 1", "F.078", false},
                 {2, "DECKE 2", "F.082", false},
                 {3, "TEXT 3", "F.159", false},
                 {5, "DACH 5", "F.078", true},
                 {27, "KELLER 27", "F.078", false}};
  return p;
}

FixtureProject full_project(int taken) {
  FixtureProject p;
  p.directory_records = 1;
  for (int i = 1; i <= taken; ++i) p.positions.push_back({i, "POS " + std::to_string(i), "F.078"});
  return p;
}

class LibraryTest : public ShellTest {
 public:
  explicit LibraryTest(const FixtureProject& p = mixed_project()) : ShellTest(p) {
    ctx.common.ProgramId = "F.078";
    ctx.common.PartnerProgramId = "F.078";
  }
};

TEST_F(LibraryTest, SearchFollowsItsRule) {
  struct Case {
    const char* name;
    SearchRule rule;
    bool free_only;
    int16_t found, first_free, free_record, free_slot;
    bool text_position;
  } cases[] = {
      {"WAND 1", SearchRule::OwnProgram, false, 1, 0, 0, 0, false},
      // Another program's position: not the own program's, but any program's.
      {"DECKE 2", SearchRule::OwnProgram, false, 0, 4, 1, 4, false},
      {"DECKE 2", SearchRule::AllPrograms, false, 2, 0, 0, 0, false},
      // A text position only sets the flag where text positions are left out.
      {"TEXT 3", SearchRule::AllButTextPositions, false, 0, 4, 1, 4, true},
      {"TEXT 3", SearchRule::AllPrograms, false, 3, 0, 0, 0, false},
      // In the second record; the first free entry is met on the way.
      {"KELLER 27", SearchRule::OwnProgram, false, 27, 4, 1, 4, false},
      {"NEU", SearchRule::AllPrograms, false, 0, 4, 1, 4, false},
      {"WAND 1", SearchRule::AllPrograms, true, 0, 4, 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchResult r = search_directory(ctx, c.name, c.rule, c.free_only, 2);
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.first_free, c.first_free);
    EXPECT_EQ(r.free_record, c.free_record);
    EXPECT_EQ(r.free_slot, c.free_slot);
    EXPECT_EQ(r.text_position, c.text_position);
    if (c.found == 27) {
      EXPECT_EQ(r.found_record, 2);
      EXPECT_EQ(r.found_slot, 7);
      EXPECT_EQ(r.entry, directory_entry("KELLER 27", "F.078"));
    }
  }
  EXPECT_FALSE(any_file_open());
  EXPECT_EQ(count_free_entries(ctx, 2), 35);
}

class FullLibraryTest : public LibraryTest {
 public:
  FullLibraryTest() : LibraryTest(full_project(20)) {}
};

TEST_F(FullLibraryTest, FullLastFreeAndShortDirectory) {
  EXPECT_EQ(search_directory(ctx, "NEU", SearchRule::AllPrograms, false, 1).found, 999);
  EXPECT_EQ(search_directory(ctx, "NEU", SearchRule::AllPrograms, true, 1).found, 999);
  EXPECT_EQ(search_directory(ctx, "POS 20", SearchRule::AllPrograms, false, 1).found, 20);
  EXPECT_EQ(count_free_entries(ctx, 1), 0);

  // The last entry as the first free one: its number, and no "full".
  std::string positn = project_file("POSITN");
  positn.replace(19 * 30, 30, directory_entry("", "xxxxx"));
  put_project_file("POSITN", positn);
  const SearchResult last = search_directory(ctx, "NEU", SearchRule::AllPrograms, false, 1);
  EXPECT_EQ(last.found, 0);
  EXPECT_EQ(last.first_free, 20);

  // STEUERN promises two records, the file holds one: the search ends at the end of the file
  // (not found, not full), the free count counts no record twice.
  positn.replace(19 * 30, 30, directory_entry("POS 20", "F.078"));
  put_project_file("POSITN", positn);
  const SearchResult short_dir = search_directory(ctx, "NEU", SearchRule::AllPrograms, false, 2);
  EXPECT_EQ(short_dir.found, 0);
  EXPECT_TRUE(short_dir.short_directory);
  EXPECT_EQ(short_dir.free_record, 0);
  positn.replace(0, 30, directory_entry("", "xxxxx"));
  put_project_file("POSITN", positn);
  EXPECT_EQ(count_free_entries(ctx, 5), 1);
}

TEST(LibraryPatterns, Wildcards) {
  EXPECT_TRUE(has_wildcard("*"));
  EXPECT_TRUE(has_wildcard("WA?D"));
  EXPECT_FALSE(has_wildcard("WAND*"));
}

TEST_F(LibraryTest, SingleChoiceTakesTheLineOfTheListKind) {
  Shell shell;
  ctx.install_shell(&shell);
  struct Case {
    ListKind kind;
    const char* pattern;
    Keys keys;
    const char* chosen;
  } cases[] = {
      {ListKind::OwnPrograms, "*", {kDown, kEnter}, "WAND 1"},
      {ListKind::OwnPrograms, "*", {kDown, kDown, kDown, kEnter}, "KELLER 27"},  // no DECKE 2
      {ListKind::AllButText, "*", {kDown, kDown, kDown, kEnter}, "DACH 5"},   // no TEXT 3
      {ListKind::All, "D*", {kDown, kDown, kDown, kEnter}, "TEXT 3"},  // every name, TEXT 3 too
      {ListKind::All, "*", {kEnter}, ""},  // no line chosen: the pattern is no name
      {ListKind::All, "*", {kDown, kEsc}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    pending = c.keys;
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    const std::string chosen = choose_position(ctx, shell.lists, c.kind, c.pattern, 20);
    EXPECT_EQ(chosen, c.chosen[0] ? fitted(c.chosen, 16) : std::string());
    EXPECT_EQ(ctx.common.request.SCROLL, 0);
    EXPECT_EQ(ctx.common.request.ListMode, 0);
    EXPECT_FALSE(any_file_open());
  }
  EXPECT_TRUE(shown("Positions-Auswahl"));
}

TEST_F(LibraryTest, ClickOnTheContinueKeyLeavesTheListWithoutAReplay) {
  // The continue key (column 77 of the key line) clicked while the list is open ends the
  // choice with PgDn; the dialog's next field must not take that click again.
  Shell shell;
  ctx.install_shell(&shell);
  use_mouse();
  int step = 0;
  machine.set_idle_handler([this, &step] {
    machine.clock().advance_ticks(1);
    switch (step++) {
      case 0: machine.mouse().move_to(76 * 8 + 4, 24 * 14 + 7); break;
      case 1: machine.mouse().set_buttons(platform::io::Mouse::kLeft); break;
      case 2: machine.mouse().set_buttons(0); break;
      case 3: break;
      default: machine.set_input_ended(true);
    }
  });
  machine.set_input_ended(false);
  ctx.common.MK = 2;
  const std::string chosen = choose_position(ctx, shell.lists, ListKind::All, "*", 20);
  EXPECT_EQ(chosen, std::string());
  EXPECT_EQ(ctx.common.ExitKeyClass, screenui::ExitKeyClass::PgDn);
  EXPECT_EQ(ctx.field_engine.ContinueState, 0);
}

FixtureProject numbered_project(int count) {
  FixtureProject p;
  p.directory_records = 3;
  for (int n = 1; n <= count; ++n) p.positions.push_back({n, "P" + std::to_string(n), "F.078"});
  return p;
}

class MultipleChoiceTest : public LibraryTest {
 public:
  MultipleChoiceTest() : LibraryTest(numbered_project(40)) { ctx.install_shell(&shell); }
  std::vector<int> choose(const Keys& keys) {
    pending = keys;
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    std::vector<int> numbers;
    for (const LibraryEntry& e : choose_positions(ctx, shell.lists, 3, ListKind::All, "*", 20))
      numbers.push_back(e.number);
    return numbers;
  }
  Shell shell;
};

TEST_F(MultipleChoiceTest, MarksSurviveScrollingAndComeBackInPositionOrder) {
  // Enter marks the line and moves on; the window scrolls past P15.
  Keys keys{kEnter};                                   // P1
  for (int i = 0; i < 18; ++i) keys.push_back(kDown);  // to P20
  keys = keys + Keys{kEnter, kEnter, kEsc};            // P20, P21
  EXPECT_EQ(choose(keys), (std::vector<int>{1, 20, 21}));
  EXPECT_EQ(ctx.common.request.ListMarks, std::string(ctx.common.request.ListMarks.size(), '\0'))
      << "the set is clear after the choice";
  // A mark set twice is taken off; nothing marked gives no position.
  EXPECT_EQ(choose(Keys{kEnter, kUp, kEnter, kEsc}), std::vector<int>{});
  EXPECT_FALSE(any_file_open());
}

// A shell whose resume can be called on its own.
class OpenShell : public Shell {
 public:
  using Shell::resume;
};

class NewPositionTest : public LibraryTest {
 public:
  NewPositionTest() {
    ctx.install_shell(&shell);
    ctx.common.ProgramTitle = "1MENUTEST";
    ctx.common.VersionText = "1.00a";
    ctx.common.shell.LastPositionLines[3] = "PROJEKT ALT";
    shell.statics.LastPositionCount = 5;
  }
  OpenShell shell;
};

const Keys kNewPosition = typed("1");

TEST_F(NewPositionTest, NewNameTakesTheFirstFreeEntry) {
  const std::string positn = project_file("POSITN");
  auto code = run(14, kNewPosition + typed("WAND 9") + Keys{kEnter, kEnter, kEnter, kEnter});
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 4);
  EXPECT_TRUE(shown("NEUE POSITION"));
  EXPECT_TRUE(shown(" Anzahl der freien Positionen  35"));
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 4);
  EXPECT_EQ(ctx.common.shell.PlanRecordNumber, 4);
  EXPECT_EQ(shell.statics.DirRecord, 1);
  EXPECT_EQ(shell.statics.DirSlot, 4);
  EXPECT_EQ(ctx.common.shell.PositionNameCopy, "WAND 9          ");
  EXPECT_EQ(ctx.common.shell.DataFileName, "DAT0004.001");
  EXPECT_EQ(ctx.common.shell.ProjectText, "PROJEKT ALT");
  // Nothing is written until code 3.
  EXPECT_EQ(project_file("POSITN"), positn);
  snapshot("new_position");

  // Code 3 then writes the entry into the free slot.
  float init = 3;
  run(init);
  EXPECT_EQ(project_file("POSITN").substr(3 * 30, 30), directory_entry("WAND 9", "F.078"));
}

TEST_F(NewPositionTest, TakenNamesAndPatternsAreAskedAgain) {
  // Another program's position of the name is there too; "*" is refused without a message.
  auto code = run(14, kNewPosition + typed("DECKE 2") + Keys{kEnter} + typed("*") +
                          Keys{kEnter} + typed("NEU") + Keys{kEnter, kEnter, kEnter, kEnter});
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 4);
  EXPECT_TRUE(shown("Position schon vorhanden"));
  EXPECT_EQ(ctx.common.shell.PositionNameCopy, "NEU             ");
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 4);
}

class FullNewPositionTest : public NewPositionTest {
 public:
  FullNewPositionTest() {
    build_fixture_project(dir.path(), full_project(20));
  }
};

TEST_F(FullNewPositionTest, FullLibraryGoesBackToTheMenu) {
  EXPECT_FALSE(run(14, kNewPosition + typed("NEU") + Keys{kEnter, kEnter, kEsc}).has_value());
  EXPECT_TRUE(shown("DIE BIBLIOTHEK IST VOLL !"));
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 0);
}

TEST_F(NewPositionTest, ResumeBacksTheDataFileUpThroughTheInterpreter) {
  std::vector<std::string> log;
  machine.set_command_log([&](std::string_view l) { log.emplace_back(l); });
  put_project_file("DAT0005.001", "DATEN 5\r\n");
  ctx.common.shell.PositionFileName = "DAT0005.001";
  ctx.common.CurrentPlanRecord = 5;
  ctx.common.MenuChoice = 2;
  ASSERT_TRUE(shell.resume(ctx).has_value());
  EXPECT_EQ(project_file("DAT0005.$!$"), "DATEN 5\r\n");
  const std::string d = "C:\\KORVINE\\1\\D1\\DAT0005.001", b = "C:\\KORVINE\\1\\D1\\DAT0005.$!$";
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "if exist " + d + " COPY " + d + " " + b + " >NUL");
  EXPECT_EQ(file("KORVINE/LOEINFO"), crlf({" 5 ", " 2 ", " 0 ", d, b}));

  // Right after a save-as-new nothing is backed up.
  put_project_file("DAT0005.001", "DATEN NEU\r\n");
  shell.statics.SaveAsNew = 1;
  ASSERT_TRUE(shell.resume(ctx).has_value());
  EXPECT_EQ(project_file("DAT0005.$!$"), "DATEN 5\r\n");
}

}  // namespace
}  // namespace projshell::testing

namespace projshell::testing {
namespace {

TEST_F(NewPositionTest, ProjectDirectoryWithCommandCharactersIsRefusedAtStart) {
  for (const char* bad : {"C:\\K|1\\", "C:\\K>1\\", "C:\\K&1\\", "C:\\K\"1\\"}) {
    SCOPED_TRACE(bad);
    ctx.common.ProjectDir = bad;
    EXPECT_FALSE(run(13, {kEnter}).has_value());
    EXPECT_TRUE(shown("Projektverzeichnis nicht verwendbar"));
    EXPECT_NE(file("KORVINE/CHAIN.BAT").find("START"), std::string::npos);
  }
}

}  // namespace
}  // namespace projshell::testing

namespace projshell::testing {
namespace {

class ModificationTest : public NewPositionTest {
 public:
  ModificationTest() {
    auto& l = ctx.common.shell.LastPositionLines;
    l[2] = "DACH 5";
    l[5] = "F.078";
    put_project_file("DAT0005.001", "DATEN 5\r\n");
  }
  // The first call: the proposal DACH 5 taken; return code 5 with arg 1 and file 3 open.
  void choose() {
    auto code = run(14, typed("3") + Keys{kEnter});
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 5);
    EXPECT_EQ(last_arg, 1);
    EXPECT_TRUE(ctx.files.is_open(3));
    EXPECT_EQ(ctx.common.CurrentPlanRecord, 5);
    ctx.files.close(3);
    ctx.common.ExitKeyClass = screenui::ExitKeyClass::None;
  }
};

TEST_F(ModificationTest, SamePositionIsBackedUpAndConfirmed) {
  choose();
  EXPECT_TRUE(shown("MODIFIKATION"));
  auto code = run(14, Keys{kEnter, kEnter, kEnter, kEnter}, 1);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 3);
  EXPECT_TRUE(shown("Abspeicherung als neue Position:"));
  EXPECT_EQ(shell.statics.SaveAsNew, 0);
  EXPECT_EQ(project_file("DAT0005.$!$"), "DATEN 5\r\n");
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 5);
  snapshot("modification");
}

TEST_F(ModificationTest, SaveAsNewTakesAFreeEntryAndATakenNameEndsAtOnce) {
  const std::string positn = project_file("POSITN");
  choose();
  // Yes to the new storage, a taken name (another program's), then a free one: return code 3
  // without the project fields of the new name.
  auto code = run(14,
                  Keys{kEnter, kEnter} + typed("J") + Keys{kEnter} + typed("DECKE 2") +
                      Keys{kEnter} + typed("DACH NEU") + Keys{kEnter},
                  1);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 3);
  EXPECT_TRUE(shown("NEUABSPEICHERUNG VON:"));
  EXPECT_TRUE(shown("Position schon vorhanden"));
  EXPECT_EQ(shell.statics.SaveAsNew, 1);
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 4);
  EXPECT_EQ(shell.statics.DirRecord, 1);
  EXPECT_EQ(shell.statics.DirSlot, 4);
  EXPECT_EQ(ctx.common.shell.PositionNameCopy, "DACH NEU        ");
  EXPECT_FALSE(dir.exists("KORVINE/1/D1/DAT0005.$!$")) << "no backup of a position stored anew";
  EXPECT_EQ(project_file("POSITN"), positn);
}

TEST_F(ModificationTest, DialogIsDrawnBeforeItsNameIsAsked) {
  // The draw pass shows the project lines of the last position and the save question before
  // the name is asked; after "no" to a new storage the dialog is drawn again from the name.
  ctx.common.shell.LastPositionLines[4] = "ACHSE ALT";
  choose();
  // The first wait of the dialog (its label "Position" in column 5).
  const std::vector<std::string>* first = nullptr;
  for (const auto& screen : screens)
    for (const std::string& row : screen)
      if (!first && row.find("Position ") == 4) first = &screen;
  ASSERT_NE(first, nullptr);
  auto on = [&](const std::string& needle) {
    for (const std::string& row : *first)
      if (row.find(needle) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(on("PROJEKT ALT"));
  EXPECT_TRUE(on("ACHSE ALT"));
  EXPECT_TRUE(on("Abspeicherung als neue Position:"));
  // Yes, Up from the new name back to the question, no: the dialog from the name again, drawn
  // with the position's own texts; the name taken (Enter) reads the position once more.
  auto code = run(14, Keys{kEnter, kEnter} + typed("J") + Keys{kEnter, kUp} + typed("N") +
                          Keys{kEnter, kEnter}, 1);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 5);
  EXPECT_EQ(last_arg, 1);
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 5);
  EXPECT_EQ(shell.statics.SaveAsNew, 0);
  ctx.files.close(3);
  // Then the project lines, the question and the continue key.
  ctx.common.ExitKeyClass = screenui::ExitKeyClass::None;
  code = run(14, Keys{kEnter, kEnter, kEnter, kEnter}, 1);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 3);
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 5);
  EXPECT_EQ(project_file("DAT0005.$!$"), "DATEN 5\r\n");
}

// The mouse as a person uses it.
class ModificationPointerTest : public ModificationTest, public testsupport::IdleSteps {
 public:
  ModificationPointerTest() : IdleSteps(machine) { use_mouse(); }
};

TEST_F(ModificationPointerTest, PositionChosenWithThePointer) {
  // The own positions listed: WAND 1, DACH 5, KELLER 27 on rows 9 to 11. A click beside the
  // list brings back the position chosen before, drawn in the name field and asked again; a
  // click on a line takes it at once.
  ctx.common.shell.PositionName = "DACH 5";
  key(typed("3")[0]);
  type("*");
  click(20, 20);
  bool back = false;
  steps.push_back([this, &back] {
    for (const std::string& row : text()) back = back || row.find("DACH 5") != std::string::npos;
    snapshot("modification_pointer");
  });
  key(kEnter);
  auto code = run(14);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 5);
  EXPECT_TRUE(back);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 5);
  ctx.files.close(3);

  key(typed("3")[0]);
  type("*");
  click(74, 11);
  code = run(14);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 5);
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 27);
  ctx.files.close(3);
}

TEST_F(ModificationTest, PatternChoosesFromTheOwnPositions) {
  // "*" opens the library list of the program's own positions (WAND 1, DACH 5, KELLER 27).
  auto code = run(14, typed("3") + typed("*") + Keys{kEnter} + Keys{kDown, kDown, kEnter});
  snapshot("modification_chosen");
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 5);
  EXPECT_EQ(last_arg, 1);
  EXPECT_TRUE(shown("Positions-Auswahl"));
  EXPECT_FALSE(shown("DECKE 2"));
  EXPECT_EQ(ctx.common.CurrentPlanRecord, 5);
  ctx.files.close(3);
}

TEST_F(ModificationTest, AnotherProgramsPositionIsNotFound) {
  ctx.common.shell.LastPositionLines[2] = "DECKE 2";
  EXPECT_FALSE(run(14, typed("3") + Keys{kEnter, kEsc, kEsc}).has_value());
  EXPECT_TRUE(shown("Position nicht vorhanden"));
}

TEST_F(ModificationTest, ResumeAfterAModificationWritesTheEntryInItsOwnSlot) {
  choose();
  ASSERT_EQ(run(14, Keys{kEnter, kEnter, kEnter, kEnter}, 1).value_or(0), 3);
  // Resume: code 3 with MenuChoice 2 writes the entry where the position stands (record 1,
  // slot 5), not at the first free slot.
  ctx.common.MenuChoice = 2;
  const std::string before = project_file("POSITN");
  run(3);
  const std::string after = project_file("POSITN");
  EXPECT_EQ(after.substr(3 * 30, 30), before.substr(3 * 30, 30));
  EXPECT_EQ(after.substr(4 * 30, 30), directory_entry("DACH 5", "F.078"));
}

}  // namespace
}  // namespace projshell::testing

namespace projshell::testing {
namespace {

TEST_F(ModificationTest, EditedProjectLinesReachThePlanAfterTheValuesAreTakenBack) {
  // Programs 078 and 082 take their values back from COMMON.T60 in code 3: the project lines
  // edited in the re-entry must be the ones written there.
  choose();
  ASSERT_EQ(run(14,
                typed("HALLE SUED") + Keys{kEnter} + typed("ACHSE 4") +
                    Keys{kEnter, kEnter, kEnter},
                1)
                .value_or(0),
            3);
  ctx.common.shell.ProjectText.clear();
  ctx.common.shell.ProjectText2.clear();
  ctx.common.MenuChoice = 2;
  run(3);
  EXPECT_EQ(ctx.common.shell.ProjectText, "HALLE SUED");
  EXPECT_EQ(ctx.common.shell.ProjectText2, "ACHSE 4");
  const std::string plan = project_file("PLANN");
  EXPECT_NE(plan.find(fitted("HALLE SUED", 50) + fitted("ACHSE 4", 50)), std::string::npos);
}

}  // namespace
}  // namespace projshell::testing
