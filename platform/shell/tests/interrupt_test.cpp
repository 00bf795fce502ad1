// An interrupt of the run (a signal's request) stops a program at its next DOS call, whatever
// the call: a program that loops on any of them ends, not only one that writes or waits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/io/dos_io.h"
#include "platform/shell/interpreter.h"
#include "platform/shell/program.h"
#include "platform/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

class InterruptTest : public ShellTest {};

TEST_F(InterruptTest, EveryDosCallStopsAnInterruptedLoop) {
  write("C:\\A.TXT", "abc");
  auto h = m_.dos().open("C:\\A.TXT", platform::dos::OpenMode::Read);
  ASSERT_TRUE(h.ok());
  const uint16_t file = h.value;
  platform::dos::FindData dta;
  ASSERT_TRUE(m_.dos().find_first("C:\\*.*", 0, dta).ok());
  platform::dos::Dos& d = m_.dos();
  char buffer[4];
  const struct Call {
    const char* name;
    std::function<void()> call;
  } calls[] = {
      {"get attributes", [&] { d.get_attributes("C:\\A.TXT"); }},
      {"set attributes", [&] { d.set_attributes("C:\\A.TXT", 0); }},
      {"find first", [&] { d.find_first("C:\\*.*", 0, dta); }},
      {"find next", [&] { d.find_next(dta); }},
      {"seek", [&] { d.seek(file, 0, platform::dos::SeekFrom::Start); }},
      {"read", [&] { d.read(file, buffer, 1); }},
      {"file stamp", [&] { d.get_file_stamp(file); }},
      {"device of a handle", [&] { d.handle_device(file); }},
      {"duplicate", [&] { d.close(d.duplicate(file).value); }},
      {"free space", [&] { d.free_space(0); }},
      {"current directory", [&] { d.current_directory(2); }},
      {"change directory", [&] { d.change_directory("C:\\"); }},
      {"select drive", [&] { d.select_drive(2); }},
      {"open a missing file", [&] { d.open("C:\\NONE.TXT", platform::dos::OpenMode::Read); }},
      {"rename a missing file", [&] { d.rename("C:\\NONE.TXT", "C:\\NONE2.TXT"); }},
      {"remove a missing file", [&] { d.remove("C:\\NONE.TXT"); }},
      {"make a folder that is there", [&] { d.make_directory("C:\\"); }},
      {"date", [&] { platform::io::dos_get_date(m_); }},
      {"time", [&] { platform::io::dos_get_time(m_); }},
      {"input status", [&] { platform::io::dos_input_status(m_); }},
      {"printer", [&] { platform::io::dos_print_char(m_, 'x'); }},
  };
  for (const Call& c : calls) {
    int done = 0;
    try {
      for (; done < 100; ++done) {
        if (done == 3) m_.request_interrupt();  // the signal comes while the program loops
        c.call();
      }
    } catch (const platform::Interrupted&) {
    }
    EXPECT_EQ(done, 3) << c.name;
    EXPECT_FALSE(m_.interrupt_requested()) << c.name;
  }
  EXPECT_TRUE(m_.interrupted());
  // Closing is no check point: an interrupted run's unwinding closes its files.
  m_.request_interrupt();
  EXPECT_TRUE(m_.dos().close(file).ok());
  EXPECT_TRUE(m_.interrupt_requested());
}

// A second signal while an interrupted, redirected command unwinds: the standard handles still
// come back (no throw from the clean-up), and the signal stops the run at its next DOS call.
TEST_F(InterruptTest, ARedirectedCommandGetsItsHandlesBackWhenASecondSignalComes) {
  stub("C:\\STOPPED.COM", "KORVINE-PC PROGRAM STOPPED");
  m_.programs().add("STOPPED", [](platform::shell::ProgramContext& ctx) {
    struct SecondSignal {  // destroyed as the stack unwinds
      platform::Machine& m;
      ~SecondSignal() { m.request_interrupt(); }
    } second{ctx.machine};
    ctx.machine.request_interrupt();
    ctx.machine.dos().get_attributes("C:\\ANY");
    return 0;
  });
  EXPECT_THROW(m_.shell().run_line("STOPPED >OUT.TXT"), platform::Interrupted);
  EXPECT_TRUE(m_.interrupt_requested());
  EXPECT_THROW(m_.dos().get_attributes("C:\\ANY"), platform::Interrupted);
  EXPECT_FALSE(exists("C:\\OUT.TXT"));  // made by the interrupted command
  take_console();
  const char x = 'x';  // the console is standard output again
  ASSERT_TRUE(m_.dos().write(1, &x, 1).ok());
  EXPECT_EQ(take_console(), "x");
}

}  // namespace
}  // namespace shelltest
