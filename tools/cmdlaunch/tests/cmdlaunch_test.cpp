/*
 * Runs the launcher inside a virtual machine and checks what it starts, prints and returns. The
 * launcher and the interpreter are both handlers registered by program name, so no real command
 * runs. A test sets the environment, calls run() and then looks at the recorded tails and the
 * console text. Where the interpreter has to act, such as raising a break, the test supplies
 * on_run.
 */
#include "tools/cmdlaunch/cmdlaunch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace tools::cmdlaunch {
namespace {

// A machine with the launcher as C:\CMDLAUNC.COM and a stand-in for the command interpreter
// that records every command tail it is started with.
class Launcher {
 public:
  explicit Launcher(platform::MachineConfig config = {}) : machine(config) {
    dir.write("CMDLAUNC.COM", "KORVINE-PC PROGRAM CMDLAUNCH\r\n");
    EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    machine.programs().add("CMDLAUNCH", main);
    // The handler captures this, so a Launcher has to stay at its address while the machine can
    // call it.
    machine.programs().add("COMMAND", [this](platform::shell::ProgramContext& c) {
      tails.push_back(c.tail);
      // The default 7 differs from the launcher's own results, so a test that expects 0 also shows
      // that the interpreter's exit code is not passed on.
      return on_run ? on_run(c) : 7;
    });
    machine.set_console_sink([this](std::string_view bytes) { console += bytes; });
    machine.dos().environment().set("COMSPEC", "C:\\COMMAND.COM");
  }
  int run() {
    const auto r = machine.exec("C:\\CMDLAUNC.COM", "");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.value;
  }

  // Declared before the machine, so the folder behind drive C is destroyed after it.
  testsupport::TempDir dir;
  platform::Machine machine;
  std::vector<std::string> tails;
  std::string console;
  std::function<int(platform::shell::ProgramContext&)> on_run;
};

TEST(Cmdlaunch, RunsTheVariableThroughTheInterpreterUnlessItIsTheExitKeyword) {
  struct Case {
    std::optional<std::string> value;
    std::optional<std::string> tail;  // what the interpreter got, nothing when not started
  };
  // 79 characters is kMaxCommand itself, the longest value still accepted.
  const std::string longest(79, 'a');
  const Case cases[] = {
      {"exit", std::nullopt},
      {"EXIT", std::nullopt},
      {"  Exit", std::nullopt},
      {"exit now", std::nullopt},
      {"exits", " /C EXITS"},
      {"exit.bat", " /C EXIT.BAT"},
      {"dir /w", " /C DIR /W"},
      {"copy a:\\g\x81t.txt c:", " /C COPY A:\\G\x81T.TXT C:"},
      {longest, " /C " + std::string(79, 'A')},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Launcher l;
    if (c.value) l.machine.dos().environment().set("KORVINE", *c.value);
    EXPECT_EQ(l.run(), 0) << c.value.value_or("(none)");
    if (c.tail) {
      ASSERT_EQ(l.tails.size(), 1u) << *c.value;
      EXPECT_EQ(l.tails[0], *c.tail);
    } else {
      EXPECT_TRUE(l.tails.empty()) << c.value.value_or("(none)");
    }
    EXPECT_EQ(l.console, "");
  }
}

TEST(Cmdlaunch, TheTailOfDirWIsTenBytes) {
  EXPECT_EQ(build_command_tail("DIR /W"), " /C DIR /W");
  EXPECT_EQ(build_command_tail("DIR /W").size(), 10u);
}

TEST(Cmdlaunch, RefusesWithAMessageAndExitCodeOne) {
  struct Case {
    const char* what;
    std::optional<std::string> comspec;
    std::string value;
    std::string_view message;
  };
  // Both lengths are one past their limit: 3 + 79 = 82 characters against 81 for COMSPEC, and 80
  // against 79 for the command.
  const Case cases[] = {
      {"no COMSPEC", std::nullopt, "dir", kNoComspecMessage},
      {"COMSPEC too long", "C:\\" + std::string(79, 'X'), "dir", kComspecTooLongMessage},
      {"command too long", "C:\\COMMAND.COM", std::string(80, 'x'), kCommandTooLongMessage},
  };
  for (const auto& c : cases) {
    Launcher l;
    if (c.comspec) {
      l.machine.dos().environment().set("COMSPEC", *c.comspec);
    } else {
      l.machine.dos().environment().unset("COMSPEC");
    }
    l.machine.dos().environment().set("KORVINE", c.value);
    EXPECT_EQ(l.run(), 1) << c.what;
    EXPECT_EQ(l.console, c.message) << c.what;
    EXPECT_TRUE(l.tails.empty()) << c.what;
  }
}

TEST(Cmdlaunch, AFailedStartIsReportedAndStillEndsWithZero) {
  // The launcher itself is the deepest program the machine can start.
  platform::MachineConfig config;
  // Starting the launcher uses up the only level, so its own exec fails before the interpreter's
  // handler can record a tail.
  config.max_exec_depth = 1;
  Launcher l(config);
  l.machine.dos().environment().set("KORVINE", "dir");
  EXPECT_EQ(l.run(), 0);
  EXPECT_EQ(l.console, "\r\nEXEC oder COMMAND.COM versagt\r\n");
  EXPECT_TRUE(l.tails.empty());
}

TEST(Cmdlaunch, CtrlBreakReadsTheVariableAgain) {
  Launcher l;
  l.machine.dos().environment().set("KORVINE", "first");
  // The first run stores "second" and the next stores "exit" before breaking, so the launcher's
  // loop reads a new value each time. The third read meets the keyword and returns 0 without
  // another start, which leaves two tails.
  l.on_run = [&](platform::shell::ProgramContext& c) {
    if (l.tails.size() == 1) {
      c.machine.dos().environment().set("KORVINE", "second");
      c.machine.request_break();
      c.machine.check_break();
    } else if (l.tails.size() == 2) {
      c.machine.dos().environment().set("KORVINE", "exit");
      c.machine.request_break();
      c.machine.check_break();
    }
    return 3;
  };
  EXPECT_EQ(l.run(), 0);
  EXPECT_EQ(l.tails, (std::vector<std::string>{" /C FIRST", " /C SECOND"}));
  // The launcher does not remove its break handler itself, so this checks that it is gone once the
  // program has ended.
  EXPECT_FALSE(l.machine.break_handler_installed());
}

}  // namespace
}  // namespace tools::cmdlaunch
