// The virtual DOS on host folders: path resolution confined to a drive, the cached DOS view of
// host folders, handles, files, directories and searches.
#include "platform/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

// How long after its last change the listing of a host folder that the kernel does not watch
// for us is not trusted: a change within the file system's time granularity may leave the
// folder's modification time unchanged. Two seconds cover the coarsest common file systems.
constexpr int64_t kStampGranularityNs = 2'000'000'000;

// The changes to a watched folder that touch its names, and the kinds of them we tell apart.
constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kWatchMask = kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Longest directory path DOS keeps, with the leading backslash and without the drive.
constexpr size_t kMaxDirPath = 64;
// Longest path string a DOS call takes (an ASCIIZ buffer of 128 bytes).
constexpr size_t kMaxPathInput = 127;

int64_t ns_of(const timespec& t) {
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return ns_of(t);
}

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// Drive number of a drive letter (ASCII only), -1 for anything else.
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

// Length of "\A\B" for the first n components.
size_t dir_length(const std::vector<std::string>& comps, size_t n) {
  if (n == 0) return 1;
  size_t len = 0;
  for (size_t i = 0; i < n; ++i) len += comps[i].size() + 1;
  return len;
}

bool inside(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto r = root.begin();
  auto q = real.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;  // trailing separator of the root
    if (q == real.end() || *r != *q) return false;
  }
  return true;
}

// Whether the kernel reports every change to the names of a folder on this file system. On a
// file system that other machines share (network file systems, user-space file systems) it
// reports only the changes made through this machine, so such folders are checked against
// their time as well.
bool reports_every_change(int dir_fd) {
  struct statfs sf {};
  if (::fstatfs(dir_fd, &sf) != 0) return false;
  switch (static_cast<unsigned long>(sf.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case RAMFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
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
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return fallback;
  }
}

struct HostEntry {
  std::string host_name;
  unsigned char type = DT_UNKNOWN;
};

// The DOS view of one host folder: visible DOS names (upper case) to host names.
struct FolderListing {
  int64_t mtime = 0;
  int64_t listed_at = 0;
  ino_t inode = 0;
  dev_t device = 0;
  int watch = -1;      // the kernel's watch of the folder, -1 when it is not watched
  bool stale = false;  // the kernel reported a change we did not make
  // Watched on a file system whose every change the kernel reports: the reports alone tell
  // whether the listing is current.
  bool complete = false;
  uint64_t version = 0;  // new whenever the names change (read again or edited)
  // The version of the parent folder's listing when this folder was last found at its path
  // (0: not known). While the parent's names stay as they were, the path still leads here.
  uint64_t parent_version = 0;
  std::unordered_map<std::string, HostEntry> entries;
  std::unordered_set<std::string> hidden;  // DOS names of host names that differ only in case
};

// A change the DOS made to the names of a host folder: `kind` is the kernel's report of it
// (IN_CREATE, IN_DELETE, IN_MOVED_FROM or IN_MOVED_TO).
struct NameChange {
  fs::path dir;
  std::string host_name;
  uint32_t kind = 0;
  unsigned char type = DT_UNKNOWN;  // of an added entry
};

// A kernel report the DOS expects from a change of its own.
struct OwnEvent {
  int watch = -1;
  uint32_t kind = 0;
  std::string_view name;
  bool seen = false;
};

// The DOS name of a host name; nothing when DOS cannot see it.
std::optional<std::string> dos_key(std::string_view host_name) {
  const auto cp = detail::host_to_cp437(host_name);
  if (!cp) return std::nullopt;
  std::string key = detail::dos_upper(*cp);
  if (!Dos::is_valid_name(key)) return std::nullopt;
  return key;
}

struct Parsed {
  int drive = 0;
  std::vector<std::string> comps;
  bool trailing_separator = false;
};

}  // namespace

// An open file or device; handles that share it (inherited or duplicated) share its position.
struct OpenFile {
  Device device = Device::None;
  int fd = -1;
  OpenMode mode = OpenMode::ReadWrite;
  int drive = 0;
  bool dirty = false;      // written: takes the machine's clock as its stamp when closed
  bool stamp_set = false;  // an explicit stamp wins over the close stamp
  const DeviceHooks* hooks = nullptr;
  detail::LocalZone* zone = nullptr;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd < 0) return;
    if (dirty && !stamp_set && hooks && hooks->now) {
      const timespec times[2] = {
          {0, UTIME_OMIT},
          {zone ? zone->time_from_stamp(hooks->now()) : detail::time_from_stamp(hooks->now()), 0}};
      futimens(fd, times);
    }
    ::close(fd);
  }
};

using HandleTable = std::array<std::shared_ptr<OpenFile>, Dos::kMaxHandles>;

struct DriveState {
  fs::path root;                 // canonical host folder
  std::vector<std::string> cwd;  // current directory, DOS components
};

struct Dos::Impl {
  // Before the handle tables: open files use it when they close.
  mutable detail::LocalZone zone;
  std::array<std::optional<DriveState>, 26> drives;
  // Free space reported instead of the host's, used up by writes; kept apart from the drive
  // so that it may be set before the drive is mapped.
  std::array<std::optional<uint64_t>, 26> free_override;
  std::vector<HandleTable> tables;
  mutable std::unordered_map<std::string, FolderListing> cache;
  const DeviceHooks* hooks = nullptr;

  std::shared_ptr<OpenFile> make_device(Device d) const {
    auto f = std::make_shared<OpenFile>();
    f->device = d;
    f->hooks = hooks;
    f->zone = &zone;
    return f;
  }

  HandleTable& table() { return tables.back(); }
  const HandleTable& table() const { return tables.back(); }

  OpenFile* get(uint16_t h) const {
    if (h >= kMaxHandles) return nullptr;
    return table()[h].get();
  }

  Result<uint16_t> install(std::shared_ptr<OpenFile> f, int slot) {
    table()[slot] = std::move(f);
    return Result<uint16_t>{kOk, static_cast<uint16_t>(slot)};
  }

  int free_slot() const {
    for (int i = 0; i < kMaxHandles; ++i)
      if (!table()[i]) return i;
    return -1;
  }

  // Reports of the kernel on the names of the cached folders: -2 before the first use, -1
  // when the host gives none (every folder then goes by its modification time alone).
  mutable int notify_fd = -2;
  mutable std::unordered_map<int, std::vector<std::string>> watched;  // watch -> folder keys
  // The host's mount table, which tells of folders mounted over others (the kernel reports
  // no change of names then); -1 when it cannot be had, and listings are then always checked
  // against their path.
  mutable int mounts_fd = -1;
  mutable uint64_t last_version = 0;
  // Watches on each drive root and the folders above it, which report the root or a folder
  // on the way to it being moved or deleted: watch -> drives (a bit each). While they are
  // live, root_trust holds the version under which a drive root's listing is taken without
  // finding its path again; 0: the watches are set up (again) at the next lookup.
  mutable std::unordered_map<int, uint32_t> root_watches;
  mutable std::array<uint64_t, 26> root_trust{};
  mutable std::array<bool, 26> root_unwatchable{};  // a watch could not be had: always checked

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (notify_fd >= 0) ::close(notify_fd);
    if (mounts_fd >= 0) ::close(mounts_fd);
  }

  bool notify_ready() const {
    if (notify_fd == -2) {
      notify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (notify_fd >= 0) mounts_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    }
    return notify_fd >= 0;
  }

  int add_watch(const fs::path& dir) const {
    if (!notify_ready()) return -1;
    const int wd = ::inotify_add_watch(notify_fd, dir.c_str(), kWatchMask);
    if (wd < 0) return -1;  // out of watches: this folder goes by its time alone
    auto& keys = watched[wd];
    if (std::find(keys.begin(), keys.end(), dir.native()) == keys.end())
      keys.push_back(dir.native());
    return wd;
  }

  // Takes every report the kernel has queued. A report that is one of `own` (the changes the
  // DOS just made) is marked seen; any other marks the listings of its folder stale.
  void drain(std::vector<OwnEvent>* own = nullptr) const {
    if (notify_fd < 0) return;
    // One look at both: mostly nothing is queued and nothing was mounted.
    pollfd fds[2] = {{notify_fd, POLLIN, 0}, {mounts_fd, POLLPRI, 0}};
    int ready;
    do {
      ready = ::poll(fds, mounts_fd >= 0 ? 2 : 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return;
    if (ready < 0 || fds[1].revents) {
      // Something was mounted or unmounted: every path is found again before it is trusted.
      for (auto& entry : cache) entry.second.parent_version = 0;
      root_trust.fill(0);
    }
    if (ready > 0 && !(fds[0].revents & POLLIN)) return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(notify_fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // EAGAIN: nothing more is queued
      // A read takes every whole report that fits: one that leaves room for the longest
      // report has taken all that were queued.
      const bool all_taken =
          sizeof buffer - static_cast<size_t>(n) >= sizeof(inotify_event) + NAME_MAX + 1;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {  // reports were lost: nothing is known any more
          for (auto& entry : cache) entry.second.stale = true;
          root_trust.fill(0);
          continue;
        }
        if (e->mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED)) {
          auto r = root_watches.find(e->wd);
          if (r != root_watches.end()) {
            for (int d = 0; d < 26; ++d)
              if (r->second & (1u << d)) root_trust[d] = 0;
          }
        }
        const uint32_t kind = e->mask & kNameEvents;
        const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
        bool mine = false;
        if (own && kind) {
          for (OwnEvent& o : *own) {
            if (!o.seen && o.watch == e->wd && o.kind == kind && o.name == name) {
              o.seen = mine = true;
              break;
            }
          }
        }
        if (mine) continue;
        auto w = watched.find(e->wd);
        if (w == watched.end()) continue;
        for (const std::string& key : w->second) {
          auto it = cache.find(key);
          if (it != cache.end() && it->second.watch == e->wd) it->second.stale = true;
        }
        if (e->mask & IN_IGNORED) watched.erase(w);  // the watch is gone
      }
      if (all_taken) return;
    }
  }

  // The listing of a host folder, re-read when it may have changed.
  //
  // A watched folder: the kernel queues a report of every change to the folder's names, by
  // any process, before the call that makes it returns, and every lookup first takes what is
  // queued. A listing without a report against it is therefore current, however coarse the
  // folder's time stamps are: a host change in the same clock tick as one of ours is still
  // seen. The DOS's own changes edit the listing in place (own_changes) instead of dropping
  // it, so writing many files into a folder does not read it again for every file.
  //
  // A folder that is not watched (the host has no such reports, or no watch is left) is
  // trusted only while its modification time and inode stay the same and the listing was
  // read more than the coarsest time granularity after the folder last changed; the DOS's own
  // changes drop its listing.
  //
  // The time is compared for watched folders too where the file system is shared with other
  // machines: it catches what the kernel does not report, such as a change made on another
  // machine. On a local file system the reports are complete and the time is not needed.
  //
  // Whether the path still leads to the listed folder (and not to one renamed or mounted in
  // its place) is checked by its inode, unless `parent_version` shows that the listing of the
  // parent folder, which led the caller here, has not changed since the last check (0: no
  // such parent, always checked). Callers take the kernel's reports first (walk does).
  const FolderListing* listing(const fs::path& dir, uint64_t parent_version = 0) const {
    auto it = cache.find(dir.native());
    if (it != cache.end() && parent_version != 0) {
      const FolderListing& l = it->second;
      if (!l.stale && l.complete && l.parent_version == parent_version) return &l;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    const int64_t mtime = ns_of(st.st_mtim);
    if (it != cache.end()) {
      FolderListing& l = it->second;
      if (!l.stale && l.inode == st.st_ino && l.device == st.st_dev &&
          (l.complete ||
           (l.mtime == mtime && (l.watch >= 0 || l.listed_at - l.mtime > kStampGranularityNs)))) {
        if (parent_version != 0) l.parent_version = parent_version;
        return &l;
      }
    }
    FolderListing fresh;
    fresh.watch = add_watch(dir);  // before reading, so later changes are reported
    fresh.listed_at = now_ns();    // before reading, so later changes show in the mtime
    fresh.mtime = mtime;
    fresh.inode = st.st_ino;
    fresh.device = st.st_dev;
    fresh.version = ++last_version;
    fresh.parent_version = parent_version;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return nullptr;
    fresh.complete = fresh.watch >= 0 && reports_every_change(::dirfd(d));
    while (const dirent* e = ::readdir(d)) {
      const std::string_view host_name = e->d_name;
      if (host_name == "." || host_name == "..") continue;
      auto key = dos_key(host_name);
      if (!key) continue;
      auto [pos, added] =
          fresh.entries.try_emplace(*key, HostEntry{std::string(host_name), e->d_type});
      if (!added) fresh.hidden.insert(std::move(*key));
    }
    ::closedir(d);
    // Names that differ only in case would be one DOS name: neither is visible.
    for (const auto& k : fresh.hidden) fresh.entries.erase(k);
    auto& slot = cache[dir.native()];
    slot = std::move(fresh);
    return &slot;
  }

  void invalidate(const fs::path& dir) const { cache.erase(dir.native()); }

  // The version under which the listing of a drive's root may be taken without a look at the
  // root's path, 0 when it may not. The root and every folder above it (but "/") are watched
  // for being moved or deleted, which is the only way, but for a mount, to put another folder
  // at the root's path; the watches are set up before the root's listing is next checked, so
  // a change after that check is reported. The watches add to whatever a listing of the same
  // folder watches, and are never removed: a listing may share them.
  uint64_t root_version(int drive) const {
    if (root_trust[drive] != 0) return root_trust[drive];
    if (root_unwatchable[drive] || !notify_ready() || mounts_fd < 0) return 0;
    const uint32_t bit = 1u << drive;
    for (auto it = root_watches.begin(); it != root_watches.end();) {
      it->second &= ~bit;
      it = it->second ? std::next(it) : root_watches.erase(it);
    }
    for (fs::path dir = drives[drive]->root; dir.has_relative_path(); dir = dir.parent_path()) {
      const int wd = ::inotify_add_watch(notify_fd, dir.c_str(),
                                         IN_MASK_ADD | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR);
      if (wd < 0) {
        root_unwatchable[drive] = true;
        return 0;
      }
      root_watches[wd] |= bit;
    }
    root_trust[drive] = ++last_version;
    return root_trust[drive];
  }

  // Brings the cached listings up to date after the DOS changed names itself. A change is
  // written into the listing of its folder when the kernel reported exactly that change and
  // nothing else about the folder; otherwise (a host change came between, the folder is not
  // watched, a name DOS does not see plainly) the listing is dropped and read again when next
  // needed. The folder's new time is taken after the reports, so a host change after it shows
  // as a report or a later time.
  void own_changes(const std::vector<NameChange>& changes) const {
    std::vector<OwnEvent> expected;
    expected.reserve(changes.size());
    for (const NameChange& c : changes) {
      auto it = cache.find(c.dir.native());
      expected.push_back(OwnEvent{it == cache.end() ? -1 : it->second.watch, c.kind, c.host_name});
    }
    drain(&expected);
    for (size_t i = 0; i < changes.size(); ++i) {
      const NameChange& c = changes[i];
      auto it = cache.find(c.dir.native());
      if (it == cache.end()) continue;
      FolderListing& l = it->second;
      bool kept = !l.stale && l.watch >= 0 && expected[i].seen && edit(l, c);
      // A complete listing needs no time, and its folder being replaced would have been
      // reported (and made it stale).
      if (kept && !l.complete) {
        struct stat st {};
        kept = ::stat(c.dir.c_str(), &st) == 0 && st.st_ino == l.inode && st.st_dev == l.device;
        if (kept) l.mtime = ns_of(st.st_mtim);
      }
      if (kept) {
        l.version = ++last_version;
      } else {
        cache.erase(it);
      }
    }
  }

  static bool edit(FolderListing& l, const NameChange& c) {
    const auto key = dos_key(c.host_name);
    if (!key) return false;
    if (c.kind == IN_CREATE || c.kind == IN_MOVED_TO) {
      if (l.entries.count(*key) || l.hidden.count(*key)) return false;  // a case twin
      l.entries.emplace(*key, HostEntry{c.host_name, c.type});
      return true;
    }
    auto e = l.entries.find(*key);
    if (e == l.entries.end() || e->second.host_name != c.host_name) return false;
    l.entries.erase(e);
    return true;
  }

  Result<Parsed> parse(std::string_view path, int current, bool wildcard_last) const {
    if (path.empty() || path.size() > kMaxPathInput || path.find('\0') != std::string_view::npos)
      return Result<Parsed>::fail(kPathNotFound);
    Parsed p;
    p.drive = current;
    if (path.size() >= 2 && path[1] == ':') {
      p.drive = drive_of_letter(path[0]);
      if (p.drive < 0) return Result<Parsed>::fail(kPathNotFound);
      path.remove_prefix(2);
    }
    if (p.drive < 0 || p.drive >= 26 || !drives[p.drive])
      return Result<Parsed>::fail(kInvalidDrive);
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
  Result<ResolvedPath> walk(const Parsed& p) const {
    drain();
    const DriveState& drive = *drives[p.drive];
    ResolvedPath r;
    r.drive = p.drive;
    r.components = p.comps;
    r.host = drive.root;
    bool through_link = false;
    // Of the folder the last step went through, when it is trusted; for the root, of the
    // watches on the way to it.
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
        break;
      }
      const HostEntry& e = it->second;
      r.host /= e.host_name;
      if (e.type == DT_LNK || e.type == DT_UNKNOWN) through_link = true;
      if (through_link) parent_version = 0;
      if (through_link && !inside(drive.root, r.host))
        return Result<ResolvedPath>::fail(last ? kAccessDenied : kPathNotFound);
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

  // The directory entry of a host entry; nothing when it is not there or leads out of its
  // drive.
  std::optional<DirEntry> entry_of(const DriveState& drive, const fs::path& host,
                                   const std::string& name, const HostEntry& e) const {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
      return std::nullopt;
    if ((e.type == DT_LNK || e.type == DT_UNKNOWN) && !inside(drive.root, host))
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

  FileStamp now_stamp() const {
    if (hooks && hooks->now) return hooks->now();
    return zone.stamp_from_time(std::time(nullptr));
  }
};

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
  impl_->drives[drive] = std::move(d);
  impl_->root_trust[drive] = 0;  // the watches are set up for the new root
  impl_->root_unwatchable[drive] = false;
  return Status{};
}

bool Dos::drive_mapped(int drive) const {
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
  if (drive_mapped(drive)) current_drive_ = drive;
}

int Dos::logical_drive_count() const {
  int n = 5;
  for (int i = 0; i < 26; ++i)
    if (impl_->drives[i]) n = std::max(n, i + 1);
  return n;
}

Result<std::string> Dos::current_directory(int drive) const {
  if (!drive_mapped(drive)) return Result<std::string>::fail(kInvalidDrive);
  std::string out;
  for (const auto& c : impl_->drives[drive]->cwd) {
    if (!out.empty()) out.push_back('\\');
    out += c;
  }
  return Result<std::string>{kOk, out};
}

Result<ResolvedPath> Dos::resolve(std::string_view path) const {
  auto p = impl_->parse(path, current_drive_, true);
  if (!p.ok()) return Result<ResolvedPath>::fail(p.error);
  return impl_->walk(p.value);
}

Status Dos::change_directory(std::string_view path) {
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Status{p.error == kInvalidDrive ? kInvalidDrive : kPathNotFound};
  if (dir_length(p.value.comps, p.value.comps.size()) > kMaxDirPath) return Status{kPathNotFound};
  auto r = impl_->walk(p.value);
  if (!r.ok() || !r.value.exists || !r.value.is_directory || r.value.device != Device::None)
    return Status{kPathNotFound};
  impl_->drives[p.value.drive]->cwd = p.value.comps;
  return Status{};
}

Status Dos::make_directory(std::string_view path) {
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Status{p.error};
  if (p.value.comps.empty()) return Status{kAccessDenied};
  if (dir_length(p.value.comps, p.value.comps.size()) > kMaxDirPath) return Status{kPathNotFound};
  auto r = impl_->walk(p.value);
  if (!r.ok()) return Status{r.error};
  if (r.value.exists || r.value.device != Device::None) return Status{kAccessDenied};
  if (::mkdir(r.value.host.c_str(), 0777) != 0) return Status{errno_to_dos(errno, kAccessDenied)};
  impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_CREATE, DT_DIR}});
  return Status{};
}

Status Dos::remove_directory(std::string_view path) {
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Status{p.error};
  auto r = impl_->walk(p.value);
  if (!r.ok()) return Status{r.error == kInvalidDrive ? kInvalidDrive : kPathNotFound};
  if (!r.value.exists || !r.value.is_directory || r.value.device != Device::None)
    return Status{kPathNotFound};
  if (p.value.comps == impl_->drives[p.value.drive]->cwd) return Status{kCurrentDirectory};
  if (p.value.comps.empty()) return Status{kAccessDenied};
  // A folder that holds host entries invisible to DOS is not empty either: nothing is lost.
  if (::rmdir(r.value.host.c_str()) != 0) {
    const int e = errno;
    return Status{e == ENOENT || e == ENOTDIR ? kPathNotFound : kAccessDenied};
  }
  impl_->invalidate(r.value.host);
  impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_DELETE}});
  return Status{};
}

// --- files ---

Result<uint16_t> Dos::create(std::string_view path, uint8_t attributes) {
  if (attributes & (kVolume | kDirectory)) return Result<uint16_t>::fail(kAccessDenied);
  const int slot = impl_->free_slot();
  auto p = impl_->parse(path, current_drive_, false);
  if (!p.ok()) return Result<uint16_t>::fail(p.error);
  if (p.value.comps.empty()) return Result<uint16_t>::fail(kAccessDenied);
  auto r = impl_->walk(p.value);
  if (!r.ok()) return Result<uint16_t>::fail(r.error);
  if (slot < 0) return Result<uint16_t>::fail(kTooManyOpenFiles);
  if (r.value.device != Device::None)
    return impl_->install(impl_->make_device(r.value.device), slot);
  if (r.value.is_directory) return Result<uint16_t>::fail(kAccessDenied);
  int fd;
  if (r.value.exists) {
    struct stat st {};
    if (::stat(r.value.host.c_str(), &st) != 0) return Result<uint16_t>::fail(kAccessDenied);
    if (host_read_only(st)) return Result<uint16_t>::fail(kAccessDenied);
    fd = ::open(r.value.host.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
  } else {
    // O_EXCL: a host entry DOS does not see (a dangling link, a case twin) is never reused.
    fd = ::open(r.value.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int e = errno;
      impl_->invalidate(r.value.host.parent_path());
      return Result<uint16_t>::fail(errno_to_dos(e, kAccessDenied));
    }
    impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_CREATE, DT_REG}});
  }
  if (fd < 0) return Result<uint16_t>::fail(errno_to_dos(errno, kAccessDenied));
  if (attributes & kReadOnly) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) ::fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  }
  auto f = std::make_shared<OpenFile>();
  f->fd = fd;
  f->mode = OpenMode::ReadWrite;
  f->drive = r.value.drive;
  f->dirty = true;
  f->hooks = impl_->hooks;
  f->zone = &impl_->zone;
  return impl_->install(std::move(f), slot);
}

Result<uint16_t> Dos::create_new(std::string_view path) {
  auto r = resolve(path);
  if (!r.ok()) return Result<uint16_t>::fail(r.error);
  if (r.value.exists && r.value.device == Device::None) return Result<uint16_t>::fail(kFileExists);
  return create(path, 0);
}

Result<uint16_t> Dos::open(std::string_view path, OpenMode mode) {
  const int slot = impl_->free_slot();
  auto r = resolve(path);
  if (!r.ok()) return Result<uint16_t>::fail(r.error);
  if (slot < 0) return Result<uint16_t>::fail(kTooManyOpenFiles);
  if (r.value.device != Device::None)
    return impl_->install(impl_->make_device(r.value.device), slot);
  if (!r.value.exists) return Result<uint16_t>::fail(kFileNotFound);
  if (r.value.is_directory || r.value.components.empty())
    return Result<uint16_t>::fail(kAccessDenied);
  if (mode != OpenMode::Read) {
    struct stat st {};
    if (::stat(r.value.host.c_str(), &st) != 0) return Result<uint16_t>::fail(kFileNotFound);
    if (host_read_only(st)) return Result<uint16_t>::fail(kAccessDenied);
  }
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  const int fd = ::open(r.value.host.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return Result<uint16_t>::fail(errno_to_dos(errno, kAccessDenied));
  auto f = std::make_shared<OpenFile>();
  f->fd = fd;
  f->mode = mode;
  f->drive = r.value.drive;
  f->hooks = impl_->hooks;
  f->zone = &impl_->zone;
  return impl_->install(std::move(f), slot);
}

Status Dos::close(uint16_t handle) {
  if (!impl_->get(handle)) return Status{kInvalidHandle};
  impl_->table()[handle].reset();
  return Status{};
}

Result<uint32_t> Dos::read(uint16_t handle, void* buffer, uint32_t count) {
  OpenFile* f = impl_->get(handle);
  if (!f) return Result<uint32_t>::fail(kInvalidHandle);
  auto* out = static_cast<uint8_t*>(buffer);
  if (f->device != Device::None) {
    if (f->device != Device::Con || !hooks_.console_read) return Result<uint32_t>{kOk, 0};
    // The console gives at most one line; the Enter key reads as CR LF.
    uint32_t n = 0;
    while (n < count) {
      const int c = hooks_.console_read();
      if (c < 0) break;
      out[n++] = static_cast<uint8_t>(c);
      if (c == '\r') {
        if (n < count) out[n++] = '\n';
        break;
      }
      if (c == '\n') break;
    }
    return Result<uint32_t>{kOk, n};
  }
  if (f->mode == OpenMode::Write) return Result<uint32_t>::fail(kAccessDenied);
  // Handles of disk files are regular host files, which read short only at their end: a
  // short read ends the call without a further read to find the end. A single read takes at
  // most a little under 2 GB, so larger requests go in pieces.
  constexpr uint32_t kMaxPiece = 1u << 30;
  uint32_t n = 0;
  while (n < count) {
    const uint32_t want = std::min(count - n, kMaxPiece);
    const ssize_t got = ::read(f->fd, out + n, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return n ? Result<uint32_t>{kOk, n} : Result<uint32_t>::fail(kAccessDenied);
    if (got == 0) break;
    n += static_cast<uint32_t>(got);
    if (static_cast<uint32_t>(got) < want) break;
  }
  return Result<uint32_t>{kOk, n};
}

Result<uint32_t> Dos::write(uint16_t handle, const void* buffer, uint32_t count) {
  OpenFile* f = impl_->get(handle);
  if (!f) return Result<uint32_t>::fail(kInvalidHandle);
  const auto* in = static_cast<const char*>(buffer);
  if (f->device != Device::None) {
    const std::string_view bytes(in, count);
    const std::function<void(std::string_view)>* sink = nullptr;
    if (f->device == Device::Con) sink = &hooks_.console_write;
    if (f->device == Device::Prn) sink = &hooks_.printer_write;
    if (f->device == Device::Aux) sink = &hooks_.aux_write;
    if (sink && *sink && count) (*sink)(bytes);
    return Result<uint32_t>{kOk, count};
  }
  if (f->mode == OpenMode::Read) return Result<uint32_t>::fail(kAccessDenied);
  f->dirty = true;
  auto& override_bytes = impl_->free_override[f->drive];
  // Only a truncation and a drive with a set free space need the position and size; other
  // writes go straight to the host file at the position its handles share.
  off_t pos = 0;
  uint64_t size = 0;
  if (count == 0 || override_bytes) {
    pos = ::lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0) return Result<uint32_t>::fail(kAccessDenied);
  }
  if (count == 0) {
    if (::ftruncate(f->fd, pos) != 0) return Result<uint32_t>::fail(kAccessDenied);
    return Result<uint32_t>{kOk, 0};
  }
  uint32_t todo = count;
  if (override_bytes) {
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return Result<uint32_t>::fail(kAccessDenied);
    size = static_cast<uint64_t>(st.st_size);
    // The overridden drive fills up: a write may grow the file by what is left, and what it
    // grows is used up. Space freed by deleting or truncating is not given back.
    const uint64_t limit = size + *override_bytes;
    const auto upos = static_cast<uint64_t>(pos);
    if (upos + todo > limit) todo = upos >= limit ? 0 : static_cast<uint32_t>(limit - upos);
  }
  uint32_t n = 0;
  errno = 0;
  while (n < todo) {
    const ssize_t put = ::write(f->fd, in + n, todo - n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;  // disk full: the short count tells the caller
    n += static_cast<uint32_t>(put);
  }
  if (n == 0 && todo > 0 && errno != ENOSPC) return Result<uint32_t>::fail(kAccessDenied);
  if (override_bytes) {
    const uint64_t end = static_cast<uint64_t>(pos) + n;
    if (end > size) *override_bytes -= std::min(*override_bytes, end - size);
  }
  return Result<uint32_t>{kOk, n};
}

Result<uint32_t> Dos::seek(uint16_t handle, int32_t offset, SeekFrom from) {
  OpenFile* f = impl_->get(handle);
  if (!f) return Result<uint32_t>::fail(kInvalidHandle);
  if (f->device != Device::None) return Result<uint32_t>{kOk, 0};
  off_t target;
  if (from == SeekFrom::Start) {
    target = static_cast<off_t>(static_cast<uint32_t>(offset));  // CX:DX taken as unsigned
  } else {
    const off_t base =
        from == SeekFrom::Current ? ::lseek(f->fd, 0, SEEK_CUR) : ::lseek(f->fd, 0, SEEK_END);
    if (base < 0) return Result<uint32_t>::fail(kAccessDenied);
    target = base + offset;
  }
  // A position before the start of the file is refused; the position stays where it was.
  if (target < 0 || target > static_cast<off_t>(UINT32_MAX))
    return Result<uint32_t>::fail(kInvalidFunction);
  if (::lseek(f->fd, target, SEEK_SET) < 0) return Result<uint32_t>::fail(kAccessDenied);
  return Result<uint32_t>{kOk, static_cast<uint32_t>(target)};
}

Result<uint16_t> Dos::duplicate(uint16_t handle) {
  if (!impl_->get(handle)) return Result<uint16_t>::fail(kInvalidHandle);
  const int slot = impl_->free_slot();
  if (slot < 0) return Result<uint16_t>::fail(kTooManyOpenFiles);
  return impl_->install(impl_->table()[handle], slot);
}

Status Dos::force_duplicate(uint16_t handle, uint16_t target) {
  if (!impl_->get(handle) || target >= kMaxHandles) return Status{kInvalidHandle};
  impl_->table()[target] = impl_->table()[handle];  // closes what target had open
  return Status{};
}

Result<Device> Dos::handle_device(uint16_t handle) const {
  const OpenFile* f = impl_->get(handle);
  if (!f) return Result<Device>::fail(kInvalidHandle);
  return Result<Device>{kOk, f->device};
}

Result<FileStamp> Dos::get_file_stamp(uint16_t handle) const {
  const OpenFile* f = impl_->get(handle);
  if (!f) return Result<FileStamp>::fail(kInvalidHandle);
  if (f->device != Device::None) return Result<FileStamp>{kOk, impl_->now_stamp()};
  if (f->dirty && !f->stamp_set && hooks_.now) return Result<FileStamp>{kOk, hooks_.now()};
  struct stat st {};
  if (::fstat(f->fd, &st) != 0) return Result<FileStamp>::fail(kAccessDenied);
  return Result<FileStamp>{kOk, impl_->zone.stamp_from_time(st.st_mtim.tv_sec)};
}

Status Dos::set_file_stamp(uint16_t handle, FileStamp stamp) {
  OpenFile* f = impl_->get(handle);
  if (!f) return Status{kInvalidHandle};
  if (f->device != Device::None) return Status{};
  const timespec times[2] = {{0, UTIME_OMIT}, {impl_->zone.time_from_stamp(stamp), 0}};
  if (::futimens(f->fd, times) != 0) return Status{kAccessDenied};
  f->stamp_set = true;
  return Status{};
}

Status Dos::remove(std::string_view path) {
  auto p = impl_->parse(path, current_drive_, true);
  if (!p.ok()) return Status{p.error};
  if (p.value.comps.empty() || p.value.trailing_separator) return Status{kFileNotFound};
  const std::string pattern = p.value.comps.back();
  if (!has_wildcards(pattern)) {
    auto r = impl_->walk(p.value);
    if (!r.ok()) return Status{r.error};
    if (r.value.device != Device::None) return Status{kAccessDenied};
    if (!r.value.exists) return Status{kFileNotFound};
    if (r.value.is_directory) return Status{kAccessDenied};
    struct stat st {};
    if (::stat(r.value.host.c_str(), &st) != 0) return Status{kFileNotFound};
    if (host_read_only(st)) return Status{kAccessDenied};
    if (::unlink(r.value.host.c_str()) != 0) {
      const int e = errno;
      impl_->invalidate(r.value.host.parent_path());
      return Status{errno_to_dos(e, kAccessDenied)};
    }
    impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_DELETE}});
    return Status{};
  }
  Parsed parent = p.value;
  parent.comps.pop_back();
  auto dir = impl_->walk(parent);
  if (!dir.ok() || !dir.value.is_directory) return Status{kPathNotFound};
  const FolderListing* l = impl_->listing(dir.value.host);
  if (!l) return Status{kPathNotFound};
  const DriveState& drive = *impl_->drives[p.value.drive];
  std::vector<std::string> victims;  // host names
  bool matched = false;
  for (const auto& [name, e] : l->entries) {
    if (!matches(pattern, name)) continue;
    auto entry = impl_->entry_of(drive, dir.value.host / e.host_name, name, e);
    if (!entry || (entry->attributes & kDirectory)) continue;
    matched = true;
    if (!(entry->attributes & kReadOnly)) victims.push_back(e.host_name);
  }
  if (!matched) return Status{kFileNotFound};
  std::vector<NameChange> changes;
  bool failed = false;
  for (const auto& v : victims) {
    const fs::path host = dir.value.host / v;
    if (::unlink(host.c_str()) == 0)
      changes.push_back({dir.value.host, v, IN_DELETE});
    else
      failed = true;
  }
  if (failed) impl_->invalidate(dir.value.host);
  impl_->own_changes(changes);
  return Status{changes.empty() ? kAccessDenied : kOk};
}

Status Dos::rename(std::string_view from, std::string_view to) {
  auto pf = impl_->parse(from, current_drive_, true);
  if (!pf.ok()) return Status{pf.error};
  auto pt = impl_->parse(to, current_drive_, true);
  if (!pt.ok()) return Status{pt.error};
  if (pf.value.drive != pt.value.drive) return Status{kNotSameDevice};
  if (pf.value.comps.empty() || pt.value.comps.empty()) return Status{kAccessDenied};
  if (has_wildcards(pt.value.comps.back())) return Status{kPathNotFound};
  auto rf = impl_->walk(pf.value);
  if (!rf.ok()) return Status{rf.error};
  if (rf.value.device != Device::None) return Status{kAccessDenied};
  if (!rf.value.exists) return Status{kFileNotFound};
  auto rt = impl_->walk(pt.value);
  if (!rt.ok()) return Status{rt.error};
  if (rt.value.exists || rt.value.device != Device::None) return Status{kAccessDenied};
  if (rf.value.is_directory) {
    // A directory keeps its parent, and the current directory of its drive stays valid.
    const auto& a = pf.value.comps;
    const auto& b = pt.value.comps;
    if (a.size() != b.size() || !std::equal(a.begin(), a.end() - 1, b.begin()))
      return Status{kAccessDenied};
    const auto& cwd = impl_->drives[pf.value.drive]->cwd;
    if (cwd.size() >= a.size() && std::equal(a.begin(), a.end(), cwd.begin()))
      return Status{kAccessDenied};
  }
  struct stat st {};
  if (::lstat(rt.value.host.c_str(), &st) == 0) return Status{kAccessDenied};  // a hidden twin
  if (::rename(rf.value.host.c_str(), rt.value.host.c_str()) != 0) {
    const int e = errno;
    impl_->invalidate(rf.value.host.parent_path());
    impl_->invalidate(rt.value.host.parent_path());
    return Status{errno_to_dos(e, kAccessDenied)};
  }
  // A link keeps its type: a moved link is checked again when it is used.
  unsigned char type = DT_UNKNOWN;
  if (::lstat(rt.value.host.c_str(), &st) == 0)
    type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
  if (type == DT_DIR) impl_->invalidate(rf.value.host);
  impl_->own_changes({{rf.value.host.parent_path(), rf.value.host.filename(), IN_MOVED_FROM},
                      {rt.value.host.parent_path(), rt.value.host.filename(), IN_MOVED_TO, type}});
  return Status{};
}

Result<uint8_t> Dos::get_attributes(std::string_view path) {
  auto r = resolve(path);
  if (!r.ok()) return Result<uint8_t>::fail(r.error);
  if (r.value.device != Device::None) return Result<uint8_t>{kOk, 0};
  if (!r.value.exists) return Result<uint8_t>::fail(kFileNotFound);
  if (r.value.is_directory) return Result<uint8_t>{kOk, kDirectory};
  struct stat st {};
  if (::stat(r.value.host.c_str(), &st) != 0) return Result<uint8_t>::fail(kFileNotFound);
  return Result<uint8_t>{kOk,
                         static_cast<uint8_t>(kArchive | (host_read_only(st) ? kReadOnly : 0))};
}

Status Dos::set_attributes(std::string_view path, uint8_t attributes) {
  auto r = resolve(path);
  if (!r.ok()) return Status{r.error};
  if (r.value.device != Device::None) return Status{kAccessDenied};
  if (!r.value.exists) return Status{kFileNotFound};
  if (attributes & (kVolume | kDirectory)) return Status{kAccessDenied};
  // Only the read-only bit is kept, as the host's write permission. Hidden, system and
  // archive have no host counterpart and are dropped; directories keep nothing.
  if (r.value.is_directory) return Status{};
  struct stat st {};
  if (::stat(r.value.host.c_str(), &st) != 0) return Status{kFileNotFound};
  const mode_t mode =
      (attributes & kReadOnly) ? st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : st.st_mode | S_IWUSR;
  if (::chmod(r.value.host.c_str(), mode & 07777) != 0) return Status{kAccessDenied};
  return Status{};
}

// --- searching ---

Status Dos::find_first(std::string_view pattern, uint8_t mask, FindData& dta) {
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
  if (!dta.active || dta.next >= dta.pending.size()) {
    dta.active = false;
    return Status{kNoMoreFiles};
  }
  dta.found = dta.pending[dta.next++];
  return Status{};
}

Result<FreeSpace> Dos::free_space(int drive) {
  const int d = drive == 0 ? current_drive_ : drive - 1;
  if (!drive_mapped(d)) return Result<FreeSpace>::fail(kInvalidDrive);
  const DriveState& state = *impl_->drives[d];
  uint64_t total = 0;
  uint64_t free = 0;
  struct statvfs vfs {};
  if (::statvfs(state.root.c_str(), &vfs) == 0) {
    total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }
  if (const auto& over = impl_->free_override[d]) {
    free = *over;
    total = std::max(total, free);
  }
  // The smallest cluster (up to 32 KB) that lets the drive's cluster count fit 16 bits;
  // larger drives show 65535 clusters.
  FreeSpace fsp;
  fsp.bytes_per_sector = 512;
  uint64_t spc = 1;
  while (spc < 64 && total / (spc * 512) > 0xFFFF) spc *= 2;
  const uint64_t cluster = spc * 512;
  fsp.sectors_per_cluster = static_cast<uint16_t>(spc);
  fsp.total_clusters = static_cast<uint16_t>(std::min<uint64_t>(total / cluster, 0xFFFF));
  fsp.free_clusters = static_cast<uint16_t>(std::min<uint64_t>(free / cluster, 0xFFFF));
  return Result<FreeSpace>{kOk, fsp};
}

// --- programs ---

void Dos::begin_program() {
  impl_->tables.push_back(impl_->tables.back());
}

void Dos::end_program() {
  // Dropping the child's table closes every file only the child held.
  if (impl_->tables.size() > 1) impl_->tables.pop_back();
}

}  // namespace platform::dos
