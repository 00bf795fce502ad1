// Helpers shared by the files of the virtual DOS; not part of its interface.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// --- names and paths ---

// Longest directory path DOS keeps, with the leading backslash and without the drive.
constexpr size_t kMaxDirPath = 64;
// Longest path string a DOS call takes (an ASCIIZ buffer of 128 bytes).
constexpr size_t kMaxPathInput = 127;

bool has_wildcards(std::string_view s);
bool is_separator(char c);
// Drive number of a drive letter (ASCII only), -1 for anything else.
int drive_of_letter(char c);
Device device_of(std::string_view name);
// Length of "\A\B" for the first n components.
size_t dir_length(const std::vector<std::string>& comps, size_t n);
// Host path `p` with its links followed, relative to `root`; nothing when it leads out.
std::optional<std::filesystem::path> inside(const std::filesystem::path& root,
                                            const std::filesystem::path& p);
bool host_read_only(const struct stat& st);
uint16_t errno_to_dos(int e, uint16_t fallback);
// The DOS name of a host name; nothing when DOS cannot see it (not an 8.3 name, or the name
// of a device).
std::optional<std::string> dos_key(std::string_view host_name);

// A DOS path taken apart: its drive and its components below the root, upper case.
struct Parsed {
  int drive = 0;
  std::vector<std::string> comps;
  bool trailing_separator = false;
};

// --- the folder-listing cache ---

// How long after its last change the listing of a host folder that the kernel does not watch
// for us is not trusted: a change within the file system's time granularity may leave the
// folder's modification time unchanged. Two seconds cover the coarsest common file systems.
constexpr int64_t kStampGranularityNs = 2'000'000'000;

int64_t ns_of(const timespec& t);
int64_t now_ns();

struct HostEntry {
  std::string host_name;
  unsigned char type = 0;  // DT_UNKNOWN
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
  std::filesystem::path dir;
  std::string host_name;
  uint32_t kind = 0;
  unsigned char type = 0;  // of an added entry (DT_UNKNOWN when not known)
};

// A kernel report the DOS expects from a change of its own.
struct OwnEvent {
  int watch = -1;
  uint32_t kind = 0;
  std::string_view name;
  bool seen = false;
};

// A host file descriptor, closed with the object.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// --- handles ---

// A file written under a temporary name beside its place: renamed into the place when
// committed, removed with its open file otherwise.
struct Replacement {
  Fd dir;            // the folder of both names
  std::string temp;  // host names
  std::string name;
  std::filesystem::path host_dir;  // the folder's host path, for the listing cache
  bool committed = false;
};

// The host name of a file written under a temporary name: no DOS name (it starts with a dot
// and is too long), so it never meets a name on a drive, and it names the process.
std::string temporary_name();
// Whether a host name is a temporary an earlier run left behind: one of ours whose process
// has ended, or the unpacker's PKUZnnnn.TMP.
bool leftover_temporary(std::string_view host_name);

// An open file or device; handles that share it (inherited or duplicated) share its position.
struct OpenFile {
  Device device = Device::None;
  int fd = -1;
  OpenMode mode = OpenMode::ReadWrite;
  int drive = 0;
  bool dirty = false;         // written: takes the machine's clock as its stamp when closed
  bool stamp_set = false;     // an explicit stamp wins over the close stamp
  bool write_failed = false;  // a write came up short (a full disk) or failed
  std::unique_ptr<Replacement> replacement;  // a file that replaces another when committed
  std::filesystem::path created;  // host path of a file create() made or truncated
  const DeviceHooks* hooks = nullptr;
  LocalZone* zone = nullptr;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();
};

using HandleTable = std::array<std::shared_ptr<OpenFile>, Dos::kMaxHandles>;

struct DriveState {
  std::filesystem::path root;    // canonical host folder
  std::vector<std::string> cwd;  // current directory, DOS components
  // The folder at `root`, opened as a path: every access starts here. Opened again when a
  // lookup finds another folder at the path.
  mutable Fd root_fd;
  mutable dev_t root_dev = 0;
  mutable ino_t root_ino = 0;
};

// --- access below a drive's folder ---
// Every host file the DOS opens, creates, removes or renames is reached from the descriptor
// of its drive's folder, and never beyond it: a host process that swaps a folder for a link
// out of the drive between the lookup and the access makes the access fail, nothing more.

// Opens `rel` (relative to `root_fd`) with open(2) flags. Links that stay below the folder
// are followed; "..", absolute links and links that lead out fail with EXDEV or ELOOP.
int open_beneath(int root_fd, const std::filesystem::path& rel, int flags, mode_t mode = 0);
// The folder that holds `rel`, opened as a path for the *at calls.
Fd open_parent(int root_fd, const std::filesystem::path& rel);
// Whether openat2 is used (the kernel has it) or each step is opened with O_NOFOLLOW, which
// follows no link at all. Tests force the second way to try it too.
bool openat2_in_use();
void set_openat2_allowed(bool allowed);

}  // namespace platform::dos::detail

namespace platform::dos {

// The state of the DOS behind its interface. Path resolution, the folder-listing cache and
// the handles each live in a file of their own.
struct Dos::Impl {
  // Before the handle tables: open files use it when they close.
  mutable detail::LocalZone zone;
  std::array<std::optional<detail::DriveState>, 26> drives;
  // Free space reported instead of the host's, used up by writes; kept apart from the drive
  // so that it may be set before the drive is mapped.
  std::array<std::optional<uint64_t>, 26> free_override;
  std::vector<detail::HandleTable> tables;
  mutable std::unordered_map<std::string, detail::FolderListing> cache;
  const DeviceHooks* hooks = nullptr;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  // --- handles ---
  std::shared_ptr<detail::OpenFile> make_device(Device d) const;
  detail::HandleTable& table() { return tables.back(); }
  const detail::HandleTable& table() const { return tables.back(); }
  detail::OpenFile* get(uint16_t h) const {
    if (h >= kMaxHandles) return nullptr;
    return table()[h].get();
  }
  Result<uint16_t> install(std::shared_ptr<detail::OpenFile> f, int slot) {
    table()[slot] = std::move(f);
    return Result<uint16_t>{kOk, static_cast<uint16_t>(slot)};
  }
  int free_slot() const {
    for (int i = 0; i < kMaxHandles; ++i)
      if (!table()[i]) return i;
    return -1;
  }
  FileStamp now_stamp() const {
    if (hooks && hooks->now) return hooks->now();
    return zone.stamp_from_time(std::time(nullptr));
  }

  // --- path resolution ---
  Result<detail::Parsed> parse(std::string_view path, int current, bool wildcard_last) const;
  // Finds the host entries of parsed DOS components.
  Result<ResolvedPath> walk(const detail::Parsed& p) const;
  // The descriptor of a drive's folder as the last lookup found it (-1 when it is gone).
  int root_fd(int drive) const { return drives[drive]->root_fd.get(); }
  // Makes root_fd lead to the folder now at the drive's path.
  void check_root(int drive) const;
  // Opens the file a lookup found, from its drive's folder (a last entry that is a link is
  // opened where it leads, when that stays on the drive).
  int open_found(const ResolvedPath& r, int flags) const;
  // Gives the file a lookup found a host file of its own in its place, when a host link
  // shares it with names elsewhere (which then keep the old data), and opens it for reading
  // and writing: with its data, or empty for a file made anew.
  int separate_link(const ResolvedPath& r, bool keep_data) const;
  // The folder that holds what a lookup found, for an operation on the entry itself.
  detail::Fd parent_of(const ResolvedPath& r) const {
    return detail::open_parent(root_fd(r.drive), r.beneath);
  }
  // The directory entry of a host entry; nothing when it is not there or leads out of its
  // drive.
  std::optional<DirEntry> entry_of(const detail::DriveState& drive,
                                   const std::filesystem::path& host, const std::string& name,
                                   const detail::HostEntry& e) const;

  // --- the folder-listing cache ---
  // Reports of the kernel on the names of the cached folders: -2 before the first use, -1
  // when the host gives none (every folder then goes by its modification time alone).
  mutable int notify_fd = -2;
  mutable std::unordered_map<int, std::vector<std::string>> watched;  // watch -> folder keys
  // The host's mount table, which tells of folders mounted over others (the kernel reports
  // no change of names then); -1 when it cannot be had, and listings are then always checked
  // against their path.
  mutable int mounts_fd = -1;
  mutable uint64_t last_version = 0;
  // Folders listed once already: the first listing removes the temporaries of earlier runs.
  mutable std::unordered_set<std::string> swept;
  // Watches on each drive root and the folders above it, which report the root or a folder
  // on the way to it being moved or deleted: watch -> drives (a bit each). While they are
  // live, root_trust holds the version under which a drive root's listing is taken without
  // finding its path again; 0: the watches are set up (again) at the next lookup.
  mutable std::unordered_map<int, uint32_t> root_watches;
  mutable std::array<uint64_t, 26> root_trust{};
  mutable std::array<bool, 26> root_unwatchable{};  // a watch could not be had: always checked

  bool notify_ready() const;
  int add_watch(const std::filesystem::path& dir) const;
  void drain(std::vector<detail::OwnEvent>* own = nullptr) const;
  const detail::FolderListing* listing(const std::filesystem::path& dir,
                                       uint64_t parent_version = 0) const;
  void invalidate(const std::filesystem::path& dir) const { cache.erase(dir.native()); }
  uint64_t root_version(int drive) const;
  void own_changes(const std::vector<detail::NameChange>& changes) const;
  static bool edit(detail::FolderListing& l, const detail::NameChange& c);
};

}  // namespace platform::dos
