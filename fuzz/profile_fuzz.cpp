// Initialisation-file values: the input's first two lines name a section and a key, the rest
// is the file. The answer always fits the buffer, is NUL-ended, and a smaller buffer gets a
// prefix of what a larger one gets.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "platform/windows/api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(fuzz::as_text(data, size));
  std::vector<std::string> parts;
  size_t at = 0;
  for (int i = 0; i < 2; ++i) {
    size_t lf = input.find('\n', at);
    if (lf == std::string::npos) lf = input.size();
    parts.push_back(input.substr(at, lf - at));
    at = std::min(input.size(), lf + 1);
  }
  fuzz::Scratch scratch;
  scratch.write("FUZZ.INI", std::string_view(input).substr(at));
  std::string previous;
  for (size_t capacity : {1u, 2u, 9u, 300u}) {
    std::vector<char> buffer(capacity, '\x7f');
    const int n = platform::windows::GetPrivateProfileString(scratch.machine(), parts[0], parts[1],
                                                             "DEFAULT", buffer, "C:\\FUZZ.INI");
    if (n < 0 || static_cast<size_t>(n) >= capacity || buffer[static_cast<size_t>(n)] != '\0')
      fuzz::fail("answer does not fit its buffer");
    std::string got(buffer.data(), static_cast<size_t>(n));
    if (got.substr(0, previous.size()) != previous)
      fuzz::fail("a larger buffer answered a different value");
    previous = got;
  }
  scratch.check();
  return 0;
}
