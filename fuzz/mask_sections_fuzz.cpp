// Mask sections: any mask file read for sections 0 to 6 shows or fails with a run-time error
// and closes its file again in every case.
#include <cstddef>
#include <cstdint>

#include "fuzz/scratch.h"
#include "runtime/errors.h"
#include "screenui/mask_sections.h"
#include "screenui/program_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch scratch;
  platform::Machine& m = scratch.machine();
  m.bios().set_mode(0x10);
  screenui::ProgramContext ctx(m);
  ctx.common.pointer.PtrXMax = 639;
  ctx.common.pointer.PtrYMax = 349;
  ctx.common.pointer.TextRows = 25;
  scratch.write("M.MSK", fuzz::as_text(data, size));
  for (int16_t section = 0; section <= 6; ++section) {
    try {
      screenui::read_mask_section(ctx, "C:\\M.MSK", section);
    } catch (const runtime::RuntimeError&) {
    }
    if (ctx.files.is_open(screenui::kMaskSectionFileNumber))
      fuzz::fail("the mask file stayed open after section " + std::to_string(section));
  }
  scratch.check();
  return 0;
}
