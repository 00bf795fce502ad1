// Helpers shared by the files of the virtual DOS; not part of its interface.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

// The same conversions with the zone's offsets kept by the UTC day, so that converting the
// stamps of many files asks the C library (which checks the zone file on every mktime) once a
// day instead of once a file. Days in which the offset changes (a daylight saving switch) and
// local times near such a change are converted by the C library, so a stamp in the hour that
// is skipped or repeated comes out exactly as it does there. A change of TZ or of the host's
// date drops what is kept. One per machine; not shared between threads.
class LocalZone {
 public:
  FileStamp stamp_from_time(std::time_t t);
  std::time_t time_from_stamp(FileStamp s);

 private:
  // The offset from UTC in seconds in force during the whole UTC day, nothing when it changes
  // within the day.
  std::optional<long> day_offset(int64_t day);
  void check_zone();

  bool started_ = false;
  bool tz_set_ = false;  // TZ as it was when the offsets were taken
  std::string tz_;
  int64_t today_ = 0;
  std::unordered_map<int64_t, std::optional<long>> days_;
};

}  // namespace platform::dos::detail
