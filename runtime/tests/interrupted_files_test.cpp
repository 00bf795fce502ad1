// A run interrupted while units and streams are open: the unwinding closes them without
// throwing, also when a second signal comes meanwhile, and leaves no file half-written.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "runtime/text_file.h"
#include "runtime/units.h"
#include "tests/support/fixture.h"

namespace runtime {
namespace {

class InterruptedFilesTest : public ::testing::Test {
 protected:
  InterruptedFilesTest() {
    EXPECT_TRUE(m.dos().map_drive('C', dir.path()).ok());
    m.dos().select_drive(2);
  }
  // Interrupts the run at its next DOS call.
  void interrupt() {
    m.request_interrupt();
    m.dos().get_attributes("C:\\ANY");
  }
  testsupport::TempDir dir;
  platform::Machine m;
};

// Destroyed first as the stack unwinds: a second signal that comes before the files close.
struct SecondSignal {
  platform::Machine& m;
  bool on;
  ~SecondSignal() {
    if (on) m.request_interrupt();
  }
};

TEST_F(InterruptedFilesTest, OpenUnitsLeaveTheirFilesAsTheyWere) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "a second signal while unwinding" : "one signal");
    dir.write("OLD.TXT", "one\r\ntwo\r\nthree\r\n");
    dir.write("REC.DAT", "AAAABBBB");
    try {
      UnitTable units(m.dos());
      ASSERT_EQ(units.open(1, {"C:\\OLD.TXT", UnitStatus::Old}), 0);
      std::string line;
      units.read_line(1, line);
      units.write_line(1, "NEU");  // cuts "two" and "three" off when written back
      ASSERT_EQ(units.open(2, {"C:\\NEW.TXT", UnitStatus::Unknown}), 0);
      units.write_line(2, "half");
      ASSERT_EQ(units.open(3, {"C:\\REC.DAT", UnitStatus::Old, false, UnitAccess::Direct, 4}), 0);
      units.write_record(3, 2, "CCCC");
      SecondSignal signal{m, second};
      interrupt();
      ADD_FAILURE() << "not interrupted";
    } catch (const platform::Interrupted&) {
    }
    EXPECT_EQ(dir.read("OLD.TXT"), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(dir.read("REC.DAT"), "AAAABBBB");
    EXPECT_FALSE(dir.exists("NEW.TXT"));  // made by the interrupted run
    // The second signal is not lost: it stops the run at its next DOS call.
    EXPECT_EQ(m.interrupt_requested(), second);
    if (second) {
      EXPECT_THROW(m.dos().get_attributes("C:\\ANY"), platform::Interrupted);
    }
  }
}

TEST_F(InterruptedFilesTest, OpenStreamsLeaveNoHalfWrittenFile) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "a second signal while unwinding" : "one signal");
    dir.write("LOG.TXT", "before\r\n");
    try {
      auto created = TextFile::open(m.dos(), "C:\\MADE.TMP", "wt");
      auto appended = TextFile::open(m.dos(), "C:\\LOG.TXT", "a");
      ASSERT_TRUE(created && appended);
      created->puts(std::string(5000, 'x'));  // more than a buffer: part of it is on the disk
      appended->puts(std::string(5000, 'y'));
      appended->puts("half a line");
      SecondSignal signal{m, second};
      interrupt();
      ADD_FAILURE() << "not interrupted";
    } catch (const platform::Interrupted&) {
    }
    EXPECT_FALSE(dir.exists("MADE.TMP"));
    EXPECT_EQ(dir.read("LOG.TXT"), "before\r\n");
    EXPECT_EQ(m.interrupt_requested(), second);
    if (second) {
      EXPECT_THROW(m.dos().get_attributes("C:\\ANY"), platform::Interrupted);
    }
  }
}

// Without an interrupt the write-back of a unit that ends with its table is whole, even when a
// signal comes during it; the signal stops the run at the next DOS call.
TEST_F(InterruptedFilesTest, AWriteBackIsNotCutShortByASignal) {
  {
    UnitTable units(m.dos());
    ASSERT_EQ(units.open(1, {"C:\\OUT.TXT", UnitStatus::Unknown}), 0);
    units.write_line(1, "whole");
    m.request_interrupt();  // comes while the table ends
  }
  EXPECT_EQ(dir.read("OUT.TXT"), "whole\r\n");
  EXPECT_THROW(m.dos().get_attributes("C:\\ANY"), platform::Interrupted);
}

// A write-back that does not fit leaves the file as it was, not cut off half-way.
TEST_F(InterruptedFilesTest, AWriteBackThatDoesNotFitKeepsTheOldFile) {
  dir.write("OLD.TXT", "one\r\n");
  UnitTable units(m.dos());
  ASSERT_EQ(units.open(1, {"C:\\OLD.TXT", UnitStatus::Old}), 0);
  units.write_line(1, std::string(400, 'z'));
  m.dos().set_free_space_override('C', 100);
  EXPECT_NE(units.close(1), 0);
  EXPECT_EQ(dir.read("OLD.TXT"), "one\r\n");
}

}  // namespace
}  // namespace runtime
