// A run-time stop of a computation program: a message such as "*F*NUMEIN: NFW>19" or an
// input error of the run-time, shown on the screen; the program then ends with a CHAIN.BAT
// that ends the chain of programs (run_mask_program).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace masklib {

class RunStop : public std::runtime_error {
 public:
  explicit RunStop(const std::string& message, int32_t number = 0)
      : std::runtime_error(message), number_(number) {}
  int32_t number() const { return number_; }

 private:
  int32_t number_;
};

// The normal end of a program through STOP (after program_end or a fatal end).
struct ProgramStopped {
  int code = 0;
};

}  // namespace masklib
