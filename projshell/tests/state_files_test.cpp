// The shell's state files written and read back against their bytes: ARBI, LPOSN, LOEINFO and
// COMMON.T60.
#include "projshell/state_files.h"

#include <gtest/gtest.h>

#include "projshell/file_io.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

class StateFilesTest : public ShellTest {};

// Entry 12 shrinks from twelve characters to five, so the expected ARBI is seven bytes shorter: a
// line is saved at its own length, neither padded nor cut.
TEST_F(StateFilesTest, WorkListRoundTripAndAShortFileChangesNothing) {
  load_work_list(ctx);
  EXPECT_EQ(ctx.common.shell.WorkList[1], "ARBI LINE 1");
  EXPECT_EQ(ctx.common.shell.WorkList[20], "ARBI LINE 20");
  ctx.common.shell.WorkList[12] = "    1";
  save_work_list(ctx);
  std::string expected = work_list_bytes();
  expected.replace(expected.find("ARBI LINE 12"), 12, "    1");
  EXPECT_EQ(file("KORVINE/ARBI"), expected);

  // An ARBI of three lines: error 62 naming the file, and the work list stays as it was.
  put("KORVINE/ARBI", crlf({"A", "B", "C"}));
  try {
    load_work_list(ctx);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), 62);
    EXPECT_EQ(e.path(), "ARBI");
  }
  // Entry 1 would now be "A" if lines were stored as they were read, so the load must have all its
  // lines before it touches the work list.
  EXPECT_EQ(ctx.common.shell.WorkList[1], "ARBI LINE 1");
  EXPECT_FALSE(any_file_open());
}

TEST_F(StateFilesTest, LastPositionFileInBothForms) {
  int16_t count = 0;
  // Missing: created as five lines of one blank, five empty entries.
  ctx.common.shell.LastPositionLines[2] = "old";
  read_last_position(ctx, count);
  EXPECT_EQ(count, 5);
  // The entry is empty although the line created in the file holds one blank, so table and file
  // are compared with different texts.
  EXPECT_EQ(ctx.common.shell.LastPositionLines[2], "");
  EXPECT_EQ(project_file("LPOSN"), crlf({" ", " ", " ", " ", " "}));

  // The shell's own lines, and the mask library's five-line form, are read whole.
  struct Case {
    const char* what;
    std::string bytes;
    int16_t count;
    std::string line2;
  } cases[] = {
      {"three lines", crlf({"  12", "WAND 1", "PROJ"}), 3, "WAND 1"},
      {"library form", crlf({"7    ", "DECKE           ", std::string(50, 'P'), "", "F.078"}), 5,
       "DECKE           "},
  };
  // Each case is written back with the count just read, so the bytes must come out unchanged,
  // including the trailing blanks and the empty fourth line of the library form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_project_file("LPOSN", c.bytes);
    read_last_position(ctx, count);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(ctx.common.shell.LastPositionLines[2], c.line2);
    write_last_position(ctx, count);
    EXPECT_EQ(project_file("LPOSN"), c.bytes);
    // Blanks on either side of the number do no harm: "  12" gives 12 and "7    " gives 7.
    EXPECT_EQ(leading_number(ctx.common.shell.LastPositionLines[1]), c.count == 3 ? 12 : 7);
  }

  // A file longer than the table is refused and the table keeps its lines.
  std::string long_file;
  for (int i = 0; i < 21; ++i) long_file += "X\r\n";
  put_project_file("LPOSN", long_file);
  EXPECT_THROW(read_last_position(ctx, count), FileError);
  EXPECT_EQ(ctx.common.shell.LastPositionLines[2], "DECKE           ");
  // The write checks the count it is given. A bad count is expected as a RuntimeError, while the
  // file that was too long gave a FileError.
  EXPECT_THROW(write_last_position(ctx, 21), runtime::RuntimeError);
  EXPECT_FALSE(any_file_open());
}

TEST_F(StateFilesTest, DeleteInfoKeepsItsOrderOfNumbers) {
  int16_t a = 7, b = 8, c = 9;
  std::string d = "d", e = "e";
  read_delete_info(ctx, a, b, c, d, e);  // missing: created, nothing changes
  EXPECT_EQ(file("KORVINE/LOEINFO"), crlf({" ", " ", " ", " ", " "}));
  EXPECT_EQ(a + b + c, 24);
  EXPECT_EQ(d + e, "de");

  // The second and third numbers change places in the file: 1, 2, 3 are written as 1, 3, 2, and
  // the read swaps them back. Changing the order on one side only would exchange b and c. Numbers
  // get a blank before and after, texts go out bare.
  write_delete_info(ctx, 1, 2, 3, "x", "y");
  EXPECT_EQ(file("KORVINE/LOEINFO"), crlf({" 1 ", " 3 ", " 2 ", "x", "y"}));
  a = b = c = 0;
  read_delete_info(ctx, a, b, c, d, e);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d + e, "xy");
  // The blank lines of a fresh file read as 0.
  put("KORVINE/LOEINFO", crlf({" ", " ", " ", " ", " "}));
  // An existing file of blank lines sets the numbers to 0, whereas the missing file above left 7,
  // 8 and 9 alone.
  read_delete_info(ctx, a, b, c, d, e);
  EXPECT_EQ(a + b + c, 0);
}

TEST_F(StateFilesTest, ShellValuesRoundTrip) {
  // Seventeen lines, whose order is the file format. Some values land in ShellValues, others such
  // as the last line directly in the context.
  const std::string bytes = crlf({" 2 ", " 23 ", "ABC", " 3 ", "", "C:\\KORVINE\\1\\D1\\", " 5 ",
                                  " 17 ", "WAND NORD       ", "DAT0023.001", " 23 ", " 23 ", " 3 ",
                                  " 1 ", " 0 ", "PROJEKT", "ZEILE ZWEI"});
  put("KORVINE/COMMON.T60", bytes);
  ShellValues v;
  read_shell_values(ctx, v);
  EXPECT_EQ(v.DirRecord, 2);
  EXPECT_EQ(v.PositionNumber, 23);
  EXPECT_EQ(v.PositionNameCopy, "ABC             ");  // padded to 16
  EXPECT_EQ(v.DirSlot, 3);
  EXPECT_EQ(v.LastPositionCount, 5);
  EXPECT_EQ(v.FreeSlots, 17);
  EXPECT_EQ(v.DataFileName, "DAT0023.001");
  EXPECT_EQ(v.MenuChoice, 3);
  EXPECT_EQ(v.LastMenuChoice, 1);
  EXPECT_EQ(ctx.common.shell.ProjectText2, "ZEILE ZWEI");
  write_shell_values(ctx, v);
  std::string padded = bytes;
  // Only the name line differs after the round trip: "ABC" was padded on reading, and its thirteen
  // blanks are saved with it.
  padded.replace(padded.find("ABC"), 3, "ABC             ");
  EXPECT_EQ(file("KORVINE/COMMON.T60"), padded);

  // Sixteen lines: error 62, the values stay.
  put("KORVINE/COMMON.T60", bytes.substr(0, bytes.rfind("ZEILE ZWEI")));
  ShellValues w = v;
  // 99 differs from the 2 in the file, so a read that stored values before finding the last line
  // missing would show here.
  w.DirRecord = 99;
  EXPECT_THROW(read_shell_values(ctx, w), FileError);
  EXPECT_EQ(w.DirRecord, 99);
}

// The number is filled with zeros to at least four digits but never cut, so 12345 gives a name one
// character longer. Both name fields receive the same text from PositionNumber.
TEST_F(StateFilesTest, DataFileNames) {
  for (const auto& [number, name] :
       std::initializer_list<std::pair<int16_t, const char*>>{{7, "DAT0007.001"},
                                                              {12, "DAT0012.001"},
                                                              {1234, "DAT1234.001"},
                                                              {12345, "DAT12345.001"}}) {
    ctx.common.shell.PositionNumber = number;
    make_data_file_name(ctx);
    EXPECT_EQ(ctx.common.shell.DataFileName, name);
    EXPECT_EQ(ctx.common.shell.PositionFileName, name);
  }
}

}  // namespace
}  // namespace projshell::testing
