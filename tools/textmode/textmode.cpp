/*
 * One BIOS call on the context's machine does the whole job.
 */
#include "tools/textmode/textmode.h"

#include "platform/machine.h"

namespace tools::textmode {

int main(platform::shell::ProgramContext& context) {
  context.machine.bios().set_mode(0x03);
  return 0;
}

}  // namespace tools::textmode
