/*
 * Sets up the shared state of a program run and turns its ways of ending into an exit code. The
 * constructors fill the text tables with blanks at full width, so routines find lines of fixed
 * length before anything is loaded. run_mask_program builds one context, hands it to the body and
 * catches the stops thrown below it.
 */
#include "masklib/mask_context.h"

#include "masklib/dos_services.h"
#include "masklib/help_windows.h"
#include "masklib/program_info.h"
#include "masklib/take_over_picker.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/shell/program.h"
#include "runtime/errors.h"
#include "runtime/formatted.h"

namespace masklib {

// Entries count from 1. A number out of range and an entry of blanks both give an empty string, so
// callers cannot tell them apart; trailing blanks are cut, leading ones stay.
std::string DirectoryTable::directory(int32_t n) const {
  if (n < 1 || n > kEntries) return std::string();
  const std::string& p = path[size_t(n)];
  const size_t last = p.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : p.substr(0, last + 1);
}

ParameterTable::ParameterTable() { blank_lines(); }

void ParameterTable::blank_lines() {
  line.fill(std::string(kLineLength, ' '));
  as_read.fill(std::string(kLineLength, ' '));
}

CurrentMask::CurrentMask() { line.fill(std::string(80, ' ')); }

ListDefinitions::ListDefinitions() {
  for (auto& row : text) row.fill(std::string(80, ' '));
}

// The hooks capture nothing and work on the context passed to them.
MaskContext::MaskContext(platform::Machine& m) : machine(m), files(m.dos()) {
  work.hooks.show_field_help = [](MaskContext& c) { show_field_help(c, 0); };
  work.hooks.show_program_information = [](MaskContext& c, const std::string& number) {
    show_program_information(c, number);
  };
  work.hooks.pick_takeover_value = [](MaskContext& c, std::string& text, int32_t length,
                                      int32_t& result) {
    pick_takeover_value(c, text, length, result);
  };
}

namespace {

// A run-time stop: the message goes to the console as the run-time writes its stops, and the
// chain of programs ends so the calling batch file does not run a stale CHAIN.BAT.
int end_with_stop(platform::shell::ProgramContext& program, MaskContext& ctx,
                  const std::string& message) {
  program.machine.console_write("\r\n" + message + "\r\n");
  write_chain_batch(ctx, "ENDE ");
  return 1;
}

}  // namespace

int run_mask_program(platform::shell::ProgramContext& program,
                     const std::function<int(MaskContext&)>& body) {
  // Built outside the try block because the handlers still need it to write the chain file.
  MaskContext ctx(program.machine);
  try {
    return body(ctx);
  } catch (const ProgramStopped& stop) {
    return stop.code;
  } catch (const RunStop& stop) {
    return end_with_stop(program, ctx, stop.what());
  } catch (const runtime::FormatError& error) {
    return end_with_stop(program, ctx, error.what());
  } catch (const runtime::RuntimeError& error) {
    return end_with_stop(program, ctx, error.what());
  }
}

}  // namespace masklib
