/*
 * Gives the menu programs DOS drive selection, file searches, directory making, free space and
 * disk status, with answers returned through 16-bit output arguments. A search lives in
 * ctx.drive_services between calls: find_first_file sets the mask and the current area, and
 * find_next_file goes on from them. file_exists makes its own area the current one, so a listing
 * should be finished before it is called. Result codes differ by routine: 0 or 1 for a search, 2
 * or 1 for file_exists, and a DOS error number for make_and_enter_path.
 */
#include "screenui/drive_services.h"

#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "screenui/program_context.h"

namespace screenui {
namespace {

using platform::dos::FindData;

constexpr size_t kDtaNameLength = 13;

// Copies the found entry into the outputs: the name as the 13-byte field of the transfer area
// (NUL-padded), the size as its high and low 16-bit halves.
void take_entry(const FindData& area, int16_t& result, std::string& name, int16_t& size_high,
                int16_t& size_low) {
  name = area.found.name.substr(0, kDtaNameLength - 1);
  name.resize(kDtaNameLength, '\0');
  size_high = static_cast<int16_t>(area.found.size >> 16);
  size_low = static_cast<int16_t>(area.found.size & 0xFFFF);
  result = 0;
}

// Continues a search past the entries whose attributes share no bit with the mask.
void skip_filtered(platform::dos::Dos& dos, FindData& area, uint8_t mask, uint16_t& error) {
  while (error == platform::dos::kOk && (area.found.attributes & mask) == 0)
    error = dos.find_next(area).error;
}

}  // namespace

void select_drive(ProgramContext& ctx, const int16_t& mode, int16_t& drive) {
  platform::dos::Dos& dos = ctx.machine.dos();
  if (mode == 2) {
    dos.select_drive(drive);
    return;
  }
  drive = static_cast<int16_t>(dos.logical_drive_count());
}

void get_current_drive(ProgramContext& ctx, int16_t& drive) {
  drive = static_cast<int16_t>(ctx.machine.dos().current_drive());
}

// When the pattern is refused, the earlier search is left as it was and can still be continued. A
// search that finds nothing has already replaced it. In both cases name and sizes keep their old
// values.
void find_first_file(ProgramContext& ctx, int16_t& result, std::string& name, int16_t& size_high,
                     int16_t& size_low, const int16_t& mask, const std::string& pattern) {
  if (pattern.empty() || pattern.size() > kMaxSearchPattern) {
    result = 1;
    return;
  }
  DriveServiceState& st = ctx.drive_services;
  platform::dos::Dos& dos = ctx.machine.dos();
  st.current_area = &st.search_area;
  st.search_mask = static_cast<uint8_t>(mask);
  uint16_t error = dos.find_first(pattern, st.search_mask, st.search_area).error;
  skip_filtered(dos, st.search_area, st.search_mask, error);
  if (error != platform::dos::kOk) {
    result = 1;
    return;
  }
  take_entry(st.search_area, result, name, size_high, size_low);
}

void find_next_file(ProgramContext& ctx, int16_t& result, std::string& name, int16_t& size_high,
                    int16_t& size_low) {
  DriveServiceState& st = ctx.drive_services;
  // Null until a search or an existence test has named an area.
  if (!st.current_area) {
    result = 1;
    return;
  }
  platform::dos::Dos& dos = ctx.machine.dos();
  FindData& area = *st.current_area;
  uint16_t error = dos.find_next(area).error;
  skip_filtered(dos, area, st.search_mask, error);
  if (error != platform::dos::kOk) {
    result = 1;
    return;
  }
  take_entry(area, result, name, size_high, size_low);
}

void make_and_enter_path(ProgramContext& ctx, int16_t& result, const std::string& path) {
  // result is left untouched here, so the caller sets it beforehand. The test also guards front()
  // below, which needs a character.
  if (path.empty()) return;
  platform::dos::Dos& dos = ctx.machine.dos();
  std::string_view rest = path;
  bool from_root = false;
  if (rest.front() == '\\') {
    rest.remove_prefix(1);
    from_root = true;
  }
  // The limit does not count a leading backslash, and it is tested before any change of directory,
  // so a path that is too long leaves the current directory alone.
  if (rest.size() > kMaxMadePath) {
    result = platform::dos::kPathNotFound;
    return;
  }
  if (from_root) dos.change_directory("\\");

  // Split at backslashes; after 8 characters the next one counts as a backslash.
  std::vector<std::string> names;
  std::string name;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\') {
      names.push_back(name);
      name.clear();
      continue;
    }
    name += rest[i];
    if (name.size() == kDirectoryNameLength) {
      names.push_back(name);
      name.clear();
      ++i;  // the character after the eighth is passed over
    }
  }
  names.push_back(name);

  uint16_t error = 0;
  // Each name is made inside the directory just entered, so the order matters. After an error the
  // directories already made stay, and the current directory is the last one entered.
  for (const std::string& n : names) {
    if (n.empty()) continue;  // "\\" twice, or a backslash at the end: no directory
    const uint16_t made = dos.make_directory(n).error;
    // Access denied is what DOS answers for a directory that is already there, so it is let pass;
    // the change of directory that follows shows whether the name can be entered.
    if (made != platform::dos::kOk && made != platform::dos::kAccessDenied) error = made;
    const uint16_t entered = dos.change_directory(n).error;
    if (entered != platform::dos::kOk) error = entered;
    if (error != 0) break;
  }
  result = static_cast<int16_t>(error);
}

void file_exists(ProgramContext& ctx, int16_t& result, const std::string& name) {
  if (name.empty() || name.size() > kMaxExistsName) {
    result = 1;
    return;
  }
  DriveServiceState& st = ctx.drive_services;
  st.current_area = &st.exists_area;
  // The mask 0xFF lets hidden, system and directory entries count as existing too.
  const bool found = ctx.machine.dos().find_first(name, 0xFF, st.exists_area).ok();
  result = found ? 2 : 1;
}

void get_free_space(ProgramContext& ctx, const int16_t& drive, int16_t& free_clusters,
                    int16_t& total_clusters, int16_t& bytes_per_sector,
                    int16_t& sectors_per_cluster) {
  const auto space = ctx.machine.dos().free_space(drive);
  // sectors_per_cluster -1 is the sign of failure, so callers test it before multiplying. Counts
  // above 32767 come out negative: 40000 clusters read as -25536.
  if (!space.ok() || drive < 0) {
    sectors_per_cluster = -1;
    free_clusters = total_clusters = bytes_per_sector = 0;
    return;
  }
  free_clusters = static_cast<int16_t>(space.value.free_clusters);
  total_clusters = static_cast<int16_t>(space.value.total_clusters);
  bytes_per_sector = static_cast<int16_t>(space.value.bytes_per_sector);
  sectors_per_cluster = static_cast<int16_t>(space.value.sectors_per_cluster);
}

// Diskettes 0 and 1 are DOS drives 0 and 1, and hard disks from 0x80 follow from drive 2, so 0x81
// is drive 3 and the last, 0x97, is drive 25. An unmapped diskette is not ready, while an unmapped
// hard disk is a bad command.
uint8_t bios_disk_status(platform::dos::Dos& dos, int bios_drive) {
  constexpr uint8_t kReady = 0x00, kBadCommand = 0x01, kNotReady = 0x80;
  if (bios_drive == 0 || bios_drive == 1) return dos.drive_mapped(bios_drive) ? kReady : kNotReady;
  if (bios_drive >= 0x80 && bios_drive < 0x80 + 24)
    return dos.drive_mapped(2 + (bios_drive - 0x80)) ? kReady : kBadCommand;
  return kBadCommand;
}

// drive goes in as a BIOS drive number, of which the low byte counts, and comes out as the status,
// 0 when ready. A caller that needs the number again keeps a copy.
void verify_disk(ProgramContext& ctx, int16_t& drive) {
  // Three tries, as a diskette drive needs the first two to start turning; the model answers the
  // same each time, and the status of the last try counts.
  const int bios_drive = drive & 0xFF;
  uint8_t status = 0;
  for (int attempt = 0; attempt < 3; ++attempt)
    status = bios_disk_status(ctx.machine.dos(), bios_drive);
  drive = status;
}

}  // namespace screenui
