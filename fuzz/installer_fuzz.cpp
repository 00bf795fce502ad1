// The installer's inputs from the medium: the program list (the input up to its first NUL),
// the disk list of program 1 (up to the second), the scripts of disks 1 and 2 (the rest, cut
// at a third NUL). The list is parsed; program 1 is then installed from a medium on the
// scratch drive with no key to answer its questions. Whatever the scripts do stays inside the
// drive and leaves no temporary behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "installer/installer_state.h"
#include "installer/menu.h"
#include "installer/steps.h"
#include "platform/host/headless.h"
#include "platform/host/stop.h"
#include "runtime/errors.h"

constexpr int kBudget = 300;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  const auto parts = fuzz::split_parts(input, 4);
  const installer::ProgramListResult list =
      installer::parse_program_list(fuzz::split_lines(parts[0]));
  if (!list.ok && list.message.empty()) fuzz::fail("a refused program list without a message");

  fuzz::Scratch scratch;
  platform::Machine& m = scratch.machine();
  scratch.run_programs(kBudget);
  scratch.write("KORVINE/D1.DIS", parts[1]);
  scratch.write("KORVINE/DISK1/HD", parts[2]);
  scratch.write("KORVINE/DISK2/HD", parts[3]);
  scratch.write("KORVINE/DISK2/A.TXT", "eins\r\n");
  m.bios().set_mode(0x10);

  installer::Installer in(m);
  in.ui.common.pointer.PtrXMax = 639;
  in.ui.common.pointer.PtrYMax = 349;
  in.ui.common.pointer.TextRows = 25;
  in.state.StartDrive = "C:";
  in.state.ProgramDrive = "C";
  in.state.DataDrive = "C";
  in.state.Programs.Word[installer::ProgramTable::cell(1, 1)] = -1;
  platform::host::HeadlessRunner no_keys(m, {});
  try {
    installer::install_loop(in);
  } catch (const fuzz::BudgetSpent&) {
  } catch (const platform::host::RunStopped&) {
  } catch (const runtime::RuntimeError&) {
  } catch (const installer::ToModuleScreen&) {
  } catch (const installer::ToFinish&) {
  } catch (const installer::ToMenuLoopStart&) {
  }
  scratch.check(!fuzz::contains_nocase(input, "TMP"));
  return 0;
}
