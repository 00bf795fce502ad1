/*
 * Turns DOS error codes into the run-time error numbers that handlers test, and formats the
 * message of an error nobody caught. Callers pass each DOS result to check_dos, which throws when
 * it is not kOk.
 */
#include "runtime/errors.h"

#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace runtime {

RuntimeError::RuntimeError(int number)
    : std::runtime_error(error_message(number)), number_(number) {}

int error_from_dos(uint16_t dos_error) {
  namespace d = platform::dos;
  switch (dos_error) {
    case d::kInvalidFunction:
      return kIllegalFunctionCall;
    case d::kFileNotFound:
    // A search that runs out of matches counts as a missing file, 53.
    case d::kNoMoreFiles:
      return kFileNotFound;
    case d::kPathNotFound:
      return kPathNotFound;
    case d::kTooManyOpenFiles:
      return kTooManyFiles;
    case d::kAccessDenied:
    case d::kInvalidAccess:
    case d::kCurrentDirectory:
      return kPathFileAccessError;
    case d::kInvalidHandle:
      return kBadFileNumber;
    case d::kInsufficientMemory:
      return kOutOfMemory;
    case d::kInvalidFormat:
      return kIllegalFunctionCall;
    case d::kInvalidDrive:
      return kDeviceUnavailable;
    case d::kNotSameDevice:
      return kRenameAcrossDisks;
    case d::kWriteProtect:
      return kPermissionDenied;
    case 21:  // drive not ready
      return kDiskNotReady;
    case d::kDiskFull:
      return kDiskFull;
    case d::kFileExists:
      return kFileAlreadyExists;
    // Codes not listed become 57. Success would end up here too, so check_dos tests for kOk first.
    default:
      return kDeviceIoError;
  }
}

void check_dos(uint16_t dos_error) {
  if (dos_error != platform::dos::kOk) throw RuntimeError(error_from_dos(dos_error));
}

std::string error_message(int number) {
  return "Run-time error " + std::to_string(number);
}

// Does not stop the program itself: the caller has to exit with the returned code.
int end_with_error(platform::Machine& machine, const RuntimeError& error) {
  machine.console_write("\r\n" + error_message(error.number()) + "\r\n");
  return kUnhandledErrorExitCode;
}

}  // namespace runtime
