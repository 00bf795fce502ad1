// Run-time errors of the menu programs: a typed exception with the error number their
// handlers test, and the mapping from DOS error codes to those numbers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {
class Machine;
}

namespace runtime {

enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kFieldOverflow = 50,
  kBadFileNumber = 52,  // also "bad file name or number"
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  int number() const { return number_; }

 private:
  int number_;
};

// The run-time error number for a DOS error code of a file operation.
int error_from_dos(uint16_t dos_error);

// Throws the RuntimeError for a DOS error code; does nothing for 0.
void check_dos(uint16_t dos_error);

// The text shown for an error that no handler catches: "Run-time error 53".
std::string error_message(int number);

// Exit code of a program that ends on an error no handler catches.
inline constexpr int kUnhandledErrorExitCode = 1;

// Ends a program on an unhandled run-time error: writes CR LF, the message and CR LF to the
// console device (the screen, not the redirectable standard output) and gives the exit code.
int end_with_error(platform::Machine& machine, const RuntimeError& error);

}  // namespace runtime
