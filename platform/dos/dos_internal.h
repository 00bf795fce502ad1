// Helpers shared by the files of the virtual DOS; not part of its interface.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace platform::dos::detail {

// DOS upper case of one CP437 byte (letters with accents fold as the DOS country table does).
uint8_t dos_upper(uint8_t c);
std::string dos_upper(std::string_view s);

// A host (UTF-8) file name as CP437 bytes; nothing when a character has no CP437 form or the
// bytes are not valid UTF-8.
std::optional<std::string> host_to_cp437(std::string_view utf8);
// CP437 bytes as UTF-8, for names created on the host.
std::string cp437_to_host(std::string_view cp437);

// Packed DOS stamps of a host time (local time, as DOS keeps it) and back.
FileStamp stamp_from_time(std::time_t t);
std::time_t time_from_stamp(FileStamp s);

}  // namespace platform::dos::detail
