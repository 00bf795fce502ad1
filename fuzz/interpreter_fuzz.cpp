// The command interpreter on a command line (the input up to its first NUL) and a batch file
// (the rest) in a scratch drive: whatever they do stays inside the drive and leaves no
// temporary behind. A budget of command lines ends inputs that loop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "platform/dos/dos.h"

constexpr int kBudget = 600;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  const auto parts = fuzz::split_parts(input, 2);
  fuzz::Scratch scratch;
  platform::Machine& m = scratch.machine();
  scratch.run_programs(kBudget);
  scratch.write("SUB/A.TXT", "eins\r\n");
  scratch.write("FUZZ.BAT", parts[1]);
  try {
    m.exec("C:\\COMMAND.COM", " /C " + parts[0]);
    m.exec("C:\\COMMAND.COM", " /C FUZZ.BAT eins zwei");
  } catch (const fuzz::BudgetSpent&) {
  }
  scratch.check(!fuzz::contains_nocase(input, "TMP"));
  return 0;
}
