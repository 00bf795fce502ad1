// The print output's texts: the captured header lines and the page-header texts, and the
// lines and items loaded from the print header file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace masklib {

struct PrintHeaderTexts {
  std::array<std::string, 21> line{};  // 1-10 group 0, 11-15 group 1, 16-20 group 2
  std::string identifier = std::string(16, ' ');
  std::string project = std::string(50, ' ');
  std::string title = std::string(50, ' ');
  std::string version = std::string(5, ' ');
  std::string position = std::string(50, ' ');
  // The next page end prints no header (control 2 with 19).
  bool skip_next_header = false;
  // The footer rule is printed without the margin shift.
  bool printing_footer = false;
  PrintHeaderTexts() { line.fill(std::string(80, ' ')); }
};

// What the print header file gave: ten header lines with their attribute words and fourteen
// five-character items with their values, plus the value of record 1.
struct PrintHeaderFile {
  std::array<std::string, 11> line{};
  std::array<int32_t, 11> attribute{};
  std::array<std::string, 15> item{};
  std::array<int32_t, 15> item_value{};
  int32_t first_value = 0;
  int32_t unit = 0;  // the unit it was opened on
  PrintHeaderFile() {
    line.fill(std::string(80, ' '));
    item.fill(std::string(5, ' '));
  }
};

}  // namespace masklib
