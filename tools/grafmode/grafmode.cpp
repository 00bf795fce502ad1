/*
 * Makes one BIOS mode call and ends with exit code 0.
 */
#include "tools/grafmode/grafmode.h"

#include "platform/machine.h"

namespace tools::grafmode {

int main(platform::shell::ProgramContext& context) {
  context.machine.bios().set_mode(0x10);
  return 0;
}

}  // namespace tools::grafmode
