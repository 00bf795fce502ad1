#include "platform/io/printer.h"

#include <cerrno>
#include <cstring>

namespace platform::io {

bool Printer::set_output(const std::filesystem::path& path) {
  out_.close();
  out_.clear();
  path_ = path;
  error_.clear();
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) {
    error_ = "cannot open the printer file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void Printer::write(std::string_view bytes) {
  if (!ready() || bytes.empty()) return;
  out_.write(bytes.data(), std::streamsize(bytes.size()));
  // Flushed at once so the file is complete whenever the run ends.
  out_.flush();
  if (!out_.good()) error_ = "cannot write the printer file " + path_.string();
}

uint8_t Printer::status() const {
  if (!out_.is_open()) return kPaperOut;  // off line: not selected, no paper
  if (!out_.good()) return uint8_t(kNotBusy | kSelected | kIoError);
  return uint8_t(kNotBusy | kSelected);
}

}  // namespace platform::io
