// PKUNZIP on archive bytes: with and without -o, nothing is written outside the target
// directory, no temporary is left, and the exit code is one the unpacker documents.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/scratch.h"
#include "platform/shell/pkunzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string_view input = fuzz::as_text(data, size);
  fuzz::Scratch scratch;
  platform::Machine& m = scratch.machine();
  m.dos().set_free_space_override('C', 4 << 20);
  scratch.write("ARC.ZIP", input);
  for (const char* tail : {" -o ARC C:\\OUT\\", " ARC C:\\OUT\\ *.*"}) {
    platform::shell::ProgramContext ctx{m, "C:\\PKUNZIP.EXE", "PKUNZIP", tail};
    const int code = platform::shell::pkunzip_main(ctx);
    if (code != 0 && code != 1 && code != 3 && code != 4)
      fuzz::fail("exit code " + std::to_string(code));
  }
  for (const auto& e : fs::directory_iterator(scratch.drive())) {
    const std::string name = e.path().filename().string();
    if (name != "ARC.ZIP" && name != "OUT" && name != "LINK")
      fuzz::fail("written outside the target: " + name);
  }
  scratch.check(!fuzz::contains_nocase(input, "TMP"));
  return 0;
}
