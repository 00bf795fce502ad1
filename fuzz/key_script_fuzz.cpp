// Key scripts: any text parses into steps and errors; every snapshot name stays inside the
// snapshot folder and every step names a line of the script.
#include <cstddef>
#include <cstdint>

#include "fuzz/scratch.h"
#include "platform/host/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const platform::host::KeyScript script = platform::host::parse_key_script(text);
  const size_t lines = fuzz::split_lines(text).size();
  int previous = 0;
  for (const platform::host::Step& step : script.steps) {
    if (step.line < 1 || static_cast<size_t>(step.line) > lines || step.line < previous)
      fuzz::fail("a step with a line number outside the script");
    previous = step.line;
    if (step.kind == platform::host::Step::Kind::Snap &&
        !platform::host::valid_snap_name(step.text))
      fuzz::fail("a snapshot name that could leave its folder: " + step.text);
  }
  return 0;
}
