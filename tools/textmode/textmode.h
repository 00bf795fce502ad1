// TEXTMODE: puts the screen back into the 80 x 25 colour text mode.
#pragma once

#include "platform/shell/program.h"

namespace tools::textmode {

// Sets video mode 03h through the BIOS; exit code 0.
int main(platform::shell::ProgramContext& context);

}  // namespace tools::textmode
