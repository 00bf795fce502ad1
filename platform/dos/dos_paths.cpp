// Path resolution: DOS paths taken apart as DOS reads them and found on the host, confined to
// their drive.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;
using namespace detail;

namespace detail {

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

int drive_of_letter(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

Device device_of(std::string_view name) {
  const std::string_view base = name.substr(0, name.find('.'));
  if (base == "CON") return Device::Con;
  if (base == "NUL") return Device::Nul;
  if (base == "PRN" || base == "LPT1" || base == "LPT2" || base == "LPT3") return Device::Prn;
  if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4")
    return Device::Aux;
  return Device::None;
}

size_t dir_length(const std::vector<std::string>& comps, size_t n) {
  if (n == 0) return 1;
  size_t len = 0;
  for (size_t i = 0; i < n; ++i) len += comps[i].size() + 1;
  return len;
}

std::optional<fs::path> inside(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(p, ec);
  if (ec) return std::nullopt;
  auto r = root.begin();
  auto q = real.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;  // trailing separator of the root
    if (q == real.end() || *r != *q) return std::nullopt;
  }
  fs::path rel;
  for (; q != real.end(); ++q) {
    if (!q->empty()) rel /= *q;
  }
  return rel;
}

bool host_read_only(const struct stat& st) {
  return (st.st_mode & S_IWUSR) == 0;
}

uint16_t errno_to_dos(int e, uint16_t fallback) {
  switch (e) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case EROFS:
      return kAccessDenied;
    case ELOOP:  // a link where the lookup found none, or one that leads out
    case EXDEV:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return fallback;
  }
}

}  // namespace detail

Result<Parsed> Dos::Impl::parse(std::string_view path, int current, bool wildcard_last) const {
  if (path.empty() || path.size() > kMaxPathInput || path.find('\0') != std::string_view::npos)
    return Result<Parsed>::fail(kPathNotFound);
  Parsed p;
  p.drive = current;
  if (path.size() >= 2 && path[1] == ':') {
    p.drive = drive_of_letter(path[0]);
    if (p.drive < 0) return Result<Parsed>::fail(kPathNotFound);
    path.remove_prefix(2);
  }
  if (p.drive < 0 || p.drive >= 26 || !drives[p.drive]) return Result<Parsed>::fail(kInvalidDrive);
  const bool absolute = !path.empty() && is_separator(path[0]);
  if (!absolute) p.comps = drives[p.drive]->cwd;
  p.trailing_separator = !path.empty() && is_separator(path.back());

  std::vector<std::string_view> pieces;
  size_t start = absolute ? 1 : 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    pieces.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (p.trailing_separator && !pieces.empty()) pieces.pop_back();
  if (pieces.size() == 1 && pieces[0].empty()) pieces.clear();  // "C:" or "\"
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    if (piece.empty()) return Result<Parsed>::fail(kPathNotFound);  // "A\\B"
    if (piece == ".") continue;
    if (piece == "..") {
      if (!p.comps.empty()) p.comps.pop_back();
      continue;
    }
    std::string name = Dos::canonical_name(piece);
    const bool last = i + 1 == pieces.size() && !p.trailing_separator;
    bool valid;
    if (last && wildcard_last && has_wildcards(name)) {
      std::string probe = name;
      std::replace_if(
          probe.begin(), probe.end(), [](char c) { return c == '*' || c == '?'; }, 'A');
      valid = Dos::is_valid_name(probe);
    } else {
      valid = Dos::is_valid_name(name);
    }
    if (!valid) return Result<Parsed>::fail(kPathNotFound);
    p.comps.push_back(std::move(name));
  }
  if (!p.comps.empty() && dir_length(p.comps, p.comps.size() - 1) > kMaxDirPath)
    return Result<Parsed>::fail(kPathNotFound);
  return Result<Parsed>{kOk, std::move(p)};
}

// Finds the host entries of parsed DOS components.
Result<ResolvedPath> Dos::Impl::walk(const Parsed& p) const {
  drain();
  const DriveState& drive = *drives[p.drive];
  ResolvedPath r;
  r.drive = p.drive;
  r.components = p.comps;
  r.host = drive.root;
  bool through_link = false;
  // Of the folder the last step went through, when it is trusted; for the root, of the
  // watches on the way to it.
  check_root(p.drive);
  uint64_t parent_version = root_version(p.drive);
  for (size_t i = 0; i < p.comps.size(); ++i) {
    const std::string& name = p.comps[i];
    const bool last = i + 1 == p.comps.size();
    if (last && !has_wildcards(name)) {
      r.device = device_of(name);
      if (r.device != Device::None) {
        r.host /= detail::cp437_to_host(name);
        r.exists = true;
        return Result<ResolvedPath>{kOk, std::move(r)};
      }
    }
    const FolderListing* l = listing(r.host, parent_version);
    if (!l) return Result<ResolvedPath>::fail(kPathNotFound);
    // A folder found by its name in a complete listing, not through a link (which a change
    // elsewhere may lead away) and with the mount table watched.
    parent_version = l->complete && mounts_fd >= 0 ? l->version : 0;
    auto it = l->entries.find(name);
    if (it == l->entries.end()) {
      if (!last) return Result<ResolvedPath>::fail(kPathNotFound);
      r.host /= detail::cp437_to_host(name);
      r.beneath /= detail::cp437_to_host(name);
      break;
    }
    const HostEntry& e = it->second;
    r.host /= e.host_name;
    if (e.type == DT_LNK || e.type == DT_UNKNOWN) through_link = true;
    if (through_link) {
      parent_version = 0;
      auto real = inside(drive.root, r.host);
      if (!real) return Result<ResolvedPath>::fail(last ? kAccessDenied : kPathNotFound);
      // The folders on the way are opened where their links lead; the last entry is itself.
      r.beneath = last ? r.beneath / e.host_name : std::move(*real);
    } else {
      r.beneath /= e.host_name;
    }
    if (last) {
      struct stat st {};
      // Only files and folders are there: a host pipe or device would hang or worse.
      if (::stat(r.host.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        r.exists = true;
        r.is_directory = S_ISDIR(st.st_mode);
      }
    } else if (e.type != DT_DIR) {
      struct stat st {};
      if (::stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Result<ResolvedPath>::fail(kPathNotFound);
    }
  }
  if (p.comps.empty()) {
    r.exists = true;
    r.is_directory = true;
  }
  return Result<ResolvedPath>{kOk, std::move(r)};
}

void Dos::Impl::check_root(int drive) const {
  // The path is looked at each time: the watches report the root moved away at once, but
  // deleted only once nothing holds it open, and the descriptor does. While it is held, no
  // other folder can have its inode number.
  const DriveState& d = *drives[drive];
  struct stat st {};
  if (::stat(d.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    d.root_fd = Fd();
    return;
  }
  if (d.root_fd.ok() && st.st_dev == d.root_dev && st.st_ino == d.root_ino) return;
  if (d.root_fd.ok()) {
    // Another folder took the path: nothing known about the old one holds for it.
    root_trust[drive] = 0;
    invalidate(d.root);
  }
  d.root_fd = Fd(::open(d.root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat opened {};
  if (d.root_fd.ok() && ::fstat(d.root_fd.get(), &opened) == 0) {
    d.root_dev = opened.st_dev;
    d.root_ino = opened.st_ino;
  }
}

int Dos::Impl::open_found(const ResolvedPath& r, int flags) const {
  const int root = root_fd(r.drive);
  const int fd = open_beneath(root, r.beneath, flags);
  if (fd >= 0 || (errno != ELOOP && errno != EXDEV)) return fd;
  // The entry is a link (absolute, or followed by no link at all without openat2): opened
  // where it leads, which must be on the drive and is reached without a link.
  const int e = errno;
  auto real = inside(drives[r.drive]->root, r.host);
  if (!real || *real == r.beneath) {
    errno = e;
    return -1;
  }
  return open_beneath(root, *real, flags);
}

// The directory entry of a host entry; nothing when it is not there or leads out of its
// drive.
std::optional<DirEntry> Dos::Impl::entry_of(const DriveState& drive, const fs::path& host,
                                            const std::string& name, const HostEntry& e) const {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
    return std::nullopt;
  if ((e.type == DT_LNK || e.type == DT_UNKNOWN) && !inside(drive.root, host).has_value())
    return std::nullopt;
  DirEntry d;
  d.name = name;
  if (S_ISDIR(st.st_mode)) {
    d.attributes = kDirectory;
  } else {
    d.attributes = static_cast<uint8_t>(kArchive | (host_read_only(st) ? kReadOnly : 0));
    d.size =
        static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), UINT32_MAX));
  }
  d.stamp = zone.stamp_from_time(st.st_mtim.tv_sec);
  return d;
}

Result<ResolvedPath> Dos::resolve(std::string_view path) const {
  auto p = impl_->parse(path, current_drive_, true);
  if (!p.ok()) return Result<ResolvedPath>::fail(p.error);
  return impl_->walk(p.value);
}

}  // namespace platform::dos
