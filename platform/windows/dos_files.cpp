/*
 * Moves whole files between the machine's DOS and strings, closing each handle before it returns
 * and turning a failed step into nullopt or false, and compares names by folding ASCII letters
 * alone.
 */
#include "platform/windows/dos_files.h"

namespace platform::windows {

std::optional<std::string> read_dos_file(dos::Dos& dos, std::string_view path) {
  auto opened = dos.open(path, dos::OpenMode::Read);
  if (!opened.ok()) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  for (;;) {
    auto got = dos.read(opened.value, chunk, sizeof chunk);
    if (!got.ok()) {
      dos.close(opened.value);
      return std::nullopt;
    }
    // A good read of no bytes marks the end of the file; an empty file thus gives an empty string,
    // not nullopt.
    if (got.value == 0) break;
    bytes.append(chunk, got.value);
  }
  dos.close(opened.value);
  return bytes;
}

bool write_dos_file(dos::Dos& dos, std::string_view path, std::string_view bytes) {
  auto created = dos.create(path);
  if (!created.ok()) return false;
  auto written = dos.write(created.value, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The handle is closed even after a failed write, and a short write or a failed close counts as
  // failure too.
  bool closed = dos.close(created.value).ok();
  return written.ok() && written.value == bytes.size() && closed;
}

bool dos_file_exists(dos::Dos& dos, std::string_view path) {
  auto attributes = dos.get_attributes(path);
  return attributes.ok() && !(attributes.value & (dos::kDirectory | dos::kVolume));
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

}  // namespace platform::windows
