// Program start: stubs, COMSPEC, resolution of command words, exit codes, the nesting limit
// and Ctrl-Break.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/shell/tests/shell_fixture.h"

namespace {

using platform::shell::ProgramContext;
namespace dos = platform::dos;

// Starts programs directly with exec() or through a command line, and checks which program ran,
// with what arguments and with what result. A program file here is a one-line text stub naming a
// handler registered with programs(), optionally followed by arguments that go before the
// caller's. The fixture registers SHOW, which records its name, path and tail in runs_ and returns
// 7, so a 7 shows that SHOW ran and its code came back. Once the outermost program ends, the
// nesting depth is 0 again and its break handler is gone.
class ExecTest : public shelltest::ShellTest {
 protected:
  ExecTest() {
    m_.programs().add("SHOW", [this](ProgramContext& ctx) {
      runs_.push_back(ctx.name + "|" + ctx.program_path + "|" + ctx.tail);
      return 7;
    });
  }
  std::vector<std::string> runs_;
};

struct StubCase {
  const char* content;
  const char* tail;
  uint16_t error;
  const char* run;  // what SHOW saw
};

TEST_F(ExecTest, StubsAreRunOrRefused) {
  // Only the stub's first line counts; its opening words must be in capitals, while the program
  // name may be in either case. Without stub arguments the caller's tail passes unchanged. With
  // them, their blanks shrink to one and a single blank separates them from the tail: "-x  y" and
  // " a" give " -x y a", and "w" and "/q" give " w /q".
  const StubCase cases[] = {
      {"KORVINE-PC PROGRAM SHOW\r\n", " a b", 0, "SHOW|C:\\P.EXE| a b"},
      {"KORVINE-PC PROGRAM show -x  y\r\nignored\r\n", " a", 0, "SHOW|C:\\P.EXE| -x y a"},
      {"KORVINE-PC PROGRAM SHOW w\n", "/q", 0, "SHOW|C:\\P.EXE| w /q"},
      {"KORVINE-PC PROGRAM SHOW", "", 0, "SHOW|C:\\P.EXE|"},
      {"KORVINE-PC PROGRAM NOTREG\r\n", "", dos::kInvalidFormat, nullptr},
      {"KORVINE-PC PROGRAM\r\n", "", dos::kInvalidFormat, nullptr},
      {"MZ\x90\x00\x03\x00\x00\x00junk", "", dos::kInvalidFormat, nullptr},
      {"", "", dos::kInvalidFormat, nullptr},
      {"korvine-pc program SHOW\r\n", "", dos::kInvalidFormat, nullptr},
  };
  for (const StubCase& c : cases) {
    SCOPED_TRACE(c.content);
    write("C:\\P.EXE", c.content);
    // ElementsAre below wants exactly one run, so those of earlier cases must go.
    runs_.clear();
    auto r = m_.exec("C:\\P.EXE", c.tail);
    EXPECT_EQ(r.error, c.error);
    if (c.run) {
      EXPECT_EQ(r.value, 7);
      EXPECT_THAT(runs_, ::testing::ElementsAre(c.run));
    } else {
      EXPECT_TRUE(runs_.empty());
    }
  }
  // The content is a valid stub, yet the extension decides: exec() does not start batch files,
  // which are run by the interpreter.
  write("C:\\X.BAT", "KORVINE-PC PROGRAM SHOW\r\n");
  EXPECT_EQ(m_.exec("C:\\X.BAT", "").error, dos::kInvalidFormat);
  EXPECT_EQ(m_.exec("C:\\NONE.EXE", "").error, dos::kFileNotFound);
  EXPECT_EQ(m_.exec("Q:\\P.EXE", "").error, dos::kInvalidDrive);
  // The refused starts must give back any level they took, or they would use up the nesting limit.
  EXPECT_EQ(m_.exec_depth(), 0);
}

TEST_F(ExecTest, InterpreterReportsWhatCannotRun) {
  write("C:\\JUNK.EXE", "MZ\x90\x00 not a stub");
  m_.shell().run_line("JUNK");
  m_.shell().run_line("NOPE");
  m_.shell().run_line("C:\\JUNK.TXT");
  // A file that is found but cannot be loaded has its own message; a missing name and an extension
  // that cannot run share the other.
  EXPECT_EQ(console_,
            "Error in EXE file\r\nBad command or file name\r\nBad command or file name\r\n");
}

TEST_F(ExecTest, ComspecRunsTheInterpreterWithoutAFile) {
  auto r = m_.exec("C:\\COMMAND.COM", " /C ECHO hi");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(take_console(), "hi\r\n");

  // COMSPEC alone decides which path means the interpreter, compared without regard to case. No
  // file exists at this path.
  m_.dos().environment().set("COMSPEC", "D:\\SHELL\\CMD.COM");
  r = m_.exec("d:\\shell\\cmd.com", "/c SHOW x");
  // Written after the call above on purpose: there the interpreter starts but finds no SHOW, while
  // the same command below succeeds.
  write("C:\\SHOW.COM", "KORVINE-PC PROGRAM SHOW\r\n");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(take_console(), "Bad command or file name\r\n");
  r = m_.exec("D:\\SHELL\\CMD.COM", "/c SHOW x");
  EXPECT_EQ(r.value, 7);  // the interpreter leaves the program's exit code
  // The former path has lost its special meaning and is now just a missing file.
  EXPECT_EQ(m_.exec("C:\\COMMAND.COM", " /C ECHO hi").error, dos::kFileNotFound);

  // A stub may name the interpreter too.
  write("C:\\SUB.COM", "KORVINE-PC PROGRAM COMMAND /C\r\n");
  // The stub's /C comes before the caller's tail, so the interpreter receives " /C ECHO via stub".
  r = m_.exec("C:\\SUB.COM", "ECHO via stub");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(take_console(), "via stub\r\n");
}

struct ResolveCase {
  const char* line;
  const char* run;  // nullptr: not found
};

TEST_F(ExecTest, CommandWordsResolveAsDos) {
  for (const char* p :
       {"C:\\T.COM", "C:\\T.EXE", "C:\\BIN\\TOOL.EXE", "C:\\BIN\\T.COM", "D:\\ONLY.EXE"}) {
    stub(p, "KORVINE-PC PROGRAM SHOW");
  }
  // The first folder does not exist and must be passed over, not end the search.
  m_.dos().environment().set("PATH", "C:\\NOWHERE;C:\\BIN");
  // The current folder comes before PATH and COM before EXE, so "T" finds C:\T.COM although T.EXE
  // and BIN\T.COM exist. An extension that was typed is binding: TOOL.BAT does not fall back to
  // TOOL.EXE. The tail starts right after the command word, with its blanks and tabs kept, and a
  // "/" ends the word as a blank does. Redirections are removed together with the blank before
  // them.
  const ResolveCase cases[] = {
      {"T", "SHOW|C:\\T.COM|"},
      {"T.EXE x", "SHOW|C:\\T.EXE| x"},
      {"t.exe", "SHOW|C:\\T.EXE|"},
      {"TOOL -o X > NUL", "SHOW|C:\\BIN\\TOOL.EXE| -o X"},
      {"C:\\BIN\\TOOL -o D:\\A.ZIP > NUL", "SHOW|C:\\BIN\\TOOL.EXE| -o D:\\A.ZIP"},
      {"tool/x", "SHOW|C:\\BIN\\TOOL.EXE|/x"},
      {"D:ONLY  a\tb", "SHOW|D:\\ONLY.EXE|  a\tb"},
      {"ONLY", nullptr},  // D: is not on PATH
      {"\\BIN\\TOOL.BAT", nullptr},
      {"T.TXT", nullptr},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.line);
    runs_.clear();
    take_console();
    m_.shell().run_line(c.line);
    if (c.run) {
      EXPECT_THAT(runs_, ::testing::ElementsAre(c.run));
      EXPECT_EQ(m_.shell().errorlevel(), 7);
    } else {
      EXPECT_TRUE(runs_.empty());
      EXPECT_EQ(take_console(), "Bad command or file name\r\n");
    }
  }
}

TEST_F(ExecTest, ExitCodesAndProgramState) {
  stub("C:\\QUIT.COM", "KORVINE-PC PROGRAM QUIT");
  m_.programs().add("QUIT",
                    [](ProgramContext&) -> int { throw platform::shell::ProgramExit{300}; });
  // Exit codes are one byte, so 300 arrives as 44.
  EXPECT_EQ(m_.exec("C:\\QUIT.COM", "").value, 300 & 0xFF);

  // Files a program leaves open are closed when it ends; what it wrote stays.
  stub("C:\\LEAVE.COM", "KORVINE-PC PROGRAM LEAVE");
  int handle = -1;
  m_.programs().add("LEAVE", [&](ProgramContext& ctx) {
    auto h = ctx.machine.dos().create("C:\\LEFT.TXT");
    handle = h.value;
    ctx.machine.dos().write(h.value, "kept", 4);
    return 0;
  });
  ASSERT_TRUE(m_.exec("C:\\LEAVE.COM", "").ok());
  // Closing fails because the handle was already released when LEAVE ended.
  EXPECT_FALSE(m_.dos().close(static_cast<uint16_t>(handle)).ok());
  EXPECT_EQ(read("C:\\LEFT.TXT"), "kept");
}

TEST_F(ExecTest, NestingLimitRefusesTheNextStart) {
  platform::MachineConfig config;
  config.max_exec_depth = 3;
  platform::Machine m(config);
  // This machine has its own drives, so C is mapped to the fixture's folder for write() to reach
  // it.
  ASSERT_TRUE(m.dos().map_drive('C', tmp_.path() / "c").ok());
  write("C:\\NEST.COM", "KORVINE-PC PROGRAM NEST\r\n");
  std::vector<int> depths;
  uint16_t refused = 0;
  m.programs().add("NEST", [&](ProgramContext& ctx) {
    depths.push_back(ctx.machine.exec_depth());
    // NEST starts itself until a start is refused. Depths 1 to 3 run, the fourth start fails, and
    // only the innermost run sees the error.
    auto r = ctx.machine.exec(ctx.program_path, "");
    if (!r.ok()) refused = r.error;
    return 0;
  });
  EXPECT_TRUE(m.exec("C:\\NEST.COM", "").ok());
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(refused, dos::kInsufficientMemory);
  EXPECT_EQ(m.exec_depth(), 0);
}

TEST_F(ExecTest, BreakUnwindsToTheProgramThatInstalledTheHandler) {
  write("C:\\B.BAT", "@ECHO OFF\r\nECHO one\r\nBREAKER\r\nECHO two\r\n");
  stub("C:\\BREAKER.COM", "KORVINE-PC PROGRAM BREAKER");
  stub("C:\\GUARD.COM", "KORVINE-PC PROGRAM GUARD");
  bool breaker_went_on = false;
  m_.programs().add("BREAKER", [&](ProgramContext& ctx) {
    ctx.machine.request_break();
    // The request alone does not interrupt the program; the break is raised at this check.
    ctx.machine.check_break();  // no handler of its own: the break ends it
    breaker_went_on = true;
    return 0;
  });
  int caught_at_depth = -1;
  m_.programs().add("GUARD", [&](ProgramContext& ctx) {
    ctx.machine.set_break_handler(true);
    try {
      ctx.machine.exec("C:\\COMMAND.COM", " /C B.BAT");
    } catch (const platform::shell::BreakSignal&) {
      // Depth 1 means GUARD alone is left: BREAKER and the interpreter running the batch were
      // unwound before the signal arrived here.
      caught_at_depth = ctx.machine.exec_depth();
      return 5;
    }
    return 0;
  });
  auto r = m_.exec("C:\\GUARD.COM", "");
  EXPECT_EQ(r.value, 5);
  EXPECT_EQ(caught_at_depth, 1);
  EXPECT_FALSE(breaker_went_on);
  // The batch was abandoned at BREAKER, so its last line never ran.
  EXPECT_EQ(take_console(), "one\r\n");
  EXPECT_FALSE(m_.break_handler_installed());  // gone with the program that installed it
  EXPECT_EQ(m_.exec_depth(), 0);

  // A handler's own program that lets the break pass just ends.
  m_.programs().add("GUARD", [&](ProgramContext& ctx) {
    ctx.machine.set_break_handler(true);
    ctx.machine.exec("C:\\COMMAND.COM", " /C B.BAT");
    return 9;
  });
  r = m_.exec("C:\\GUARD.COM", "");
  EXPECT_TRUE(r.ok());
  // The break ended GUARD before its return, so the code is 0 and not 9, yet the start itself
  // counts as successful.
  EXPECT_EQ(r.value, 0);
  EXPECT_FALSE(m_.break_handler_installed());

  // Without any handler a break changes nothing: the batch runs to its end.
  take_console();
  // Replaces the earlier BREAKER, which would still call check_break().
  m_.programs().add("BREAKER", [](ProgramContext& ctx) {
    ctx.machine.request_break();
    return 0;
  });
  m_.shell().run_line("B");
  EXPECT_EQ(take_console(), "one\r\ntwo\r\n");
}

TEST(ProgramContextTest, ArgsSplitAtBlanksAndTabs) {
  platform::Machine m;
  ProgramContext ctx{m, "C:\\X.EXE", "X", "  -o\tD:\\A.ZIP  C:\\T\\ "};
  // Runs of blanks and tabs, also at either end, give no empty arguments, and the final backslash
  // stays part of its argument.
  EXPECT_EQ(ctx.args(), (std::vector<std::string>{"-o", "D:\\A.ZIP", "C:\\T\\"}));
}

}  // namespace
