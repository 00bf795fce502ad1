// Drive, directory and file services of the menu programs on the machine's DOS: select a
// drive or count the drives, read the current drive, search directory entries with an
// attribute filter, create and enter a directory path, test that a file exists, read the free
// space of a drive, and test that a disk drive is ready.
//
// None of them raises a run-time error: every result comes back in the arguments. Integers are
// 16 bits as DOS gives them, so the unsigned counts of the free-space service and the size
// halves read negative above 32767 (callers add 65536 where they need the count).
//
// Texts handed to DOS are refused, not cut, when they are longer than the fixed areas they are
// copied into: a search pattern over 63 characters finds nothing, a file_exists name over 59
// characters is not found, and a make_and_enter_path path over 64 characters (after an
// optional leading backslash) is path-not-found (3) with nothing created.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace screenui {

struct ProgramContext;

// The transfer areas of the searches. find_first_file and find_next_file share one area and one
// remembered attribute mask; file_exists has an area of its own. DOS keeps one current area, so
// find_next_file continues whichever search made its area current last: after a file_exists it
// continues that single-name search, which has no further entry.
struct DriveServiceState {
  platform::dos::FindData search_area;
  platform::dos::FindData exists_area;
  platform::dos::FindData* current_area = nullptr;  // none until the first search
  uint8_t search_mask = 0;
};

constexpr size_t kMaxSearchPattern = 63;
constexpr size_t kMaxExistsName = 59;
constexpr size_t kMaxMadePath = 64;
constexpr size_t kDirectoryNameLength = 8;

// mode 2: makes drive (0 = A:) current; an invalid number changes nothing. Any other mode:
// drive receives the number of logical drives and the current drive stays.
void select_drive(ProgramContext& ctx, const int16_t& mode, int16_t& drive);
// The current drive, 0 = A:.
void get_current_drive(ProgramContext& ctx, int16_t& drive);

// The first entry matching pattern whose attribute byte shares a bit with mask (mask 16: only
// directories, "." and ".." included; mask 255: every entry with any attribute bit). result 0
// with name (13 characters: the entry's name followed by NUL characters) and the two 16-bit
// halves of its size; result 1 when there is none or the pattern is empty or too long.
void find_first_file(ProgramContext& ctx, int16_t& result, std::string& name, int16_t& size_high,
                     int16_t& size_low, const int16_t& mask, const std::string& pattern);
// The next entry of the search in the current transfer area, with the same filter.
void find_next_file(ProgramContext& ctx, int16_t& result, std::string& name, int16_t& size_high,
                    int16_t& size_low);

// Creates and enters each directory of path in turn on the current drive (from the root when
// path starts with a backslash). A directory that exists already is entered. A name longer than
// 8 characters is split: the ninth character is passed over as if it were a backslash and the
// rest is the next name ("ABCDEFGHIJ" gives ABCDEFGH and J inside it). The first name that
// cannot be created or entered ends the walk; result is its DOS error code, or 0. An empty path
// does nothing and leaves result as it was.
void make_and_enter_path(ProgramContext& ctx, int16_t& result, const std::string& path);

// result 2 when an entry of any kind matches name, 1 when none does (or name is empty or too
// long). Makes its own transfer area current, which ends a find_first_file search.
void file_exists(ProgramContext& ctx, int16_t& result, const std::string& name);

// Free space of drive (0 = the current drive, 1 = A:) as DOS gives it. An invalid drive gives
// sectors_per_cluster -1 and 0 in the other counts.
void get_free_space(ProgramContext& ctx, const int16_t& drive, int16_t& free_clusters,
                    int16_t& total_clusters, int16_t& bytes_per_sector,
                    int16_t& sectors_per_cluster);

// The BIOS status of a one-sector verify on BIOS drive number drive (0 and 1 the diskette
// drives A: and B:, 80h and up the hard disks from C: on), tried three times; drive receives
// the status of the third try: 0 ready, 80h a diskette drive without a disk (not ready), 01h a
// hard disk that is not there.
void verify_disk(ProgramContext& ctx, int16_t& drive);

// The BIOS disk status of drive, as the machine models it: a disk is in a drive exactly when
// its DOS drive letter is mapped to a host folder.
uint8_t bios_disk_status(platform::dos::Dos& dos, int bios_drive);

}  // namespace screenui
