// Files replaced whole: written under a temporary name beside their place and renamed into it
// only when complete, files taken apart from a host link before they are written, and the
// copy of a file's data within the host's kernel.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr std::string_view kTemporaryPrefix = ".korvine-copy-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::atomic<unsigned> g_temporaries{0};

// A new file under a temporary name in `dir`, for reading and writing.
int create_temporary(int dir, std::string& name) {
  for (int tries = 0; tries < 100; ++tries) {
    name = temporary_name();
    const int fd =
        ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Copies `count` bytes from the position of `in` to the position of `out`; the kernel's copy
// first, read and write where it cannot. Fewer when `out` runs out of room.
uint64_t copy_bytes(int in, int out, uint64_t count, int& error) {
  uint64_t done = 0;
  bool kernel = true;
  std::vector<char> buffer;
  error = 0;
  while (done < count) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count - done, 1u << 30));
    ssize_t n;
    if (kernel) {
      n = ::copy_file_range(in, nullptr, out, nullptr, piece, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                    errno == EBADF || errno == ETXTBSY)) {
        kernel = false;
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(1 << 20);
      n = ::read(in, buffer.data(), std::min(piece, buffer.size()));
      if (n > 0) {
        ssize_t put = 0;
        int failed = 0;
        while (put < n) {
          const ssize_t w = ::write(out, buffer.data() + put, static_cast<size_t>(n - put));
          if (w < 0 && errno == EINTR) continue;
          if (w <= 0) {
            failed = w < 0 ? errno : ENOSPC;
            break;
          }
          put += w;
        }
        if (put < n) {
          // What was read and not written goes back, so the source's position is right.
          ::lseek(in, put - n, SEEK_CUR);
          error = failed;
          return done + static_cast<uint64_t>(put);
        }
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return done;
    }
    if (n == 0) break;  // the source is shorter than it was
    done += static_cast<uint64_t>(n);
  }
  return done;
}

}  // namespace

namespace detail {

std::string temporary_name() {
  char name[64];
  std::snprintf(name, sizeof name, "%.*s%ld-%u%.*s", static_cast<int>(kTemporaryPrefix.size()),
                kTemporaryPrefix.data(), static_cast<long>(::getpid()), g_temporaries++,
                static_cast<int>(kTemporarySuffix.size()), kTemporarySuffix.data());
  return name;
}

bool leftover_temporary(std::string_view host_name) {
  // The unpacker's temporaries: PKUZnnnn.TMP with four hexadecimal digits.
  if (host_name.size() == 12) {
    const std::string upper = dos_upper(host_name);
    if (upper.compare(0, 4, "PKUZ") == 0 && upper.compare(8, 4, ".TMP") == 0 &&
        std::all_of(upper.begin() + 4, upper.begin() + 8,
                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
      return true;
  }
  // Ours: left only by a process that has ended (a live one may still be writing it).
  if (host_name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
      host_name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
      host_name.substr(host_name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
    return false;
  const long pid =
      std::strtol(std::string(host_name.substr(kTemporaryPrefix.size())).c_str(), nullptr, 10);
  if (pid <= 0) return true;
  if (pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace detail

int Dos::Impl::separate_link(const ResolvedPath& r, bool keep_data) const {
  // Where the file really is: a last entry that is a link is followed (on the drive).
  fs::path real = r.beneath;
  if (auto canonical = inside(drives[r.drive]->root, r.host)) real = std::move(*canonical);
  const Fd dir = open_parent(root_fd(r.drive), real);
  if (!dir.ok()) return -1;
  const Fd old(::openat(dir.get(), real.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!old.ok() || ::fstat(old.get(), &st) != 0) return -1;
  std::string temp;
  const int fd = create_temporary(dir.get(), temp);
  if (fd < 0) return -1;
  int error = 0;
  bool ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  if (ok && keep_data) {
    ok = copy_bytes(old.get(), fd, static_cast<uint64_t>(st.st_size), error) ==
         static_cast<uint64_t>(st.st_size);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (ok) ::futimens(fd, times);
    if (ok) ::lseek(fd, 0, SEEK_SET);
  }
  if (!ok || ::renameat(dir.get(), temp.c_str(), dir.get(), real.filename().c_str()) != 0) {
    const int e = error ? error : errno;
    ::unlinkat(dir.get(), temp.c_str(), 0);
    ::close(fd);
    errno = e;
    return -1;
  }
  // The names of the folder are as they were; its listing is read again all the same.
  invalidate(r.host.parent_path());
  return fd;
}

Result<uint16_t> Dos::create_replacement(std::string_view path) {
  enter();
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
  // The file it replaces, when there is one: its place (a link is replaced where it leads,
  // as writing through it would) and its permissions.
  fs::path place = r.value.beneath;
  mode_t mode = 0666;
  bool keep_mode = false;
  if (r.value.exists) {
    struct stat st {};
    if (::stat(r.value.host.c_str(), &st) != 0) return Result<uint16_t>::fail(kAccessDenied);
    if (host_read_only(st)) return Result<uint16_t>::fail(kAccessDenied);
    if (auto real = inside(impl_->drives[r.value.drive]->root, r.value.host))
      place = std::move(*real);
    mode = st.st_mode & 07777;
    keep_mode = true;
  }
  Fd dir = open_parent(impl_->root_fd(r.value.drive), place);
  if (!dir.ok()) return Result<uint16_t>::fail(errno_to_dos(errno, kPathNotFound));
  std::string temp;
  const int fd = create_temporary(dir.get(), temp);
  if (fd < 0) return Result<uint16_t>::fail(errno_to_dos(errno, kAccessDenied));
  if (keep_mode) ::fchmod(fd, mode);
  const fs::path host_dir = (impl_->drives[r.value.drive]->root / place).parent_path();
  impl_->own_changes({{host_dir, temp, IN_CREATE, DT_REG}});
  auto f = std::make_shared<OpenFile>();
  f->fd = fd;
  f->mode = OpenMode::ReadWrite;
  f->drive = r.value.drive;
  f->dirty = true;
  f->hooks = impl_->hooks;
  f->zone = &impl_->zone;
  f->replacement = std::make_unique<Replacement>();
  f->replacement->dir = std::move(dir);
  f->replacement->temp = std::move(temp);
  f->replacement->name = place.filename().native();
  f->replacement->host_dir = host_dir;
  return impl_->install(std::move(f), slot);
}

Status Dos::commit(uint16_t handle) {
  enter();  // an interrupted copy is not put in place
  auto& slot = impl_->table()[handle < kMaxHandles ? handle : 0];
  if (handle >= kMaxHandles || !slot) return Status{kInvalidHandle};
  const std::shared_ptr<OpenFile> f = slot;
  slot.reset();
  if (!f->replacement) return Status{};  // a device, or a file written in place
  Replacement& rep = *f->replacement;
  const int e = ::renameat(rep.dir.get(), rep.temp.c_str(), rep.dir.get(), rep.name.c_str());
  if (e != 0) {
    const int error = errno;
    impl_->invalidate(rep.host_dir);
    return Status{errno_to_dos(error, kAccessDenied)};  // the temporary goes with the file
  }
  rep.committed = true;
  impl_->own_changes(
      {{rep.host_dir, rep.temp, IN_MOVED_FROM}, {rep.host_dir, rep.name, IN_MOVED_TO, DT_REG}});
  return Status{};
}

Result<uint64_t> Dos::transfer(uint16_t from, uint16_t to) {
  enter();
  OpenFile* in = impl_->get(from);
  OpenFile* out = impl_->get(to);
  if (!in || !out) return Result<uint64_t>::fail(kInvalidHandle);
  if (in->device != Device::None || out->device != Device::None)
    return Result<uint64_t>::fail(kInvalidFunction);
  if (in->mode == OpenMode::Write || out->mode == OpenMode::Read)
    return Result<uint64_t>::fail(kAccessDenied);
  struct stat sin {};
  struct stat sout {};
  const off_t in_pos = ::lseek(in->fd, 0, SEEK_CUR);
  const off_t out_pos = ::lseek(out->fd, 0, SEEK_CUR);
  if (::fstat(in->fd, &sin) != 0 || ::fstat(out->fd, &sout) != 0 || in_pos < 0 || out_pos < 0)
    return Result<uint64_t>::fail(kAccessDenied);
  out->dirty = true;
  const uint64_t left =
      sin.st_size > in_pos ? static_cast<uint64_t>(sin.st_size) - static_cast<uint64_t>(in_pos) : 0;
  uint64_t todo = left;
  auto& override_bytes = impl_->free_override[out->drive];
  const auto size = static_cast<uint64_t>(sout.st_size);
  if (override_bytes) {
    // The same room as writes have on an overridden drive.
    const uint64_t limit = size + *override_bytes;
    const auto upos = static_cast<uint64_t>(out_pos);
    todo = std::min(todo, upos >= limit ? 0 : limit - upos);
  }
  int error = 0;
  const uint64_t done = copy_bytes(in->fd, out->fd, todo, error);
  enter();  // a signal that came during the copy
  if (override_bytes) {
    const uint64_t end = static_cast<uint64_t>(out_pos) + done;
    if (end > size) *override_bytes -= std::min(*override_bytes, end - size);
  }
  if (done < left) {
    out->write_failed = true;
    const bool full = done == todo || error == ENOSPC || error == EDQUOT || error == EFBIG;
    const uint16_t error_code = full ? kDiskFull : kAccessDenied;
    return Result<uint64_t>{error_code, done};
  }
  return Result<uint64_t>{kOk, done};
}

bool Dos::write_failed(uint16_t handle) const {
  const OpenFile* f = impl_->get(handle);
  return f && f->write_failed;
}

}  // namespace platform::dos
