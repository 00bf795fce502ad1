// The virtual DOS on host folders: drives, the current drive and directories, free space and
// the handle tables of programs. Path resolution, the folder-listing cache, file operations
// and searches are in files of their own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;
using namespace detail;

// Builds the table at the bottom of the handle stack, from which later programs inherit. Handles
// 0, 1 and 2 share one console object, while 3 and 4 get their own. Impl keeps a plain pointer to
// hooks_, which stays good because a Dos can be neither copied nor assigned.
Dos::Dos() : impl_(std::make_unique<Impl>()) {
  impl_->hooks = &hooks_;
  HandleTable t;
  auto con = impl_->make_device(Device::Con);
  t[0] = con;
  t[1] = con;
  t[2] = con;
  t[3] = impl_->make_device(Device::Aux);
  t[4] = impl_->make_device(Device::Prn);
  impl_->tables.push_back(std::move(t));
}

Dos::~Dos() {
  // Members are destroyed in reverse order of declaration, so without this reset hooks_ would be
  // gone before impl_ closed its files.
  impl_.reset();  // open files take their stamps from the hooks when they close
}

// --- host set-up ---

Status Dos::map_drive(char letter, const fs::path& host_dir) {
  const int drive = drive_of_letter(letter);
  if (drive < 0) return Status{kInvalidDrive};
  std::error_code ec;
  if (!fs::is_directory(host_dir, ec)) return Status{kPathNotFound};
  fs::path root = fs::canonical(host_dir, ec);
  if (ec) return Status{kPathNotFound};
  DriveState d;
  d.root = std::move(root);
  // The whole state is replaced, so mapping a letter again drops the current directory it had. A
  // free space override for the letter is kept.
  impl_->drives[drive] = std::move(d);
  impl_->root_trust[drive] = 0;  // the watches are set up for the new root
  impl_->root_unwatchable[drive] = false;
  return Status{};
}

bool Dos::drive_mapped(int drive) const {
  // The range test must come first, as it guards the array index. Callers rely on a true result
  // before they dereference the drive's optional state.
  return drive >= 0 && drive < 26 && impl_->drives[drive].has_value();
}

std::optional<fs::path> Dos::drive_root(int drive) const {
  if (!drive_mapped(drive)) return std::nullopt;
  return impl_->drives[drive]->root;
}

void Dos::set_free_space_override(char letter, uint64_t bytes) {
  const int drive = drive_of_letter(letter);
  if (drive >= 0) impl_->free_override[drive] = bytes;
}

// --- drives and directories ---

void Dos::select_drive(int drive) {
  // The interrupt check may unwind the run, so it comes before any state changes.
  enter();
  if (drive_mapped(drive)) current_drive_ = drive;
}

int Dos::logical_drive_count() const {
  // The count reaches up to the highest mapped letter, gaps included: with only C: and H: mapped,
  // index 7 gives 8.
  int n = 5;
  for (int i = 0; i < 26; ++i)
    if (impl_->drives[i]) n = std::max(n, i + 1);
  return n;
}

Result<std::string> Dos::current_directory(int drive) const {
  enter();
  if (!drive_mapped(drive)) return Result<std::string>::fail(kInvalidDrive);
  std::string out;
  for (const auto& c : impl_->drives[drive]->cwd) {
    if (!out.empty()) out.push_back('\\');
    out += c;
  }
  return Result<std::string>{kOk, out};
}

Status Dos::change_directory(std::string_view path) {
  enter();
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Status{p.error == kInvalidDrive ? kInvalidDrive : kPathNotFound};
  if (dir_length(p.value.comps, p.value.comps.size()) > kMaxDirPath) return Status{kPathNotFound};
  auto r = impl_->walk(p.value);
  if (!r.ok() || !r.value.exists || !r.value.is_directory || r.value.device != Device::None)
    return Status{kPathNotFound};
  // Stored for the drive the path names, which need not be the current one; current_drive_ does
  // not change.
  impl_->drives[p.value.drive]->cwd = p.value.comps;
  return Status{};
}

Status Dos::make_directory(std::string_view path) {
  enter();
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Status{p.error};
  // No components means the root, which cannot be created.
  if (p.value.comps.empty()) return Status{kAccessDenied};
  if (dir_length(p.value.comps, p.value.comps.size()) > kMaxDirPath) return Status{kPathNotFound};
  auto r = impl_->walk(p.value);
  if (!r.ok()) return Status{r.error};
  if (r.value.exists || r.value.device != Device::None) return Status{kAccessDenied};
  const Fd dir = impl_->parent_of(r.value);
  if (!dir.ok()) return Status{kPathNotFound};
  if (::mkdirat(dir.get(), r.value.beneath.filename().c_str(), 0777) != 0)
    return Status{errno_to_dos(errno, kAccessDenied)};
  impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_CREATE, DT_DIR}});
  return Status{};
}

Status Dos::remove_directory(std::string_view path) {
  enter();
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Status{p.error};
  auto r = impl_->walk(p.value);
  if (!r.ok()) return Status{r.error == kInvalidDrive ? kInvalidDrive : kPathNotFound};
  if (!r.value.exists || !r.value.is_directory || r.value.device != Device::None)
    return Status{kPathNotFound};
  // This test precedes the one for the root, so removing the root gives kCurrentDirectory while
  // the drive stands there and kAccessDenied otherwise.
  if (p.value.comps == impl_->drives[p.value.drive]->cwd) return Status{kCurrentDirectory};
  if (p.value.comps.empty()) return Status{kAccessDenied};
  // A folder that holds host entries invisible to DOS is not empty either: nothing is lost.
  const Fd dir = impl_->parent_of(r.value);
  if (!dir.ok() || ::unlinkat(dir.get(), r.value.beneath.filename().c_str(), AT_REMOVEDIR) != 0) {
    const int e = errno;
    // A folder that vanished after the walk is a missing path; one that still has entries
    // (ENOTEMPTY) is denied.
    return Status{e == ENOENT || e == ENOTDIR ? kPathNotFound : kAccessDenied};
  }
  impl_->invalidate(r.value.host);
  impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_DELETE}});
  return Status{};
}

Result<FreeSpace> Dos::free_space(int drive) {
  enter();
  // Here 0 is the current drive and 3 is C:, index 2 in the drive table.
  const int d = drive == 0 ? current_drive_ : drive - 1;
  if (!drive_mapped(d)) return Result<FreeSpace>::fail(kInvalidDrive);
  const DriveState& state = *impl_->drives[d];
  uint64_t total = 0;
  uint64_t free = 0;
  struct statvfs vfs {};
  // If the host call fails, both sizes stay 0 unless an override is set.
  if (::statvfs(state.root.c_str(), &vfs) == 0) {
    total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }
  if (const auto& over = impl_->free_override[d]) {
    free = *over;
    // Keeps the total from falling below an override larger than the host's disk.
    total = std::max(total, free);
  }
  // The smallest cluster (up to 32 KB) that lets the drive's cluster count fit 16 bits;
  // larger drives show 65535 clusters.
  FreeSpace fsp;
  fsp.bytes_per_sector = 512;
  // For 100 MB, 1 and 2 sectors give 204800 and 102400 clusters, too many for 16 bits; 4 sectors
  // give 51200, so clusters are 2 KB.
  uint64_t spc = 1;
  while (spc < 64 && total / (spc * 512) > 0xFFFF) spc *= 2;
  const uint64_t cluster = spc * 512;
  fsp.sectors_per_cluster = static_cast<uint16_t>(spc);
  fsp.total_clusters = static_cast<uint16_t>(std::min<uint64_t>(total / cluster, 0xFFFF));
  // Capped separately from the total: at 32 KB clusters, a drive with more than about 2 GB free
  // shows 65535 for both counts.
  fsp.free_clusters = static_cast<uint16_t>(std::min<uint64_t>(free / cluster, 0xFFFF));
  return Result<FreeSpace>{kOk, fsp};
}

// --- programs ---

void Dos::begin_program() {
  // The last table belongs to the running program. The child's copy refers to the same open files,
  // so they outlive the child as long as the parent holds them.
  impl_->tables.push_back(impl_->tables.back());
}

// Each call undoes one begin_program. The constructor's table is never popped, so a surplus call
// does nothing and back() stays valid.
void Dos::end_program() {
  // Dropping the child's table closes every file only the child held.
  if (impl_->tables.size() > 1) impl_->tables.pop_back();
}

}  // namespace platform::dos
