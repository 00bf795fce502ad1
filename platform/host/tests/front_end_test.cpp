/*
 * Tests how front end options are checked and how a run starts and ends without a display. An
 * option goes through apply_screen_option, which answers with an empty string or a message; a
 * whole set of options goes to FrontEnd::start, and run then turns the way the program ended into
 * a number.
 */
#include "platform/host/front_end.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/stop.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace platform::host {
namespace {

// The two February dates differ only in the year: 2024 is a leap year and has a 29th, 2023 does
// not, so the check has to know the calendar and not just the format.
TEST(FrontEndOptions, BadValuesAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    const char* value;
    const char* says;  // "" for a good value
  } cases[] = {
      {"--clock", "2024-02-29 23:59:59", ""},
      {"--clock", "2023-02-29 12:00:00", "--clock expects"},
      {"--clock", "yesterday", "--clock expects"},
      {"--mouse", "none", ""},
      {"--mouse", "absent", "--mouse expects none or present"},
      {"--tablet", "binary", ""},
      {"--tablet", "serial", "--tablet expects none, text or binary"},
      {"--keys", "", "--keys expects a file name"},
  };
  for (const Case& c : cases) {
    ScreenOptions o;
    MachineConfig config;
    const std::string e = apply_screen_option(o, config, c.name, c.value);
    // Searching for an empty text succeeds in any message, so good values need their own test for
    // an empty answer.
    if (*c.says == 0)
      EXPECT_EQ(e, "") << c.name << " " << c.value;
    else
      EXPECT_NE(e.find(c.says), std::string::npos) << c.name << " " << c.value << ": " << e;
  }
  ScreenOptions o;
  MachineConfig config;
  ASSERT_EQ(apply_screen_option(o, config, "--clock", "1999-12-31 23:59:00"), "");
  EXPECT_EQ(config.clock, "1999-12-31 23:59:00");
}

// Without a key script and without a display the run is headless with no input: a program
// that waits for a key stops the run (kExitScriptEnded) instead of hanging; a bad script is
// refused.
TEST(FrontEnd, ChoosesHeadlessWithoutDisplayAndRefusesBadScripts) {
  // This changes the environment of the whole test process, so it has to come before the first
  // start.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testsupport::TempDir dir;
  {
    Machine m;
    FrontEnd fe;
    std::string error;
    ASSERT_TRUE(fe.start(m, {}, "DEMO", error)) << error;
    // The stop comes back as run's return value, not as an exception. The same front end then runs
    // a body that returns by itself, which gives -1.
    EXPECT_EQ(fe.run([&] { m.bios().keyboard_read(); }), kExitScriptEnded);
    EXPECT_EQ(fe.run([] {}), -1);
  }
  dir.write("bad.keys", "key Enter\nkey Nope\nwait x\n");
  auto with_keys = [&](const char* name, bool window = false) {
    ScreenOptions o;
    o.keys = dir.path() / name;
    o.window = window;
    return o;
  };
  // The parent folders are never created, so the printer file cannot be opened and start has to
  // name it.
  ScreenOptions printer;
  printer.printer = dir.path() / "no" / "such" / "folder.prn";
  struct Case {
    ScreenOptions options;
    const char* says;
  } cases[] = {
      {with_keys("missing.keys"), "cannot read the key script"},
      {with_keys("bad.keys"), ":\n  line 2: unknown key 'Nope'"},
      {with_keys("bad.keys", true), "leave out one of --keys and --window"},
      {printer, "folder.prn"},
  };
  for (const Case& c : cases) {
    Machine m;
    FrontEnd fe;
    std::string error;
    EXPECT_FALSE(fe.start(m, c.options, "DEMO", error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace platform::host
