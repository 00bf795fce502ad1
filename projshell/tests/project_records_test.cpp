// The project's record files against the fixture project's bytes: VERSV, PLANN, POSITN,
// STEUERN, PRONAME and the companion file of program 068.
#include <gtest/gtest.h>

#include "projshell/file_io.h"
#include "projshell/records.h"
#include "projshell/state_files.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

FixtureProject two_positions() {
  FixtureProject p;
  // Position 1 falls in the first directory record and position 22 in the second, at 20 entries a
  // record, so the tests reach both.
  p.positions = {{1, "WAND 1", "F.078", false}, {22, "DECKE 22", "F.082", true}};
  return p;
}

class ProjectRecordsTest : public ShellTest {
 public:
  ProjectRecordsTest() : ShellTest(two_positions()) {}
};

TEST_F(ProjectRecordsTest, VersionRecordsOfTheProgramAndItsPartner) {
  struct Case {
    const char* own;
    const char* partner;
    // In these cases the record is the program number less 64: 78 gives 14 and 82 gives 18. A
    // partner equal to the program itself, whatever its case, or an empty one adds no record.
    std::vector<int> records;  // records holding the version, the others stay zero
  } cases[] = {{"F.078", "F.082", {14, 18}}, {"F.078", "f.078", {14}}, {"F.078", "", {14}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + " " + c.partner);
    // The file must be gone before each case, or record 18 of the first case would still lengthen
    // the file in the next ones.
    std::filesystem::remove(dir.path() / "KORVINE/VERSV");
    ctx.common.ProgramId = c.own;
    ctx.common.PartnerProgramId = c.partner;
    ctx.common.VersionText = "4.10abc";
    write_version_record(ctx);
    const std::string bytes = file("KORVINE/VERSV");
    ASSERT_EQ(bytes.size(), size_t(15 * c.records.back()));
    // Record r starts at byte 15 * (r - 1), so record 14 starts at 195. The version is cut to five
    // characters, "4.10a", and the rest of the 15 bytes is blank.
    for (int r : c.records) EXPECT_EQ(bytes.substr(size_t(15 * (r - 1)), 15), "4.10a          ");
    EXPECT_EQ(bytes.substr(0, 15), std::string(15, '\0'));
  }
  // The mask library's form carries a date; the reader gives both fields.
  put("KORVINE/VERSV", "3.20 07.03.1995");
  std::string version, date;
  read_version_record(ctx, 1, version, date);
  EXPECT_EQ(version + "|" + date, "3.20 |07.03.1995");
  read_version_record(ctx, 2, version, date);
  EXPECT_EQ(version + date, "");
}

TEST_F(ProjectRecordsTest, PlanRecordsUpdateOnlyTheFieldsGiven) {
  PlanTable t;
  read_plan_record(ctx, 22, t);
  EXPECT_EQ(t[1], "10100000000000000000");
  EXPECT_EQ(t[6], "DECKE 22        ");
  EXPECT_EQ(t[7], "F.082");

  // set_plan_number on a field 2 beginning 3, 1, 0.
  std::string record = plan_record("10000000000000000000", "WAND 1", "F.078");
  // Field 2 starts after the 20 characters of field 1 and holds numbers five characters wide, so
  // these 15 bytes are its first three.
  record.replace(20, 15, "    3    1    0");
  put_project_file("PLANN", record);
  set_plan_number(ctx, 1, 7);
  std::string expected = record;
  expected.replace(20, 15, "    7    1    0");
  EXPECT_EQ(project_file("PLANN"), expected);
  set_plan_number(ctx, 1, -12);
  EXPECT_EQ(project_file("PLANN").substr(20, 10), "  -12    1");

  // The entries not set here stay empty, and an empty entry means that the record keeps what it
  // has in that field.
  PlanTable u;
  u[1] = "11100000000000000000";
  u[6] = "NEUER NAME";
  update_plan_record(ctx, 1, u);
  expected = project_file("PLANN");
  EXPECT_EQ(expected.substr(0, 20), "11100000000000000000");
  // The name follows field 1 (20 bytes), 15 numbers of 5 (75), 15 numbers of 10 (150) and 100
  // bytes of project text, so it starts at byte 345.
  EXPECT_EQ(expected.substr(20 + 75 + 150 + 100, 16), "NEUER NAME      ");
  EXPECT_EQ(expected.substr(20, 10), "  -12    1");  // untouched
  EXPECT_EQ(expected.size(), 400u);
}

TEST_F(ProjectRecordsTest, PositionDirectoryRecords) {
  open_position_file(ctx);
  EntryTable names, programs, rests;
  int16_t end = 0;
  // A directory record is 20 entries of 30 bytes: name 16, program 5, rest 9. Position 22 is entry
  // 2 of record 2, and a free entry has the program "xxxxx".
  unpack_position_record(ctx, 2, names, programs, rests, end);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(names[2], "DECKE 22        ");  // position 22
  EXPECT_EQ(programs[2], "F.082");
  EXPECT_EQ(programs[1], "xxxxx");
  EXPECT_EQ(rests[20], std::string(9, ' '));
  write_position_entry(ctx, 2, 3, directory_entry("STUETZE", "F.078"));
  // The file has two records, so record 3 sets end and leaves the tables with their old contents;
  // a caller has to look at end before using them.
  unpack_position_record(ctx, 3, names, programs, rests, end);
  EXPECT_EQ(end, 1);                        // past the end
  EXPECT_EQ(names[2], "DECKE 22        ");  // tables unchanged
  ctx.files.close(1);
  // Entry 3 of record 2 lies at 600 + 2 * 30 = 660, which is position 23. The file is closed first
  // so that the written bytes are on the disk.
  EXPECT_EQ(project_file("POSITN").substr(600 + 60, 30), directory_entry("STUETZE", "F.078"));
  EXPECT_EQ(project_file("POSITN").size(), 1200u);

  // A directory of 7 bytes has no complete record.
  put_project_file("POSITN", "1234567");
  open_position_file(ctx);
  unpack_position_record(ctx, 1, names, programs, rests, end);
  EXPECT_EQ(end, 1);
  ctx.files.close(1);
}

TEST_F(ProjectRecordsTest, ControlFileInBothForms) {
  int16_t blocks = 0, first = 0;
  read_control_file(ctx, blocks, first);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(blocks, 40);
  write_control_file(ctx, 3, 1);
  EXPECT_EQ(project_file("STEUERN"), crlf({"3    ", "0    ", "0    ", "0    ", "1    "}));
  put_project_file("STEUERN", crlf({" 4 "}));  // a number line
  read_control_file(ctx, blocks, first);
  // The 4 in the first line comes back as 80, 20 for each unit. The file has just this one line,
  // and the reader accepts it without the four that write_control_file adds.
  EXPECT_EQ(blocks, 80);
  put_project_file("STEUERN", "");
  EXPECT_THROW(read_control_file(ctx, blocks, first), FileError);
}

TEST_F(ProjectRecordsTest, ProgramNamesWrittenAndRead) {
  write_program_name(ctx, 3, "A", "B", "DRITTES PROGRAMM", "D");
  std::string a, b, title, d;
  read_program_name(ctx, 3, a, b, title, d);
  EXPECT_EQ(a + "|" + b + "|" + title + "|" + d,
            "A           |B           |DRITTES PROGRAMM              |D   ");
  read_program_name(ctx, 14, a, b, title, d);  // the fixture's program 078
  EXPECT_EQ(title, "TESTPROGRAMM MENUE            ");
  ctx.common.shell.WorkList[11] = "F.078";
  save_work_list(ctx);
  program_title_of_work_list(ctx, title);
  EXPECT_EQ(title, "TESTPROGRAMM MENUE            ");
}

TEST_F(ProjectRecordsTest, CompanionFileChoosesTheNextProgramOf068) {
  struct Case {
    const char* what;
    const char* plan_id;
    const char* own_id;
    int16_t menu, output, count;
    const char* line19;     // WorkList 19 afterwards
    const char* companion;  // first line of the companion afterwards
  } cases[] = {
      {"screen, one position", "F.068", "F.068", 6, 1, 1, "DGPL7", "DGPL7"},
      {"printer rewrites the file", "F.068", "F.068", 6, 0, 1, "DGPL1", "DGPL1"},
      {"compute only", "F.068", "F.068", 6, 2, 1, "DGPL1", "DGPL7"},
      {"several positions", "F.068", "F.068", 6, 1, 3, "DGPL1", "DGPL7"},
      {"menu choice 5", "F.068", "F.068", 5, 1, 1, "OLD", "DGPL7"},
      {"another program", "F.068", "F.078", 6, 1, 1, "OLD", "DGPL7"},
  };
  // DGPL7 is taken over only with menu choice 6, output 1 and a single position. Output 0 also
  // rewrites the companion file, so it is put back before each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_project_file("DAT0001.090", crlf({"DGPL7"}));
    auto& w = ctx.common.shell.WorkList;
    w[17] = "DAT0001.";
    w[18] = kFixtureProjectDir;
    w[19] = "OLD";
    ctx.common.ProgramId = c.own_id;
    ctx.common.MenuChoice = c.menu;
    ctx.common.OutputMode = c.output;
    ctx.common.shell.HandOverCount = c.count;
    PlanTable t;
    t[7] = c.plan_id;
    select_dgpl_name(ctx, t);
    EXPECT_EQ(w[19], c.line19);
    EXPECT_EQ(project_file("DAT0001.090"), crlf({c.companion}));
  }
}

}  // namespace
}  // namespace projshell::testing
