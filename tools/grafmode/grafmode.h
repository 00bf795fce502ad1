// GRAFMODE: puts the screen into the 640 x 350 16-colour graphics mode, for the batch files
// that start programs which expect the graphics screen to be set up already.
#pragma once

#include "platform/shell/program.h"

namespace tools::grafmode {

// Sets video mode 10h through the BIOS; exit code 0.
int main(platform::shell::ProgramContext& context);

}  // namespace tools::grafmode
