// QUENSAL: writes the machine's base memory and the memory free to a program into
// C:\MEMTEST.TMP, two decimal lines, for the installer's memory check.
#pragma once

#include <cstdint>

#include "platform/shell/program.h"

namespace platform {
class Machine;
}

namespace tools::memprobe {

struct MemorySizes {
  int32_t available = 0;  // bytes a program loaded here can use
  int32_t base = 0;       // base memory in kilobytes, as the BIOS memory-size service gives it
};

// The machine's memory settings stand in for the measurement over the program's own memory
// block and the free heap: the free memory the machine reports to a started program.
MemorySizes mem(platform::Machine& machine);

int main(platform::shell::ProgramContext& context);

}  // namespace tools::memprobe
