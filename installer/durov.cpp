#include "installer/durov.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "devices/mouse.h"
#include "devices/pointer.h"
#include "devices/tablet.h"
#include "devices/video.h"
#include "installer/boxes.h"
#include "installer/checks.h"
#include "installer/steps.h"
#include "platform/machine.h"
#include "projshell/records.h"
#include "runtime/cp437.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/drive_services.h"

namespace installer {

namespace {

constexpr int kConfigFile = 1;
constexpr int kNameFile = 1;

// The pointer limits, the colour table, the pointing device and the initial pointer position
// from BCONF in the current directory.
struct ScreenConfig {
  int16_t x_min = 0, y_max = 0, x_max = 0, y_min = 0;
  std::array<int16_t, 20> colours{};
  int16_t device = 0;
  int16_t pointer_x = 0, pointer_y = 0;
};

ScreenConfig read_screen_config(runtime::FileTable& files) {
  ScreenConfig c;
  files.open(kConfigFile, "bconf", runtime::FileMode::Input);
  auto number = [&] { return runtime::cint(files.input_number(kConfigFile)); };
  auto skip_lines = [&](int n) {
    for (int i = 0; i < n; ++i) files.line_input(kConfigFile);
  };
  number();
  files.input_text(kConfigFile);
  c.x_min = number();
  c.y_max = number();
  c.x_max = number();
  c.y_min = number();
  skip_lines(15);
  for (int k = 1; k <= 19; ++k) c.colours[static_cast<size_t>(k)] = number();
  c.device = number();
  skip_lines(11);
  c.pointer_x = number();
  c.pointer_y = number();
  files.close(kConfigFile);
  return c;
}

}  // namespace

void set_identity(Installer& in) {
  screenui::SharedCommon& sc = in.ui.common;
  sc.StartBatchName = "START.BAT";
  sc.ProgramTitle = "K O R V I N E";
  sc.VersionText = "4.10a";
  sc.ReleaseText = "001";
  sc.FileNumber = 2;
}

namespace {

// The pointing device kind of PointerState from the device number of BCONF.
int16_t detect_pointer(platform::Machine& machine, int16_t device) {
  int16_t kind = 0;
  if (device == 0) {
    int16_t buttons = 0;
    devices::reset_mouse(machine, kind, buttons);
  } else {
    if (device == 1) devices::digitizer_init_ascii(machine);
    if (device == 2) devices::digitizer_init_binary(machine);
    int16_t absent = 1;
    devices::digitizer_detect(machine, absent);
    kind = absent == 0 ? 1 : 0;
  }
  if (kind == 0) return 0;
  switch (device) {
    case 0:
      return 2;
    case 1:
      return 1;
    case 2:
      return 3;
    default:
      return 1;
  }
}

// Steps 1 to 6 of the start-up: what is read before the error handler is in place.
void read_start_files(Installer& in) {
  screenui::SharedCommon& sc = in.ui.common;
  screenui::PointerState& p = sc.pointer;
  p.PtrX = p.PtrY = 0;
  p.PtrEvent = 0;
  p.PtrDevice = 0;
  p.PtrLastRow = 1;
  p.PtrLastCol = 1;
  p.RepeatDelay = 0.3f;
  p.TextRows = 25;
  sc.InputSource = 1;
  sc.request.ValueKinds1 = -1;
  sc.request.ValueKinds2 = -1;
  sc.request.GeneralText.clear();

  const ScreenConfig config = read_screen_config(in.ui.files);
  p.PtrXMin = config.x_min;
  p.PtrYMax = config.y_max;
  p.PtrXMax = config.x_max;
  p.PtrYMin = config.y_min;
  p.PtrX = config.pointer_x;
  p.PtrY = config.pointer_y;
  p.PtrDevice = detect_pointer(in.ui.machine, config.device);

  sc.ColourTable = config.colours;
  const int16_t background = config.colours[2];
  sc.SavedBackground = background;
  if (background != 0) {
    for (size_t k = 1; k <= 19; ++k) {
      if (sc.ColourTable[k] == 0)
        sc.ColourTable[k] = background;
      else if (sc.ColourTable[k] == background)
        sc.ColourTable[k] = 0;
    }
  }

  in.ui.files.open(kNameFile, "NAMPR.TXT", runtime::FileMode::Input);
  sc.ProjectDir = in.ui.files.line_input(kNameFile);
  sc.SecondPath = in.ui.files.line_input(kNameFile);
  in.ui.files.close(kNameFile);

  const auto g = in.ui.gfx();
  devices::set_graphics_mode(g);
  devices::set_palette(g, background);
  devices::select_pointer_shape(g, in.ui.soft_pointer, 1);
}

void return_to_start_drive(Installer& in) {
  int16_t drive = in.state.StartDriveNumber;
  screenui::select_drive(in.ui, 2, drive);
  int16_t result = 0;
  screenui::make_and_enter_path(in.ui, result, "\\");
}

// The general error handler: the error box, then the finish (Enter) or the module screen
// (the box's back keys, thrown as ToModuleScreen).
Step general_error(Installer& in, const runtime::RuntimeError& error) {
  in.ui.files.close_all();
  in.ui.common.request.GeneralText = error_text(error.number(), 0);
  error_box(in);
  return Step::Finish;
}

// The finish runs once. A run-time error inside it is shown once in the error box and the
// program ends on the start drive (running the finish again would fail the same way).
int run_finish(Installer& in) {
  try {
    return finish(in);
  } catch (const runtime::RuntimeError& error) {
    try {
      general_error(in, error);
    } catch (const ToModuleScreen&) {
    }
  } catch (const ToModuleScreen&) {
  } catch (const ToFinish&) {
  } catch (const ToMenuLoopStart&) {
  }
  in.ui.files.close_all();
  return_to_start_drive(in);
  return 1;
}

Step run_step(Installer& in, Step step) {
  switch (step) {
    case Step::MemoryCheck:
      check_memory(in);
      return Step::MenuLoopStart;
    case Step::MenuLoopStart:
      return menu_loop_start(in);
    case Step::ModuleScreen:
      return module_screen(in);
    case Step::InstallerMenu:
      return installer_menu(in);
    case Step::ModuleList:
      return module_list(in);
    case Step::AllPrograms:
      return all_programs(in);
    case Step::TargetDrives:
      return target_drives(in);
    case Step::Confirmation:
      return confirmation(in);
    case Step::InstallLoop:
      return install_loop(in);
    case Step::Finish:
      break;
  }
  return Step::Finish;
}

int run_steps(Installer& in) {
  Step step = Step::MemoryCheck;
  for (;;) {
    if (step == Step::Finish) return run_finish(in);
    try {
      try {
        step = run_step(in, step);
      } catch (const runtime::RuntimeError& error) {
        step = general_error(in, error);
      }
    } catch (const ToModuleScreen&) {
      // A box inside the install loop leaves the program or data drive current; the module
      // screen reads its mask from the start drive, and so does the next menu-loop start.
      // Before the first menu-loop start there is no program list to show yet.
      in.ui.files.close_all();
      if (in.state.MenuStarted) {
        int16_t drive = in.state.StartDriveNumber;
        screenui::select_drive(in.ui, 2, drive);
        step = Step::ModuleScreen;
      } else {
        step = Step::MenuLoopStart;
      }
    } catch (const ToFinish&) {
      step = Step::Finish;
    } catch (const ToMenuLoopStart&) {
      step = Step::MenuLoopStart;
    }
  }
}

}  // namespace

std::string error_text(int number, int line) {
  return " FEHLER" + runtime::str_integer(number) + " IN ZEILE" + runtime::str_integer(line) + " ";
}

void parse_command_line(InstallerState& state, const std::string& tail) {
  const std::string text = runtime::ucase(tail);
  const double level = std::round(runtime::val(text));
  state.TraceLevel = static_cast<int16_t>(std::clamp(level, -32768.0, 32767.0));
  state.NtMode.clear();
  if (text.find("NT") != std::string::npos) {
    state.NtMode = "NT";
    state.TraceLevel = 0;
  }
}

int main(platform::shell::ProgramContext& context) {
  auto in = std::make_unique<Installer>(context.machine);
  projshell::RecordHooks hooks;
  in->ui.install_shell(&hooks);
  try {
    read_start_files(*in);
  } catch (const runtime::RuntimeError& error) {
    // BCONF and NAMPR.TXT are read before the error handler is in place.
    return runtime::end_with_error(context.machine, error);
  }
  InstallerState& st = in->state;
  parse_command_line(st, context.tail);
  st.SharedDiskDone = {};
  set_identity(*in);
  st.MaskPath = "\\KORVINE\\SETUP\\DUROV.MSK";
  // Until the first menu-loop start names it, the start drive is the drive current now, so that
  // a finish reached from the memory check returns there.
  int16_t drive = 0;
  screenui::get_current_drive(in->ui, drive);
  st.StartDriveNumber = drive;
  return run_steps(*in);
}

}  // namespace installer
