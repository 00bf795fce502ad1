// The mask library's numbered file units on the machine's DOS: formatted sequential files
// read and written a line (record) at a time, and direct-access files of fixed-length
// records. Lines end with CR LF; reading takes CR LF or LF and stops at a Ctrl-Z. Every
// operation gives an I/O status: 0, kUnitEndOfFile at the end of a file, or an error number
// (a DOS error code for a failed open, one of UnitErrorNumber otherwise).
//
// A unit keeps its file's contents in memory and writes them back whole when it is closed, so
// a sequential write truncates the file behind it, as such files do.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform::dos {
class Dos;
}

namespace runtime {

enum UnitErrorNumber : int32_t {
  kUnitEndOfFile = -1,
  kUnitNotOpen = 101,
  kUnitAlreadyOpen = 102,
  kUnitBadRecord = 103,   // a record number below 1, or a read past the last record
  kUnitWrongAccess = 105, // a line operation on a direct unit or the reverse
  kUnitWriteFailed = 106,
};

enum class UnitStatus { New, Old, Unknown, Scratch };
enum class UnitAccess { Sequential, Direct };

struct UnitOpen {
  std::string path;  // unused for Scratch
  UnitStatus status = UnitStatus::Unknown;
  bool formatted = true;
  UnitAccess access = UnitAccess::Sequential;
  int32_t record_length = 0;  // bytes of a direct-access record
};

class UnitTable {
 public:
  explicit UnitTable(platform::dos::Dos& dos);
  // Closes (and writes back) what is still open. After an interrupt of the run nothing is
  // written back, and files made by the opens are removed.
  ~UnitTable();
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Old needs the file (DOS 2 when missing), New refuses an existing one (DOS 80); Unknown
  // creates a missing file; Scratch is a nameless file that lives until it is closed.
  int32_t open(int32_t unit, const UnitOpen& how);
  // Writes a changed file back and frees the unit; remove deletes the file instead. A unit
  // that is not open is ignored.
  int32_t close(int32_t unit, bool remove = false);
  bool is_open(int32_t unit) const;
  std::string path(int32_t unit) const;

  // Formatted sequential: the next line (without its end), or a line written at the
  // current place (the rest of the file is dropped).
  int32_t read_line(int32_t unit, std::string& line);
  int32_t write_line(int32_t unit, std::string_view line);
  int32_t rewind(int32_t unit);

  // Direct access: record `record` (from 1). A written record shorter than the record length
  // is padded with blanks (formatted) or zero bytes; a longer one is cut.
  int32_t read_record(int32_t unit, int32_t record, std::string& bytes);
  int32_t write_record(int32_t unit, int32_t record, std::string_view bytes);

 private:
  struct Unit {
    UnitOpen how;
    std::string data;
    size_t position = 0;
    bool dirty = false;
    bool at_ctrl_z = false;
    bool created = false;  // the open made the file
  };
  int32_t flush(Unit& u);

  platform::dos::Dos& dos_;
  std::map<int32_t, Unit> units_;
};

}  // namespace runtime
