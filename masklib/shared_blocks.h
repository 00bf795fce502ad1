// The mask library's shared blocks besides the screen block: the program's identity, the
// computation programs' numbered values, file units and position texts, the directory
// table, the numbered parameters with their lines, the mask last loaded and the list
// definitions of the masks. All of them start zero or blank with every program run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "masklib/run_stop.h"

namespace masklib {

// Signed 32-bit entries numbered 1..N. An index outside is a run-time stop, never a write
// out of bounds.
template <int32_t N>
class NumberedValues {
 public:
  static constexpr int32_t kSize = N;
  int32_t& operator[](int32_t n) {
    check(n);
    return v_[size_t(n)];
  }
  int32_t operator[](int32_t n) const {
    check(n);
    return v_[size_t(n)];
  }
  void clear() { v_.fill(0); }

 private:
  static void check(int32_t n) {
    if (n < 1 || n > N)
      throw RunStop("*F* INDEX " + std::to_string(n) + " AUSSERHALB 1-" + std::to_string(N));
  }
  std::array<int32_t, size_t(N) + 1> v_{};
};

// The program's name, code and version with the texts around them.
struct ProgramIdentity {
  std::string name = std::string(50, ' ');
  std::string code = std::string(5, ' ');
  std::array<std::string, 5> texts12{std::string(12, ' '), std::string(12, ' '),
                                     std::string(12, ' '), std::string(12, ' '),
                                     std::string(12, ' ')};
  std::string environment_text = std::string(12, ' ');  // from the environment file
  std::string version = std::string(5, ' ');
  std::array<std::string, 5> texts5{std::string(5, ' '), std::string(5, ' '),
                                    std::string(5, ' '), std::string(5, ' '),
                                    std::string(5, ' ')};
  // The copies kept by the program-information window.
  std::string info_name = std::string(50, ' ');
  std::string info_version = std::string(5, ' ');
  // The release text the program stores (five NUL characters until then), and the station
  // and area the window last found in the data path.
  std::string release = std::string(5, '\0');
  std::string info_station;
  std::string info_area;
};

// The computation programs' values; the print output keeps its state in entries up to 120.
using EnvironmentValues = NumberedValues<120>;
// File unit numbers and device settings.
using FileUnits = NumberedValues<30>;

struct PositionTexts {
  std::string text1 = std::string(50, ' ');
  std::string text2 = std::string(16, ' ');
  std::string text3 = std::string(14, ' ');
  std::string text4 = std::string(50, ' ');
  std::string text5 = std::string(5, ' ');
  int32_t number = 0;  // the position number (first entry of the position state)
};

// The value take-over picker's words between calls: whether its work file of positions is
// built, where the project path ends, how many positions it holds, and which position's
// values are listed.
struct TakeoverState {
  int32_t list_state = 0;  // 0 the work file is not built, 1 built
  int32_t path_end = 0;
  int32_t position_count = 0;
  int32_t chosen_position = 0;
};

// Directory numbers 1-10 name entries of the directory table.
using DirectoryNumbers = NumberedValues<10>;

struct DirectoryTable {
  static constexpr int32_t kEntries = 10;
  std::array<std::string, kEntries + 1> path{};  // entry 0 unused; up to 80 characters
  // The directory of number n, "" for 0, numbers outside and empty entries.
  std::string directory(int32_t n) const;
};

// The numbered parameters and the 35 lines of the parameter file they come from.
struct ParameterTable {
  static constexpr int32_t kEntries = 100, kLines = 35, kLineLength = 80;
  NumberedValues<kEntries> value;
  std::array<std::string, kLines + 1> line{};  // lines 1-35, 80 characters
  // The file as read: every line whole, and the 80-character view of lines 1-35 as read, so
  // that a line nobody changed is written back whole.
  std::vector<std::string> file_line;
  std::array<std::string, kLines + 1> as_read{};
  ParameterTable();
  void blank_lines();
};

// The mask last loaded: 24 lines and the 15 header values of one block.
struct CurrentMask {
  static constexpr int32_t kLines = 24, kValues = 15;
  std::array<std::string, kLines + 1> line{};
  std::array<int32_t, kValues + 1> value{};
  CurrentMask();
};

// The lists the masks define for the calling program (up to 10).
struct ListDefinitions {
  static constexpr int32_t kLists = 10, kRows = 24;
  // text[row][list], rows and lists from 1.
  std::array<std::array<std::string, kLists + 1>, kRows + 1> text{};
  // One value per list, in the order the loader keeps them: H5, H2, H1, H3, H4, (unused),
  // H6, H7.
  std::array<std::array<int32_t, kLists + 1>, 8> value{};
  ListDefinitions();
};

// Two blocks the program start clears for the programs: five texts and counters.
struct ProgramCounters {
  std::array<std::string, 5> text{std::string(50, ' '), std::string(50, ' '),
                                  std::string(50, ' '), std::string(50, ' '),
                                  std::string(50, ' ')};
  NumberedValues<11> counter;
};

}  // namespace masklib
