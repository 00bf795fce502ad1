// The LZ copy: any source expands or copies without harm; the answer is the size written, and
// a source that is not in the compressed form is copied byte for byte.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/scratch.h"
#include "platform/windows/api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace w = platform::windows;
  const std::string_view input = fuzz::as_text(data, size);
  fuzz::Scratch scratch;
  scratch.write("IN.DAT", input);
  w::OfStruct in_of, out_of;
  const int source = w::LZOpenFile(scratch.machine(), "C:\\IN.DAT", in_of, w::kOfRead);
  const int target = w::LZOpenFile(scratch.machine(), "C:\\OUT.DAT", out_of, w::kOfCreate);
  if (source < 0 || target < 0) fuzz::fail("cannot open the files of the copy");
  const int32_t written = w::LZCopy(scratch.machine(), source, target);
  w::LZClose(scratch.machine(), source);
  w::LZClose(scratch.machine(), target);
  std::ifstream out(scratch.drive() / "OUT.DAT", std::ios::binary);
  const std::string result{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()};
  if (written >= 0 && static_cast<size_t>(written) != result.size())
    fuzz::fail("the answer is not the size written");
  if (!input.starts_with(std::string_view("SZDD\x88\xf0\x27\x33", 8)) && result != input)
    fuzz::fail("a plain source was not copied as it is");
  scratch.check();
  return 0;
}
