// The screen half of the launcher: its options (--keys, --window, --snap-dir, --printer,
// --clock, --mouse, --tablet) and the front end a run gets.
//
// Which front end: --keys runs headless with the script; --window opens the window; with
// neither, a display (DISPLAY or WAYLAND_DISPLAY set) gets a window, opened when the program
// first waits, so a command line that never waits runs without one; without a display the run
// is headless with an empty script, and a program that waits for input ends it (kExitScriptEnded).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/io/tablet.h"

namespace platform {
class Machine;
struct MachineConfig;
}  // namespace platform

namespace platform::host {

class HeadlessRunner;
class Window;

struct ScreenOptions {
  std::optional<std::filesystem::path> keys;
  bool window = false;
  std::optional<std::filesystem::path> snap_dir;
  std::optional<std::filesystem::path> printer;
  std::optional<bool> mouse;  // --mouse present|none
  std::optional<io::TabletMode> tablet;
};

// Checks and stores the value of one of the options above ("--clock" goes into the machine's
// configuration); an error text, or "" when the value is good.
std::string apply_screen_option(ScreenOptions& options, MachineConfig& config,
                                const std::string& name, const std::string& value);

class FrontEnd {
 public:
  FrontEnd();
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Configures the machine's devices (mouse, tablet, printer, clock) and the front end; false
  // with a message for an unreadable or bad key script (failure_code() kExitScriptError), a
  // snapshot folder that cannot be made, a printer file that cannot be opened or a window that
  // cannot be opened (kExitUsage).
  // program names the program in the stop message of a headless run.
  bool start(Machine& machine, const ScreenOptions& options, const std::string& program,
             std::string& error);

  int failure_code() const { return failure_code_; }

  // Runs the program; -1 when it ended by itself, else the exit code of a stopped run, whose
  // message has gone to standard error: the launcher's stops (stop.h), a key script with steps
  // the program did not wait for, and SIGINT or SIGTERM (the run stops at the next DOS call).
  // With a snapshot folder the final snapshot is written either way.
  int run(const std::function<void()>& program);

 private:
  void open_window_on_first_wait();

  Machine* machine_ = nullptr;
  std::unique_ptr<HeadlessRunner> headless_;
  std::unique_ptr<Window> window_;
  std::string window_error_;
  std::filesystem::path snap_dir_;
  int failure_code_ = 0;
};

}  // namespace platform::host
