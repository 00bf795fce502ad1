// A machine with drives C:, D: and E: on temporary folders, its console captured and its
// keyboard fed from a string.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace shelltest {

// Tests act on the machine through m_ and prepare or check files on the host side with the helpers
// below, without going through DOS.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    tmp_.mkdir("c");
    tmp_.mkdir("d");
    tmp_.mkdir("e");
    EXPECT_TRUE(m_.dos().map_drive('C', tmp_.path() / "c").ok());
    EXPECT_TRUE(m_.dos().map_drive('D', tmp_.path() / "d").ok());
    EXPECT_TRUE(m_.dos().map_drive('E', tmp_.path() / "e").ok());
    m_.dos().select_drive(2);
    m_.set_console_sink([this](std::string_view s) { console_ += s; });
    m_.set_command_log([this](std::string_view l) { log_.emplace_back(l); });
    // Reads on from keys_pos_, so a test may append to keys_ between commands. The cast keeps
    // bytes from 0x80 up positive: 0xFF is returned as 255 and cannot be taken for the -1 that
    // marks the end.
    m_.dos().devices().console_read = [this]() -> int {
      if (keys_pos_ >= keys_.size()) return -1;
      return static_cast<unsigned char>(keys_[keys_pos_++]);
    };
  }

  // Host files by drive-relative path: file("C:\\KORVINE\\A.EXE").
  void write(std::string_view dos_path, std::string_view bytes) {
    tmp_.write(host_rel(dos_path), bytes);
  }
  std::string read(std::string_view dos_path) { return tmp_.read(host_rel(dos_path)); }
  bool exists(std::string_view dos_path) { return tmp_.exists(host_rel(dos_path)); }
  void mkdir(std::string_view dos_path) { tmp_.mkdir(host_rel(dos_path)); }

  // A program stub naming a registered program.
  void stub(std::string_view dos_path, std::string_view line) {
    write(dos_path, std::string(line) + "\r\n");
  }

  std::string take_console() {
    std::string s = std::move(console_);
    // A moved-from string has no specified content, so it is cleared explicitly.
    console_.clear();
    return s;
  }

  // Needs a path with a drive, as the first two characters are taken for it. Only the drive letter
  // is lowered: C:\KORVINE\A.EXE becomes c/KORVINE/A.EXE.
  static std::string host_rel(std::string_view dos_path) {
    std::string r(1, static_cast<char>(std::tolower(static_cast<unsigned char>(dos_path[0]))));
    for (char c : dos_path.substr(2)) r += c == '\\' ? '/' : c;
    return r;
  }

  testsupport::TempDir tmp_;
  platform::Machine m_;
  std::string console_;
  std::vector<std::string> log_;
  std::string keys_;
  size_t keys_pos_ = 0;
};

}  // namespace shelltest
