/*
 * Turns the launcher's screen options into device settings and a front end, then runs the program
 * under it and turns a stop into an exit code. The options are checked one by one first; start
 * must succeed before run, which uses the machine pointer that start stored. From then on the
 * front end works from the machine's idle handler, and a stop thrown there unwinds through the
 * program back to run. Signals find the machine through one process-wide pointer, so two runs
 * cannot overlap.
 */
#include "platform/host/front_end.h"

#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/host/headless.h"
#include "platform/host/snapshot.h"
#include "platform/host/stop.h"
#include "platform/host/window.h"
#include "platform/machine.h"
#include "platform/windows/api.h"

namespace platform::host {

namespace {

// A variable that is set but empty counts as missing, so DISPLAY="" leads to a headless run. No
// connection to the display is tried here.
bool have_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// The flush puts the program's own output ahead of the message when both streams end up in the
// same terminal or file.
void warn(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "korvine-pc: %s\n", message.c_str());
}

// SIGINT and SIGTERM ask the running machine to stop at its next DOS call; a second signal
// before that ends the process at once.
std::atomic<Machine*> g_interrupt_target{nullptr};

// With no machine, or with a request already pending, the default action is restored and the
// signal raised again, so the process ends as killed by that signal.
extern "C" void on_interrupt_signal(int sig) {
  Machine* m = g_interrupt_target.load();
  if (!m || m->interrupt_requested()) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  m->request_interrupt();
}

// Installs the handlers for the time of one run and puts the old ones back.
class InterruptHandlers {
 public:
  explicit InterruptHandlers(Machine& m) {
    // The target is stored before the handlers go in and cleared after the old ones are back, so
    // on_interrupt_signal finds the machine for as long as it is installed.
    g_interrupt_target.store(&m);
    struct sigaction sa {};
    sa.sa_handler = on_interrupt_signal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets an interrupted system call resume where the system allows it, instead of
    // failing with EINTR in the middle of the program's work.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &old_int_);
    sigaction(SIGTERM, &sa, &old_term_);
  }
  ~InterruptHandlers() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
    g_interrupt_target.store(nullptr);
  }
  InterruptHandlers(const InterruptHandlers&) = delete;
  InterruptHandlers& operator=(const InterruptHandlers&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

}  // namespace

// File and folder names are just stored; start is the first to touch the disk. An option given
// twice keeps its last value.
std::string apply_screen_option(ScreenOptions& o, MachineConfig& config, const std::string& name,
                                const std::string& value) {
  if (name == "--keys") {
    if (value.empty()) return "--keys expects a file name";
    o.keys = value;
  } else if (name == "--window") {
    o.window = true;
  } else if (name == "--snap-dir") {
    if (value.empty()) return "--snap-dir expects a folder";
    o.snap_dir = value;
  } else if (name == "--printer") {
    if (value.empty()) return "--printer expects a file name";
    o.printer = value;
  } else if (name == "--clock") {
    if (!io::Clock::valid_start(value))
      return "--clock expects \"YYYY-MM-DD HH:MM:SS\" between 1980 and 2099, got '" + value + "'";
    config.clock = value;
  } else if (name == "--mouse") {
    if (value != "none" && value != "present")
      return "--mouse expects none or present, got '" + value + "'";
    // The optional stays empty without the option, and start then leaves the machine's own setting
    // alone.
    o.mouse = value == "present";
  } else if (name == "--tablet") {
    io::TabletMode mode;
    if (!io::Tablet::parse_mode(value, mode))
      return "--tablet expects none, text or binary, got '" + value + "'";
    o.tablet = mode;
  } else {
    return "unknown option '" + name + "'";
  }
  return "";
}

FrontEnd::FrontEnd() = default;
FrontEnd::~FrontEnd() = default;

bool FrontEnd::start(Machine& machine, const ScreenOptions& o, const std::string& program,
                     std::string& error) {
  machine_ = &machine;
  // Usage is the assumed reason for a failure; loading the key script is the one step that changes
  // it.
  failure_code_ = kExitUsage;
  if (o.snap_dir) snap_dir_ = *o.snap_dir;
  if (o.keys && o.window) {
    error = "--keys runs without a window; leave out one of --keys and --window";
    return false;
  }
  if (o.mouse) machine.mouse().set_present(*o.mouse);
  if (o.tablet) machine.tablet().set_mode(*o.tablet);
  if (o.printer && !machine.printer().set_output(*o.printer)) {
    error = machine.printer().error();
    return false;
  }
  if (o.snap_dir) {
    std::error_code ec;
    std::filesystem::create_directories(*o.snap_dir, ec);
    // The folder test decides, not the result of the creation: a folder that exists already is
    // fine, a plain file of that name is an error.
    if (!std::filesystem::is_directory(*o.snap_dir, ec)) {
      error = "cannot make the snapshot folder " + o.snap_dir->string();
      return false;
    }
  }

  // With --keys and DISPLAY set this is false, so a script runs headless on a desktop too.
  const bool window = o.window || (!o.keys && have_display());
  if (window) {
    // The window's clock runs with host time; its message boxes are drawn on the screen.
    machine.clock().start(machine.config().clock, true);
    windows::install_screen_message_box(machine);
    // A window asked for by name opens before the program runs, so its failure comes back as
    // start's error.
    if (o.window) {
      window_ = Window::open(machine, "korvine-pc", error);
      return window_ != nullptr;
    }
    // Opened when the program first waits: a command that never waits needs no window.
    // The handler only calls a member function: opening the window replaces the handler, and
    // the closure being run must not be touched once it is gone.
    machine.set_idle_handler([this] { open_window_on_first_wait(); });
    return true;
  }

  std::vector<Step> steps;
  if (o.keys) {
    KeyScript script = load_key_script(*o.keys);
    if (!script.ok()) {
      failure_code_ = kExitScriptError;
      error = o.keys->string() + ":";
      const bool several = script.errors.size() > 1;
      for (const std::string& e : script.errors) error += (several ? "\n  " : " ") + e;
      return false;
    }
    steps = std::move(script.steps);
  }
  HeadlessOptions h;
  if (o.snap_dir) h.snap_dir = *o.snap_dir;
  h.script_given = o.keys.has_value();
  // The closure keeps its own copy of the name because the runner lives on after this call, when
  // the reference may be gone.
  h.program_name = [program] { return program; };
  h.warn = warn;
  headless_ = std::make_unique<HeadlessRunner>(machine, std::move(steps), std::move(h));
  return true;
}

void FrontEnd::open_window_on_first_wait() {
  window_ = Window::open(*machine_, "korvine-pc", window_error_);  // installs its own handler
  if (!window_) {
    // The handler comes off before the throw, so a later wait does not try to open the window
    // again.
    machine_->set_idle_handler(nullptr);
    throw RunStopped(kExitUsage, window_error_);
  }
  // This wait arrived through the old handler, so the window's share of it is called directly.
  window_->on_idle();
}

// The handlers live in an inner scope and are gone before the snapshot is written, so a signal
// during that write has its former effect. Exceptions other than the two caught here pass through,
// and no final snapshot is written for them.
int FrontEnd::run(const std::function<void()>& program) {
  int stopped = -1;
  {
    InterruptHandlers handlers(*machine_);
    try {
      program();
      // Inside the try, so that steps left over are reported like any other stop; a run that was
      // stopped earlier never gets here.
      if (headless_) headless_->check_steps_reached();
    } catch (const RunStopped& e) {
      warn(e.what());
      stopped = e.exit_code();
    } catch (const Interrupted&) {
      warn("the run was interrupted");
      stopped = kExitInterrupted;
    }
  }
  if (headless_) {
    // Does nothing if the runner already took this snapshot before it threw.
    headless_->final_snapshot();
  } else if (!snap_dir_.empty()) {
    std::string error;
    if (!write_snapshot(*machine_, snap_dir_, "final", error)) warn(error);
  }
  if (window_) window_.reset();
  return stopped;
}

}  // namespace platform::host
