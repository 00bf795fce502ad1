// The command interpreter on a command line (the input up to its first NUL) and a batch file
// (the rest) in a scratch drive: whatever they do stays inside the drive and leaves no
// temporary behind. A budget of command lines ends inputs that loop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "platform/dos/dos.h"
#include "platform/shell/pkunzip.h"

namespace {

struct BudgetSpent {};
constexpr int kBudget = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  const auto parts = fuzz::split_parts(input, 2);
  fuzz::Scratch scratch;
  platform::Machine& m = scratch.machine();
  m.programs().add("PKUNZIP", platform::shell::pkunzip_main);
  m.dos().devices().console_read = [] { return -1; };
  m.dos().set_free_space_override('C', 4 << 20);  // a loop that doubles a file ends here
  int lines = 0;
  m.set_command_log([&lines](std::string_view) {
    if (++lines > kBudget) throw BudgetSpent{};
  });
  scratch.write("SUB/A.TXT", "eins\r\n");
  scratch.write("FUZZ.BAT", parts[1]);
  scratch.write("PKUNZIP.EXE", "KORVINE-PC PROGRAM PKUNZIP\r\n");
  try {
    m.exec("C:\\COMMAND.COM", " /C " + parts[0]);
    lines = 0;
    m.exec("C:\\COMMAND.COM", " /C FUZZ.BAT eins zwei");
  } catch (const BudgetSpent&) {
  }
  scratch.check(!fuzz::contains_nocase(input, "TMP"));
  return 0;
}
