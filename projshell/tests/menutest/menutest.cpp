/*
 * Sets up the shared state from the configuration files and then drives the shell in a loop: each
 * frame_service call puts a return code into the variable it was given, and the loop does the work
 * for that code and calls again. File 3 is the channel between the two sides: the shell leaves it
 * open, and the loop writes or reads it and closes it. The setup has a fixed order, since the
 * colours and the pointer position come from configuration lines that must be loaded first.
 */
#include "projshell/tests/menutest/menutest.h"

#include <algorithm>

#include <string>
#include <vector>

#include "devices/mouse.h"
#include "devices/video.h"
#include "platform/machine.h"
#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/shell.h"
#include "projshell/tests/menutest/menutest_mask.h"
#include "runtime/cp437.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "screenui/frame_service.h"
#include "screenui/program_context.h"

namespace projshell::testing {

namespace {

constexpr int kDataFile = 3;

// The colour numbers of BCONF line 19, separated by commas or blanks (the mask library's
// programs read the blank form); entries that are missing stay 0.
void read_colours(screenui::ProgramContext& ctx) {
  // A copy, so turning the commas into blanks leaves the stored configuration line as it was.
  std::string line = ctx.common.shell.ConfigLines[19];
  for (char& ch : line)
    if (ch == ',') ch = ' ';
  // A run of separators counts as one: "1, 4,7" puts 1, 4 and 7 into entries 1, 2 and 3. Entry 0
  // is not touched, and numbers after the 19th are ignored.
  size_t at = line.find_first_not_of(' ');
  for (size_t k = 1; k <= 19 && at != std::string::npos; ++k) {
    const size_t end = line.find(' ', at);
    ctx.common.ColourTable[k] = leading_number(line.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
}

void start_pointer(screenui::ProgramContext& ctx, const std::string& device) {
  screenui::PointerState& p = ctx.common.pointer;
  platform::Machine& m = ctx.machine;
  // The middle of the 640 by 350 screen, kept when the configuration line gives no position.
  p.PtrX = 320;
  p.PtrY = 175;
  int16_t x = 0, y = 0;
  if (read_pointer_config_line(ctx.common.shell.ConfigLines[kPointerConfigLine], x, y)) {
    p.PtrX = x;
    p.PtrY = y;
  }
  // Any first word but KEINE asks for the mouse, so an empty command tail or MASKE as the first
  // word does too. The request is withdrawn below when the reset reports no mouse.
  p.PtrDevice = device == "KEINE" ? 0 : 2;
  if (p.PtrDevice == 2) {
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(m, present, buttons);
    if (present == 0) p.PtrDevice = 0;
  }
  if (p.PtrDevice == 2) {
    int16_t dx = 0, dy = 0, button = 0;
    m.mouse().move_to(p.PtrX, p.PtrY);
    devices::read_mouse_motion(m, dx, dy, button);
  }
}

// Return codes 6 and 7: the computation program MASKTEST computes the position the work list
// names and hands back through CHAIN.BAT.
[[noreturn]] void hand_over_to_computation(screenui::ProgramContext& ctx) {
  show_loading(ctx);
  // CHAIN.BAT has to be written first, because end_program does not come back.
  write_chain_batch(ctx, "MASKTEST", kChainBatch);
  end_program(ctx);
}

// The input listing (return code 5 with arg 2): the data lines go to DRUCK.LST in the current
// directory, the listing file the output program prints or shows.
constexpr float kListingArg = 2;

void write_listing(screenui::ProgramContext& ctx, const std::vector<std::string>& data) {
  try {
    write_text_lines(ctx, kDataFile, "DRUCK.LST", data);
  } catch (const runtime::RuntimeError& error) {
    ctx.files.close_all();
    // Thrown rather than returned, so that the exit code leaves the loop of menutest_main directly
    // from this helper.
    throw platform::shell::ProgramExit{runtime::end_with_error(ctx.machine, error)};
  }
}

// Both variables go in and come out: the shell replaces them with its return code and its
// argument.
void call(screenui::ProgramContext& ctx, float& code, float& arg) {
  screenui::frame_service(ctx, code, arg);
}

}  // namespace

int menutest_main(platform::shell::ProgramContext& program) {
  screenui::ProgramContext ctx(program.machine);
  screenui::SharedCommon& sc = ctx.common;
  devices::set_graphics_mode(ctx.gfx());
  Shell shell;
  ctx.install_shell(&shell);

  sc.FileNumber = 2;
  try {
    read_screen_config_lines(ctx);
    sc.ProjectDir = read_install_status(ctx);
  } catch (const runtime::RuntimeError& error) {
    return runtime::end_with_error(program.machine, error);
  }
  read_colours(ctx);
  screenui::PointerState& p = sc.pointer;
  p.PtrXMax = 639;
  p.PtrYMax = 349;
  p.TextRows = 25;
  p.PtrLastRow = p.PtrLastCol = 1;
  p.RepeatDelay = 0.3f;
  sc.InputSource = 1;
  sc.OutputMode = 1;
  // No clock on the key line: a headless run whose script is used up ends once the picture
  // stands still.
  sc.ClockMode = -1;
  sc.ProgramId = "F.078";
  sc.PartnerProgramId = "F.078";
  sc.ProgramTitle = "1MENUTEST";
  sc.VersionText = "1.00a";
  sc.ReleaseText = "001";
  sc.StartBatchName = "MENUTEST.BAT";
  sc.request.HelpFile = "MENUTEST";
  sc.request.ValueKinds1 = sc.request.ValueKinds2 = -1;
  std::vector<std::string> args = program.args();
  for (std::string& a : args) a = runtime::ucase(a);
  start_pointer(ctx, args.empty() ? std::string() : args.front());
  const bool mask = std::find(args.begin(), args.end(), "MASKE") != args.end();

  float code = 13, arg = 0;
  call(ctx, code, arg);
  for (;;) {
    const int returned = int(code);
    // The next call is code 14 with arg 0 unless a case leaves the program; only case 5 changes
    // the argument.
    float next = 14, next_arg = 0;
    switch (returned) {
      case 4:
      case 3: {
        // Code 3 gets variables of its own, so its results do not disturb the code and arg of the
        // loop.
        float init = 3, none = 0;
        call(ctx, init, none);
        if (returned == 4 && ctx.files.is_open(kDataFile)) {
          ctx.files.print(kDataFile, {"MENUTEST DATEN " + sc.shell.PositionName});
          if (mask)
            for (const std::string& line : menutest_mask(ctx, shell))
              ctx.files.print(kDataFile, {line});
        }
        ctx.files.close(kDataFile);
        break;
      }
      case 5: {
        std::vector<std::string> data;
        // When file 3 is not open, data stays empty, and a listing is still written, with no lines
        // in it.
        if (ctx.files.is_open(kDataFile)) {
          while (!ctx.files.eof(kDataFile)) data.push_back(ctx.files.line_input(kDataFile));
          ctx.files.close(kDataFile);
        }
        if (arg == kListingArg) write_listing(ctx, data);
        next_arg = arg;
        break;
      }
      case 6:
      case 7:
        // No break is needed: the function never returns, so control cannot run on into case 1.
        hand_over_to_computation(ctx);
      case 1:
        return 0;
      default:
        break;
    }
    code = next;
    arg = next_arg;
    call(ctx, code, arg);
  }
}

void register_menutest(platform::shell::ProgramRegistry& registry) {
  registry.add("MENUTEST", menutest_main);
}

}  // namespace projshell::testing
