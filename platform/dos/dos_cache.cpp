// The cached DOS view of host folders: each folder's visible names, kept current by the
// kernel's reports of changes (or by the folder's time where there are none), and edited in
// place for the DOS's own changes.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;
using namespace detail;

namespace {

// The changes to a watched folder that touch its names, and the kinds of them we tell apart.
constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kWatchMask = kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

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

}  // namespace

namespace detail {

int64_t ns_of(const timespec& t) {
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return ns_of(t);
}

std::optional<std::string> dos_key(std::string_view host_name) {
  const auto cp = detail::host_to_cp437(host_name);
  if (!cp) return std::nullopt;
  std::string key = detail::dos_upper(*cp);
  if (!Dos::is_valid_name(key)) return std::nullopt;
  // A host file named like a device ("con", "nul.txt") could never be reached: every use
  // of its name reaches the device.
  if (device_of(key) != Device::None) return std::nullopt;
  return key;
}

}  // namespace detail

Dos::Impl::~Impl() {
  if (notify_fd >= 0) ::close(notify_fd);
  if (mounts_fd >= 0) ::close(mounts_fd);
}

bool Dos::Impl::notify_ready() const {
  if (notify_fd == -2) {
    notify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_fd >= 0) mounts_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  }
  return notify_fd >= 0;
}

int Dos::Impl::add_watch(const fs::path& dir) const {
  if (!notify_ready()) return -1;
  const int wd = ::inotify_add_watch(notify_fd, dir.c_str(), kWatchMask);
  if (wd < 0) return -1;  // out of watches: this folder goes by its time alone
  auto& keys = watched[wd];
  if (std::find(keys.begin(), keys.end(), dir.native()) == keys.end()) keys.push_back(dir.native());
  return wd;
}

// Takes every report the kernel has queued. A report that is one of `own` (the changes the
// DOS just made) is marked seen; any other marks the listings of its folder stale.
void Dos::Impl::drain(std::vector<OwnEvent>* own) const {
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
const FolderListing* Dos::Impl::listing(const fs::path& dir, uint64_t parent_version) const {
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
  // The first listing of a folder removes what earlier runs that ended half-way left.
  const bool sweep = swept.insert(dir.native()).second;
  std::vector<std::string> leftovers;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view host_name = e->d_name;
    if (host_name == "." || host_name == "..") continue;
    if (sweep && e->d_type != DT_DIR && leftover_temporary(host_name)) {
      leftovers.emplace_back(host_name);
      continue;
    }
    auto key = dos_key(host_name);
    if (!key) continue;
    auto [pos, added] =
        fresh.entries.try_emplace(*key, HostEntry{std::string(host_name), e->d_type});
    if (!added) fresh.hidden.insert(std::move(*key));
  }
  for (const std::string& name : leftovers) ::unlinkat(::dirfd(d), name.c_str(), 0);
  ::closedir(d);
  // Names that differ only in case would be one DOS name: neither is visible.
  for (const auto& k : fresh.hidden) fresh.entries.erase(k);
  auto& slot = cache[dir.native()];
  slot = std::move(fresh);
  return &slot;
}

// The version under which the listing of a drive's root may be taken without a look at the
// root's path, 0 when it may not. The root and every folder above it (but "/") are watched
// for being moved or deleted, which is the only way, but for a mount, to put another folder
// at the root's path; the watches are set up before the root's listing is next checked, so
// a change after that check is reported. The watches add to whatever a listing of the same
// folder watches, and are never removed: a listing may share them.
uint64_t Dos::Impl::root_version(int drive) const {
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
void Dos::Impl::own_changes(const std::vector<NameChange>& changes) const {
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

bool Dos::Impl::edit(FolderListing& l, const NameChange& c) {
  const auto key = dos_key(c.host_name);
  if (!key) return !c.host_name.empty() && c.host_name[0] == '.';  // a temporary: not listed
  if (c.kind == IN_CREATE || c.kind == IN_MOVED_TO) {
    auto there = l.entries.find(*key);
    if (there != l.entries.end() && there->second.host_name == c.host_name) {
      there->second.type = c.type;  // a file renamed over the one of the same name
      return true;
    }
    if (there != l.entries.end() || l.hidden.count(*key)) return false;  // a case twin
    l.entries.emplace(*key, HostEntry{c.host_name, c.type});
    return true;
  }
  auto e = l.entries.find(*key);
  if (e == l.entries.end() || e->second.host_name != c.host_name) return false;
  l.entries.erase(e);
  return true;
}

}  // namespace platform::dos
