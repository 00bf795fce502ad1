// The virtual DOS: drive letters mapped to host folders, DOS names, handles, directories,
// find first/next, attributes, free space, the environment and the global current drive and
// directories. Every operation answers with a DOS error code (0 = success), never by throwing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// DOS error codes as INT 21h returns them in AX.
enum Error : uint16_t {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInsufficientMemory = 8,
  kInvalidFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtect = 19,
  kGeneralFailure = 31,
  kDiskFull = 39,  // reported by our layer when the drive's free space runs out
  kFileExists = 80,
};

// Result of an operation: error 0 and a value, or a DOS error code.
template <class T>
struct Result {
  uint16_t error = kOk;
  T value{};
  bool ok() const { return error == kOk; }
  static Result fail(uint16_t e) { return Result{e, T{}}; }
};

struct Status {
  uint16_t error = kOk;
  bool ok() const { return error == kOk; }
};

enum Attribute : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolume = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

enum class OpenMode : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };
enum class Device : uint8_t { None, Con, Nul, Prn, Aux };

// Date and time in the packed DOS form (date: (year-1980)<<9 | month<<5 | day;
// time: hour<<11 | minute<<5 | seconds/2).
struct FileStamp {
  uint16_t date = 0;
  uint16_t time = 0;
};

// One directory entry as find first/next report it.
struct DirEntry {
  std::string name;  // DOS name, upper case, "NAME.EXT" or "NAME"
  uint8_t attributes = 0;
  uint32_t size = 0;
  FileStamp stamp;
};

// The disk transfer area of a search: the last found entry and the state of the search.
struct FindData {
  DirEntry found;
  // Search state, owned by the DOS layer.
  std::vector<DirEntry> pending;
  size_t next = 0;
  bool active = false;
};

// Free space as INT 21h 36h reports it; every count fits 16 bits.
struct FreeSpace {
  uint16_t sectors_per_cluster = 0;
  uint16_t free_clusters = 0;
  uint16_t bytes_per_sector = 0;
  uint16_t total_clusters = 0;
};

// A DOS path resolved on its drive.
struct ResolvedPath {
  int drive = 0;                        // 0 = A:
  std::vector<std::string> components;  // DOS names below the root, upper case
  std::filesystem::path host;           // host path (existing entries in their host spelling)
  // The host path below the drive's folder with the links on the way resolved (the last
  // entry itself is kept as it is); the DOS opens it from the drive's folder.
  std::filesystem::path beneath;
  bool exists = false;
  bool is_directory = false;
  Device device = Device::None;
  std::string dos_path() const;  // "C:\DIR\FILE.EXT"
};

// The environment block: ordered NAME=VALUE entries as DOS keeps them.
class Environment {
 public:
  std::optional<std::string> get(std::string_view name) const;  // exact name match
  void set(std::string_view name, std::string_view value);      // empty value removes
  void unset(std::string_view name);
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Where device handles read and write; filled in by the machine.
struct DeviceHooks {
  std::function<void(std::string_view bytes)> console_write;
  std::function<int()> console_read;  // next byte from the keyboard, -1 at end of input
  std::function<void(std::string_view bytes)> printer_write;
  std::function<void(std::string_view bytes)> aux_write;
  std::function<FileStamp()> now;  // the machine's clock, for the stamps of written files
  // Called as every DOS call begins (and after a transfer's copy; not by close, which the
  // unwinding of an interrupted run uses): the machine raises its interrupt there.
  std::function<void()> check_interrupt;
};

class Dos {
 public:
  static constexpr int kMaxHandles = 20;  // per program, as the default FILES= of a PSP

  Dos();
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // --- host set-up (not DOS calls) ---
  // Maps a drive letter to a host folder. Fails with kPathNotFound when the folder is missing.
  Status map_drive(char letter, const std::filesystem::path& host_dir);
  bool drive_mapped(int drive) const;  // 0 = A:
  std::optional<std::filesystem::path> drive_root(int drive) const;
  // Free space reported for a drive instead of the host file system's. Writes that grow files
  // on the drive use it up; what does not fit is not written (a short count, as on a full disk).
  void set_free_space_override(char letter, uint64_t bytes);
  DeviceHooks& devices() { return hooks_; }

  // --- drives and directories ---
  int current_drive() const { return current_drive_; }  // 0 = A:
  void select_drive(int drive);                         // an invalid drive changes nothing
  int logical_drive_count() const;                      // LASTDRIVE (at least 5, E:)
  // Current directory of a drive (0 = A:) without drive and leading backslash ("" at root).
  Result<std::string> current_directory(int drive) const;
  Status change_directory(std::string_view path);
  Status make_directory(std::string_view path);
  Status remove_directory(std::string_view path);

  // --- files ---
  Result<uint16_t> create(std::string_view path, uint8_t attributes = 0);  // truncates
  Result<uint16_t> create_new(std::string_view path);                      // kFileExists when there
  Result<uint16_t> open(std::string_view path, OpenMode mode);
  Status close(uint16_t handle);
  // Removes every file made or truncated by create() that is still open, in every program's
  // table: what an interrupted run was writing is incomplete, as after a full disk.
  void discard_files_being_written();
  // Whether discard_files_being_written() ran: the run ends without finishing its files, so
  // what a program still holds to write (a unit's contents, a stream's buffer) is dropped too.
  bool writing_abandoned() const { return writing_abandoned_; }
  Result<uint32_t> read(uint16_t handle, void* buffer, uint32_t count);
  // A write of 0 bytes truncates the file at the current position.
  Result<uint32_t> write(uint16_t handle, const void* buffer, uint32_t count);
  Result<uint32_t> seek(uint16_t handle, int32_t offset, SeekFrom from);
  Result<uint16_t> duplicate(uint16_t handle);
  Status force_duplicate(uint16_t handle, uint16_t target);
  Result<Device> handle_device(uint16_t handle) const;  // Device::None for a disk file
  Result<FileStamp> get_file_stamp(uint16_t handle) const;
  Status set_file_stamp(uint16_t handle, FileStamp stamp);
  // A file that takes the place of `path` only when committed: its bytes go to a host file
  // beside it under a name DOS does not show, so a copy that stops half-way never leaves a
  // cut file under the name. Closing the handle without committing (an ending program's
  // table, an exception that unwinds past a guard) removes it. A device gives its handle.
  Result<uint16_t> create_replacement(std::string_view path);
  // Puts a replacement in the place of its file (replacing what was there) and closes it.
  // On another handle it is close.
  Status commit(uint16_t handle);
  // Copies what is left of `from` (from its position) to `to` at its position, within the
  // host's kernel between two host files. kDiskFull, with the count copied, when `to`
  // could not take it all. Devices are refused (kInvalidFunction).
  Result<uint64_t> transfer(uint16_t from, uint16_t to);
  // Whether a write through the file of this handle came up short (a full disk) or failed.
  bool write_failed(uint16_t handle) const;
  Status remove(std::string_view path);  // wildcards in the name part delete every match
  Status rename(std::string_view from, std::string_view to);
  Result<uint8_t> get_attributes(std::string_view path);
  // Only the read-only bit is kept (as the host's write permission); hidden and system are not.
  Status set_attributes(std::string_view path, uint8_t attributes);

  // --- searching ---
  // A file matches unless it has hidden, system or directory bits that the mask lacks; the
  // volume label only when the mask asks for it. Results are taken when the search starts,
  // sorted by name ("." and ".." first below the root); no drive has a volume label.
  Status find_first(std::string_view pattern, uint8_t mask, FindData& dta);
  Status find_next(FindData& dta);

  Result<FreeSpace> free_space(int drive);  // 0 = current drive, 1 = A:

  // --- environment ---
  Environment& environment() { return environment_; }
  const Environment& environment() const { return environment_; }

  // --- programs: each program gets its own handle table, inherited from its parent ---
  void begin_program();  // copies the current handle table (handles 0-4 and files open)
  void end_program();    // closes the files the program left open, back to the parent's table

  // --- interrupts of the run ---
  // While a hold lives, neither DOS calls nor console output check for an interrupt, so
  // clean-up that must run whole (a destructor's write-back) is not cut short and cannot
  // throw. A request that comes meanwhile stays pending for the first check after it.
  class InterruptHold {
   public:
    explicit InterruptHold(Dos& dos) : dos_(dos) { ++dos_.interrupt_holds_; }
    ~InterruptHold() { --dos_.interrupt_holds_; }
    InterruptHold(const InterruptHold&) = delete;
    InterruptHold& operator=(const InterruptHold&) = delete;

   private:
    Dos& dos_;
  };
  bool interrupts_held() const { return interrupt_holds_ > 0; }

  // --- helpers for the layers above ---
  // The last part may hold wildcards (such a path never exists). Errors: kInvalidDrive,
  // kPathNotFound (a bad name, a missing directory, a path longer than DOS takes) and
  // kAccessDenied (a host link that leads out of the drive).
  Result<ResolvedPath> resolve(std::string_view path) const;
  // Name as DOS makes it: upper case, name part cut to 8 and extension to 3 characters.
  static std::string canonical_name(std::string_view name);
  static bool is_valid_name(std::string_view name);                      // a valid 8.3 DOS name
  static bool matches(std::string_view pattern, std::string_view name);  // "*.EXE", "EIN?.*"

 private:
  // The start of a DOS call: the machine's interrupt check.
  void enter() const {
    if (hooks_.check_interrupt) hooks_.check_interrupt();
  }

  struct Impl;
  std::unique_ptr<Impl> impl_;
  DeviceHooks hooks_;
  Environment environment_;
  int current_drive_ = 2;
  int interrupt_holds_ = 0;
  bool writing_abandoned_ = false;
};

// The DOS date and time stamp of a host time.
FileStamp to_file_stamp(std::filesystem::file_time_type t);

}  // namespace platform::dos
