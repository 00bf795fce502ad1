#include "tools/memprobe/memprobe.h"

#include <algorithm>

#include "platform/machine.h"
#include "runtime/text_file.h"

namespace tools::memprobe {

MemorySizes mem(platform::Machine& machine) {
  MemorySizes sizes;
  const uint32_t free = std::min<uint32_t>(machine.config().free_memory, INT32_MAX);
  sizes.available = static_cast<int32_t>(free);
  sizes.base = machine.config().base_memory_kb;  // 16-bit count, high half 0
  return sizes;
}

int main(platform::shell::ProgramContext& context) {
  const MemorySizes sizes = mem(context.machine);
  auto report = runtime::TextFile::open(context.machine.dos(), "C:\\MEMTEST.TMP", "wt");
  if (!report) return 1;
  report->printf("%ld\n%ld\n", static_cast<long>(sizes.base) * 1024,
                 static_cast<long>(sizes.available));
  // The close result is the exit code: -1 (as DOS passes on its low byte, 255) when the
  // report could not be written completely.
  return report->close() == 0 ? 0 : 255;
}

}  // namespace tools::memprobe
