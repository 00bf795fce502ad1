// What every harness needs: a scratch drive per input and the checks run after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace fuzz {

// A host folder mapped as drive C: of a fresh machine, beside it a folder that no input may
// reach, and inside the drive a link LINK that leads out to it.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  platform::Machine& machine() { return *machine_; }
  const std::filesystem::path& drive() const { return drive_; }
  // Readies the machine for inputs that run programs: PKUNZIP registered (with its stub
  // C:\PKUNZIP.EXE), no keyboard input, 4 MB of free space (a loop that doubles a file ends
  // there), and at most `budget` command lines, after which BudgetSpent is thrown out of the
  // command log.
  void run_programs(int budget);
  // Writes a host file below the drive (folders made as needed).
  void write(std::string_view rel, std::string_view bytes) const;
  // Aborts when anything beside the drive was created or changed, or, with `temporaries`,
  // when a temporary (a .TMP file) is left in the drive.
  void check(bool temporaries = true) const;

 private:
  std::filesystem::path root_, drive_, outside_;
  std::unique_ptr<platform::Machine> machine_;
};

struct BudgetSpent {};

// The input as text.
inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
// The input cut at NUL bytes into at most `parts` texts (the last one takes the rest).
std::vector<std::string> split_parts(std::string_view input, size_t parts);
// The lines of a text (CR LF or LF; a CR alone stays in its line).
std::vector<std::string> split_lines(std::string_view text);
// True when `text` holds `word` in any letter case (for inputs that may name a temporary
// themselves).
bool contains_nocase(std::string_view text, std::string_view word);

// Aborts with a message: the oracle of a harness failed.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz
