// feldtest-window DIR: runs the FELDTEST sample in the window front end with drive C mapped to
// the host folder DIR (its answers go to DIR/FELDTEST.TXT). For the window test only.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/host/front_end.h"
#include "platform/machine.h"
#include "platform/shell/program.h"
#include "screenui/tests/feldtest/feldtest.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: feldtest-window DIR\n");
    return 2;
  }
  try {
    platform::MachineConfig config;
    platform::Machine machine(config);
    if (!machine.dos().map_drive('C', argv[1]).ok()) {
      std::fprintf(stderr, "feldtest-window: cannot map drive C: to %s\n", argv[1]);
      return 2;
    }
    machine.dos().select_drive(2);
    platform::host::ScreenOptions options;
    options.window = true;
    platform::host::FrontEnd front_end;
    std::string error;
    if (!front_end.start(machine, options, "FELDTEST", error)) {
      std::fprintf(stderr, "feldtest-window: %s\n", error.c_str());
      return 2;
    }
    int code = 0;
    const int stopped = front_end.run([&] {
      platform::shell::ProgramContext program{machine, "C:\\FELDTEST.EXE", "FELDTEST", ""};
      code = screenui::testing::feldtest_main(program);
    });
    return stopped >= 0 ? stopped : code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "feldtest-window: %s\n", e.what());
    return 2;
  }
}
