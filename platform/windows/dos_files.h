// Whole-file reads and writes through the machine's DOS, for the Windows services.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace platform::windows {

// The bytes of a file, or nullopt when it cannot be opened or read.
std::optional<std::string> read_dos_file(dos::Dos& dos, std::string_view path);

// Creates (or empties) the file and writes `bytes`; false when any of it could not be written.
bool write_dos_file(dos::Dos& dos, std::string_view path, std::string_view bytes);

// Whether a file (not a directory or device) exists at `path`.
bool dos_file_exists(dos::Dos& dos, std::string_view path);

// Upper case of the ASCII letters; the comparison the services use for names and keys.
std::string upper_ascii(std::string_view s);
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace platform::windows
