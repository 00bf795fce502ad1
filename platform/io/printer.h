// The printer on LPT1: bytes go to a host file. Until an output file is set the printer is
// off line and what is printed is dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace platform::io {

class Printer {
 public:
  // Opens (creates or truncates) the output file. False with a message in error() when the
  // file cannot be opened; the printer is then off line.
  bool set_output(const std::filesystem::path& path);
  const std::filesystem::path& output() const { return path_; }
  const std::string& error() const { return error_; }

  void write(std::string_view bytes);
  void write(uint8_t byte) { write(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }

  // The printer status byte (INT 17h 02h): 90h ready (not busy, selected); 20h (paper out,
  // not selected) without an output file; 98h with an I/O error after a failed write.
  static constexpr uint8_t kNotBusy = 0x80, kSelected = 0x10, kPaperOut = 0x20, kIoError = 0x08;
  uint8_t status() const;
  bool ready() const { return out_.is_open() && out_.good(); }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::string error_;
};

}  // namespace platform::io
