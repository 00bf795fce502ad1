// Searches: find first and find next over the cached listing of a folder.
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

using namespace detail;

Status Dos::find_first(std::string_view pattern, uint8_t mask, FindData& dta) {
  enter();
  dta.pending.clear();
  dta.next = 0;
  dta.active = false;
  dta.found = DirEntry{};
  auto p = impl_->parse(pattern, current_drive_, true);
  if (!p.ok()) return Status{p.error};
  // No volume label is kept: a search for the label alone finds nothing.
  if (mask == kVolume) return Status{kNoMoreFiles};
  if (p.value.comps.empty() || p.value.trailing_separator) return Status{kNoMoreFiles};
  const std::string name = p.value.comps.back();
  Parsed parent = p.value;
  parent.comps.pop_back();
  auto dir = impl_->walk(parent);
  if (!dir.ok()) return Status{dir.error == kInvalidDrive ? kInvalidDrive : kPathNotFound};
  if (!dir.value.is_directory || dir.value.device != Device::None) return Status{kPathNotFound};

  std::vector<DirEntry> found;
  if (!has_wildcards(name) && device_of(name) != Device::None) {
    // Devices are found in every directory, which is what "IF EXIST DIR\NUL" relies on.
    DirEntry d;
    d.name = name.substr(0, name.find('.'));
    d.stamp = impl_->now_stamp();
    found.push_back(d);
  } else {
    const FolderListing* l = impl_->listing(dir.value.host);
    if (!l) return Status{kPathNotFound};
    const DriveState& drive = *impl_->drives[p.value.drive];
    const uint8_t excluded = static_cast<uint8_t>((kHidden | kSystem | kDirectory) & ~mask);
    for (const auto& [key, e] : l->entries) {
      if (!matches(name, key)) continue;
      auto entry = impl_->entry_of(drive, dir.value.host / e.host_name, key, e);
      if (entry && !(entry->attributes & excluded)) found.push_back(std::move(*entry));
    }
    // Entries come sorted by name; below the root "." and ".." come first, as DOS lists them.
    std::sort(found.begin(), found.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    if (!parent.comps.empty() && (mask & kDirectory)) {
      struct stat st {};
      const FileStamp stamp = ::stat(dir.value.host.c_str(), &st) == 0
                                  ? impl_->zone.stamp_from_time(st.st_mtim.tv_sec)
                                  : FileStamp{};
      std::vector<DirEntry> dots;
      for (const char* n : {".", ".."}) {
        if (matches(name, n)) dots.push_back(DirEntry{n, kDirectory, 0, stamp});
      }
      found.insert(found.begin(), dots.begin(), dots.end());
    }
  }
  if (found.empty()) return Status{kNoMoreFiles};
  dta.pending = std::move(found);
  dta.found = dta.pending[0];
  dta.next = 1;
  dta.active = true;
  return Status{};
}

Status Dos::find_next(FindData& dta) {
  enter();
  if (!dta.active || dta.next >= dta.pending.size()) {
    dta.active = false;
    return Status{kNoMoreFiles};
  }
  dta.found = dta.pending[dta.next++];
  return Status{};
}

}  // namespace platform::dos
