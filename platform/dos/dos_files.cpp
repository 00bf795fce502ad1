// Handles and file operations: create, open, read, write, seek, duplicate, stamps, delete,
// rename and attributes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;
using namespace detail;

// Runs when the last handle on the file goes, because duplicated handles share one OpenFile. The
// order matters: the stamp needs the descriptor still open, and the temporary file of a
// replacement is looked at only after the close.
detail::OpenFile::~OpenFile() {
  // A device handle has no host descriptor, so there is nothing to stamp or close.
  if (fd < 0) return;
  // A file that was written gets the time of the DOS clock instead of the host's, unless
  // set_file_stamp gave it one. This waits until the end because each host write would move the
  // modification time again. UTIME_OMIT leaves the access time alone.
  if (dirty && !stamp_set && hooks && hooks->now) {
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {zone ? zone->time_from_stamp(hooks->now()) : detail::time_from_stamp(hooks->now()), 0}};
    futimens(fd, times);
  }
  ::close(fd);
  // A replacement not committed by now would leave its temporary file in the folder. It is removed
  // relative to the held folder descriptor, so this works even if the folder's path has changed
  // meanwhile.
  if (replacement && !replacement->committed)
    ::unlinkat(replacement->dir.get(), replacement->temp.c_str(), 0);
}

// The result carries a device and no host descriptor, so the handle calls have to test the device
// before they touch fd.
std::shared_ptr<OpenFile> Dos::Impl::make_device(Device d) const {
  auto f = std::make_shared<OpenFile>();
  f->device = d;
  f->hooks = hooks;
  f->zone = &zone;
  return f;
}

// Opens a file for reading and writing with length zero. An existing file is cut, a missing one is
// made exclusively in its parent folder, and a device name gives a device handle without touching
// the host.
Result<uint16_t> Dos::create(std::string_view path, uint8_t attributes) {
  enter();
  if (attributes & (kVolume | kDirectory)) return Result<uint16_t>::fail(kAccessDenied);
  // The slot is looked up early but a full table is reported only after the walk, so a bad path
  // returns its own error first. It is still checked before any host file is cut or made, so a
  // create that cannot get a handle changes nothing.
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
    // A file that a host link shares with a name elsewhere is not cut there too.
    fd = S_ISREG(st.st_mode) && st.st_nlink > 1 ? impl_->separate_link(r.value, false)
                                                : impl_->open_found(r.value, O_RDWR | O_TRUNC);
  } else {
    // O_EXCL: a host entry DOS does not see (a dangling link, a case twin) is never reused.
    const Fd dir = impl_->parent_of(r.value);
    fd = dir.ok() ? ::openat(dir.get(), r.value.beneath.filename().c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)
                  : -1;
    // The error number is saved first because the calls that follow may overwrite it. The folder's
    // listing is invalidated, since a failure such as EEXIST means that the host holds something
    // the listing does not show.
    if (fd < 0) {
      const int e = errno;
      impl_->invalidate(r.value.host.parent_path());
      return Result<uint16_t>::fail(errno_to_dos(e, kAccessDenied));
    }
    // Names the change just as the kernel reports it, so that drain recognises the report as the
    // DOS's own and the listing is edited in place instead of being read again.
    impl_->own_changes({{r.value.host.parent_path(), r.value.host.filename(), IN_CREATE, DT_REG}});
  }
  // Only the branch for an existing file can get here with a negative descriptor; the other one
  // has already returned.
  if (fd < 0) return Result<uint16_t>::fail(errno_to_dos(errno, kAccessDenied));
  // The host checks permissions when a file is opened, so this handle can still write after the
  // write bits are gone. A new file with mode 0644 becomes 0444, and later opens for writing are
  // refused.
  if (attributes & kReadOnly) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) ::fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  }
  auto f = std::make_shared<OpenFile>();
  f->fd = fd;
  f->mode = OpenMode::ReadWrite;
  f->drive = r.value.drive;
  // Marked as written from the start, so that a file closed without a single write still gets the
  // DOS clock's time.
  f->dirty = true;
  // The host path is kept so that discard_files_being_written can delete the file while a handle
  // is still open.
  f->created = r.value.host;
  f->hooks = impl_->hooks;
  f->zone = &impl_->zone;
  return impl_->install(std::move(f), slot);
}

// Refuses an existing file or directory, then leaves the rest to create, which walks the path
// again. A device name passes the test and gets a device handle as usual.
Result<uint16_t> Dos::create_new(std::string_view path) {
  auto r = resolve(path);
  if (!r.ok()) return Result<uint16_t>::fail(r.error);
  if (r.value.exists && r.value.device == Device::None) return Result<uint16_t>::fail(kFileExists);
  return create(path, 0);
}

// Opens what already exists and creates nothing. As in create, path errors come before a full
// handle table, and a device name is answered before the test for existence.
Result<uint16_t> Dos::open(std::string_view path, OpenMode mode) {
  enter();
  const int slot = impl_->free_slot();
  auto r = resolve(path);
  if (!r.ok()) return Result<uint16_t>::fail(r.error);
  if (slot < 0) return Result<uint16_t>::fail(kTooManyOpenFiles);
  if (r.value.device != Device::None)
    return impl_->install(impl_->make_device(r.value.device), slot);
  if (!r.value.exists) return Result<uint16_t>::fail(kFileNotFound);
  if (r.value.is_directory || r.value.components.empty())
    return Result<uint16_t>::fail(kAccessDenied);
  bool shared = false;
  // Only a handle that can write needs the read-only test and the link count, so opening for
  // reading skips the stat.
  if (mode != OpenMode::Read) {
    struct stat st {};
    if (::stat(r.value.host.c_str(), &st) != 0) return Result<uint16_t>::fail(kFileNotFound);
    if (host_read_only(st)) return Result<uint16_t>::fail(kAccessDenied);
    shared = S_ISREG(st.st_mode) && st.st_nlink > 1;
  }
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  // Written through a host link: the name elsewhere keeps the file as it was.
  const int fd = shared ? impl_->separate_link(r.value, true) : impl_->open_found(r.value, flags);
  if (fd < 0) return Result<uint16_t>::fail(errno_to_dos(errno, kAccessDenied));
  auto f = std::make_shared<OpenFile>();
  // The created path stays empty here, so discard_files_being_written leaves files alone that were
  // merely opened.
  f->fd = fd;
  // separate_link is not told the requested access, so this mode is what makes read and write
  // refuse the wrong direction.
  f->mode = mode;
  f->drive = r.value.drive;
  f->hooks = impl_->hooks;
  f->zone = &impl_->zone;
  return impl_->install(std::move(f), slot);
}

// Deletes the files made or cut by create that are still open in any handle table. Files whose
// handles are already closed stay, and the open handles themselves remain in their tables.
void Dos::discard_files_being_written() {
  writing_abandoned_ = true;
  std::vector<NameChange> changes;
  for (HandleTable& table : impl_->tables)
    for (const std::shared_ptr<OpenFile>& f : table) {
      if (!f || f->created.empty()) continue;
      if (::unlink(f->created.c_str()) == 0)
        changes.push_back({f->created.parent_path(), f->created.filename(), IN_DELETE});
      else
        impl_->invalidate(f->created.parent_path());
      f->created.clear();  // a handle shared by several tables goes once
    }
  // The changes go over in one call, after the loop. Handed over one by one, the first call would
  // take the queued report of the second deletion for a host change and mark the listing stale.
  impl_->own_changes(changes);
}

// Empties only this slot. If a duplicate still shares the file, the host descriptor stays open and
// the closing stamp waits for the last handle.
Status Dos::close(uint16_t handle) {
  if (!impl_->get(handle)) return Status{kInvalidHandle};
  impl_->table()[handle].reset();
  return Status{};
}

// Returns the number of bytes read; fewer than asked for, down to zero at the end of the file, is
// success and not an error. Devices other than the console read as empty.
Result<uint32_t> Dos::read(uint16_t handle, void* buffer, uint32_t count) {
  enter();
  OpenFile* f = impl_->get(handle);
  if (!f) return Result<uint32_t>::fail(kInvalidHandle);
  auto* out = static_cast<uint8_t*>(buffer);
  if (f->device != Device::None) {
    if (f->device != Device::Con || !hooks_.console_read) return Result<uint32_t>{kOk, 0};
    // The console gives at most one line; the Enter key reads as CR LF.
    uint32_t n = 0;
    // Typing AB and Enter with room for ten bytes gives four: A, B, CR and LF. The LF is added
    // here, only where the buffer has room, and a negative value from the hook ends the input
    // early.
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
    // A request of 2,684,354,560 bytes goes as two pieces of 1,073,741,824 and one of 536,870,912.
    const uint32_t want = std::min(count - n, kMaxPiece);
    const ssize_t got = ::read(f->fd, out + n, want);
    if (got < 0 && errno == EINTR) continue;
    // Once some bytes have arrived, an error returns them as a short read, because the file
    // position has already moved past them. Only an error on the first piece fails the call.
    if (got < 0) return n ? Result<uint32_t>{kOk, n} : Result<uint32_t>::fail(kAccessDenied);
    if (got == 0) break;
    n += static_cast<uint32_t>(got);
    if (static_cast<uint32_t>(got) < want) break;
  }
  return Result<uint32_t>{kOk, n};
}

// Writes at the position shared by the handle's duplicates. A full disk is reported by a short
// count with success, while a count of zero sets the file's length instead of writing.
Result<uint32_t> Dos::write(uint16_t handle, const void* buffer, uint32_t count) {
  enter();
  OpenFile* f = impl_->get(handle);
  if (!f) return Result<uint32_t>::fail(kInvalidHandle);
  const auto* in = static_cast<const char*>(buffer);
  if (f->device != Device::None) {
    const std::string_view bytes(in, count);
    // A device without a sink, or whose hook is not set, swallows the bytes. The full count is
    // reported either way.
    const std::function<void(std::string_view)>* sink = nullptr;
    if (f->device == Device::Con) sink = &hooks_.console_write;
    if (f->device == Device::Prn) sink = &hooks_.printer_write;
    if (f->device == Device::Aux) sink = &hooks_.aux_write;
    if (sink && *sink && count) (*sink)(bytes);
    return Result<uint32_t>{kOk, count};
  }
  if (f->mode == OpenMode::Read) return Result<uint32_t>::fail(kAccessDenied);
  f->dirty = true;
  // Held by reference, so that the space used up is taken from the drive's own figure and the next
  // write on any handle of that drive sees it.
  auto& override_bytes = impl_->free_override[f->drive];
  // Only a truncation and a drive with a set free space need the position and size; other
  // writes go straight to the host file at the position its handles share.
  off_t pos = 0;
  uint64_t size = 0;
  if (count == 0 || override_bytes) {
    pos = ::lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0) return Result<uint32_t>::fail(kAccessDenied);
  }
  // The file ends at the current position afterwards: what lies beyond is cut off, or, when the
  // position is past the end, the file is extended with zeros.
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
    // With a size of 1000 and 500 bytes free the limit is 1500, so 400 bytes written at position
    // 1200 are cut to 300. The file then ends at 1500, has grown by 500 and leaves nothing free.
    // Overwriting inside the old size costs nothing. Testing upos against the limit first keeps
    // the unsigned subtraction from wrapping.
    if (upos + todo > limit) todo = upos >= limit ? 0 : static_cast<uint32_t>(limit - upos);
  }
  uint32_t n = 0;
  // Cleared so that an old ENOSPC cannot make another kind of failure look like a full disk in the
  // test after the loop.
  errno = 0;
  while (n < todo) {
    const ssize_t put = ::write(f->fd, in + n, todo - n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;  // disk full: the short count tells the caller
    n += static_cast<uint32_t>(put);
  }
  // Also set when the drive's set free space, and not the host, cut the write short.
  if (n < count) f->write_failed = true;
  // Fails only when the host took nothing for a reason other than a full disk. A full disk gives
  // success with a count of zero, and a partial write gives success with what was written.
  if (n == 0 && todo > 0 && errno != ENOSPC) return Result<uint32_t>::fail(kAccessDenied);
  if (override_bytes) {
    const uint64_t end = static_cast<uint64_t>(pos) + n;
    if (end > size) *override_bytes -= std::min(*override_bytes, end - size);
  }
  return Result<uint32_t>{kOk, n};
}

Result<uint32_t> Dos::seek(uint16_t handle, int32_t offset, SeekFrom from) {
  enter();
  OpenFile* f = impl_->get(handle);
  if (!f) return Result<uint32_t>::fail(kInvalidHandle);
  if (f->device != Device::None) return Result<uint32_t>{kOk, 0};
  off_t target;
  if (from == SeekFrom::Start) {
    // An offset of -1 from the start therefore means position 4294967295, not an error.
    target = static_cast<off_t>(static_cast<uint32_t>(offset));  // CX:DX taken as unsigned
  } else {
    const off_t base =
        from == SeekFrom::Current ? ::lseek(f->fd, 0, SEEK_CUR) : ::lseek(f->fd, 0, SEEK_END);
    if (base < 0) return Result<uint32_t>::fail(kAccessDenied);
    // Here the offset is signed: from 100, an offset of -30 gives 70, while -200 gives -100 and is
    // refused. The upper bound is there because the result has to fit in 32 bits.
    target = base + offset;
  }
  // A position before the start of the file is refused; the position stays where it was.
  if (target < 0 || target > static_cast<off_t>(UINT32_MAX))
    return Result<uint32_t>::fail(kInvalidFunction);
  if (::lseek(f->fd, target, SEEK_SET) < 0) return Result<uint32_t>::fail(kAccessDenied);
  return Result<uint32_t>{kOk, static_cast<uint32_t>(target)};
}

// Both handles then refer to one OpenFile, so they share the position, the access mode and the
// stamp, and a seek through one moves the other.
Result<uint16_t> Dos::duplicate(uint16_t handle) {
  enter();
  if (!impl_->get(handle)) return Result<uint16_t>::fail(kInvalidHandle);
  const int slot = impl_->free_slot();
  if (slot < 0) return Result<uint16_t>::fail(kTooManyOpenFiles);
  return impl_->install(impl_->table()[handle], slot);
}

Status Dos::force_duplicate(uint16_t handle, uint16_t target) {
  enter();
  // The target need not be open, but it must lie within the table because it is used as an index
  // directly.
  if (!impl_->get(handle) || target >= kMaxHandles) return Status{kInvalidHandle};
  impl_->table()[target] = impl_->table()[handle];  // closes what target had open
  return Status{};
}

Result<Device> Dos::handle_device(uint16_t handle) const {
  enter();
  const OpenFile* f = impl_->get(handle);
  if (!f) return Result<Device>::fail(kInvalidHandle);
  return Result<Device>{kOk, f->device};
}

Result<FileStamp> Dos::get_file_stamp(uint16_t handle) const {
  enter();
  const OpenFile* f = impl_->get(handle);
  if (!f) return Result<FileStamp>::fail(kInvalidHandle);
  if (f->device != Device::None) return Result<FileStamp>{kOk, impl_->now_stamp()};
  // Gives the time the file would get if it were closed now, since the host's own modification
  // time is going to be replaced then.
  if (f->dirty && !f->stamp_set && hooks_.now) return Result<FileStamp>{kOk, hooks_.now()};
  struct stat st {};
  if (::fstat(f->fd, &st) != 0) return Result<FileStamp>::fail(kAccessDenied);
  return Result<FileStamp>{kOk, impl_->zone.stamp_from_time(st.st_mtim.tv_sec)};
}

Status Dos::set_file_stamp(uint16_t handle, FileStamp stamp) {
  enter();
  OpenFile* f = impl_->get(handle);
  if (!f) return Status{kInvalidHandle};
  if (f->device != Device::None) return Status{};
  const timespec times[2] = {{0, UTIME_OMIT}, {impl_->zone.time_from_stamp(stamp), 0}};
  if (::futimens(f->fd, times) != 0) return Status{kAccessDenied};
  // Keeps the destructor from replacing this stamp with the DOS clock's time.
  f->stamp_set = true;
  return Status{};
}

// Deletes one named file, or the files a pattern matches in one folder. A plain name reports a
// directory, a device or a read-only file as access denied; a pattern passes over directories and
// leaves read-only files in place.
Status Dos::remove(std::string_view path) {
  enter();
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
    const Fd dir = impl_->parent_of(r.value);
    if (!dir.ok() || ::unlinkat(dir.get(), r.value.beneath.filename().c_str(), 0) != 0) {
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
  // The walk just before has taken the kernel's queued reports, which listing expects of its
  // callers.
  const FolderListing* l = impl_->listing(dir.value.host);
  if (!l) return Status{kPathNotFound};
  const DriveState& drive = *impl_->drives[p.value.drive];
  // Names are collected first and deleted afterwards, because own_changes edits or drops the very
  // listing that the loop goes through.
  std::vector<std::string> victims;  // host names
  bool matched = false;
  for (const auto& [name, e] : l->entries) {
    if (!matches(pattern, name)) continue;
    auto entry = impl_->entry_of(drive, dir.value.host / e.host_name, name, e);
    if (!entry || (entry->attributes & kDirectory)) continue;
    // A read-only file counts as a match without being deleted. A pattern that finds only such
    // files therefore ends in access denied, not in file not found.
    matched = true;
    if (!(entry->attributes & kReadOnly)) victims.push_back(e.host_name);
  }
  if (!matched) return Status{kFileNotFound};
  std::vector<NameChange> changes;
  bool failed = false;
  const Fd folder(
      open_beneath(impl_->root_fd(dir.value.drive), dir.value.beneath, O_PATH | O_DIRECTORY));
  if (!folder.ok()) return Status{kPathNotFound};
  for (const auto& v : victims) {
    if (::unlinkat(folder.get(), v.c_str(), 0) == 0)
      changes.push_back({dir.value.host, v, IN_DELETE});
    else
      failed = true;
  }
  if (failed) impl_->invalidate(dir.value.host);
  impl_->own_changes(changes);
  // One deleted file is enough for success, even if others could not be removed.
  return Status{changes.empty() ? kAccessDenied : kOk};
}

// Renames or moves within one drive. The new name must be free, and the old and new paths are both
// walked before anything changes on the host.
Status Dos::rename(std::string_view from, std::string_view to) {
  enter();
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
    // Only the last component may differ: A\B to A\C passes, A\B to X\C is refused. The sizes are
    // compared first, so that std::equal does not run past the end of the shorter path.
    if (a.size() != b.size() || !std::equal(a.begin(), a.end() - 1, b.begin()))
      return Status{kAccessDenied};
    const auto& cwd = impl_->drives[pf.value.drive]->cwd;
    // With the current directory at A\B\D, renaming A or A\B is refused, while renaming A\E is
    // allowed.
    if (cwd.size() >= a.size() && std::equal(a.begin(), a.end(), cwd.begin()))
      return Status{kAccessDenied};
  }
  const Fd from_dir = impl_->parent_of(rf.value);
  const Fd to_dir = impl_->parent_of(rt.value);
  if (!from_dir.ok() || !to_dir.ok()) return Status{kPathNotFound};
  const fs::path to_name = rt.value.beneath.filename();
  struct stat st {};
  // renameat would silently replace an existing entry, so one that the walk did not show is looked
  // for first. Links are not followed, so that even a dangling one counts as taken.
  if (::fstatat(to_dir.get(), to_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return Status{kAccessDenied};  // a hidden twin
  if (::renameat(from_dir.get(), rf.value.beneath.filename().c_str(), to_dir.get(),
                 to_name.c_str()) != 0) {
    const int e = errno;
    impl_->invalidate(rf.value.host.parent_path());
    impl_->invalidate(rt.value.host.parent_path());
    return Status{errno_to_dos(e, kAccessDenied)};
  }
  // A link keeps its type: a moved link is checked again when it is used.
  unsigned char type = DT_UNKNOWN;
  if (::fstatat(to_dir.get(), to_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
  // Listings are cached by host path, and the old path no longer leads to this directory.
  if (type == DT_DIR) impl_->invalidate(rf.value.host);
  // Both halves go over together, because one rename queues a report for each. Handed over alone,
  // the first would leave the second to be taken for a host change.
  impl_->own_changes({{rf.value.host.parent_path(), rf.value.host.filename(), IN_MOVED_FROM},
                      {rt.value.host.parent_path(), rt.value.host.filename(), IN_MOVED_TO, type}});
  return Status{};
}

// An ordinary file always shows the archive bit, with read-only added from the host's permissions.
// A directory shows only its own bit, and a device shows none.
Result<uint8_t> Dos::get_attributes(std::string_view path) {
  enter();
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
  enter();
  auto r = resolve(path);
  if (!r.ok()) return Status{r.error};
  if (r.value.device != Device::None) return Status{kAccessDenied};
  if (!r.value.exists) return Status{kFileNotFound};
  if (attributes & (kVolume | kDirectory)) return Status{kAccessDenied};
  // Only the read-only bit is kept, as the host's write permission. Hidden, system and
  // archive have no host counterpart and are dropped; directories keep nothing.
  if (r.value.is_directory) return Status{};
  // The mode is changed on an open descriptor, so it is the file the lookup found.
  Fd file(impl_->open_found(r.value, O_RDONLY | O_NONBLOCK));
  // A file that may be written but not read can still be opened this way. O_NONBLOCK keeps the
  // open of a named pipe from waiting for the other end before the type is checked.
  if (!file.ok()) file = Fd(impl_->open_found(r.value, O_WRONLY | O_NONBLOCK));
  struct stat st {};
  if (!file.ok() || ::fstat(file.get(), &st) != 0) return Status{kAccessDenied};
  if (!S_ISREG(st.st_mode)) return Status{kAccessDenied};
  // Setting read-only takes the write bits from everyone, so 0664 becomes 0444. Clearing it gives
  // write permission back to the owner alone, so 0444 becomes 0644.
  const mode_t mode =
      (attributes & kReadOnly) ? st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : st.st_mode | S_IWUSR;
  // The mask removes the file type bits that st_mode carries besides the permissions.
  if (::fchmod(file.get(), mode & 07777) != 0) return Status{kAccessDenied};
  return Status{};
}

}  // namespace platform::dos
