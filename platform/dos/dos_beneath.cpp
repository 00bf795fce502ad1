// Access below a drive's folder: every open starts at the descriptor of the folder and may not
// leave it, whatever a host process does to the folders on the way meanwhile.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/dos/dos_internal.h"

namespace platform::dos::detail {

namespace fs = std::filesystem;

namespace {

// -1: not asked yet; 0: the kernel lacks openat2 (or it is not allowed); 1: it has it.
std::atomic<int> g_openat2{-1};
std::atomic<bool> g_openat2_allowed{true};

int openat2_call(int dir_fd, const char* path, int flags, mode_t mode, uint64_t resolve) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags) | O_CLOEXEC;
  // The kernel refuses a mode with flags that create nothing.
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = resolve;
  long fd;
  do {
    fd = ::syscall(SYS_openat2, dir_fd, path, &how, sizeof how);
  } while (fd < 0 && errno == EINTR);
  return static_cast<int>(fd);
}

bool have_openat2() {
  if (!g_openat2_allowed.load()) return false;
  int known = g_openat2.load();
  if (known < 0) {
    const int fd = openat2_call(AT_FDCWD, "/", O_PATH | O_DIRECTORY, 0, RESOLVE_BENEATH);
    const int e = errno;
    if (fd >= 0) ::close(fd);
    // ENOSYS: an older kernel; EPERM: a sandbox that filters the call.
    known = fd >= 0 || (e != ENOSYS && e != EPERM) ? 1 : 0;
    g_openat2.store(known);
  }
  return known == 1;
}

// Without openat2: one step at a time, each opened with O_NOFOLLOW, so no link is followed.
int open_steps(int root_fd, const fs::path& rel, int flags, mode_t mode) {
  Fd dir;
  int at = root_fd;
  fs::path::iterator last = rel.end();
  for (auto it = rel.begin(); it != rel.end(); ++it) last = it;
  for (auto it = rel.begin(); it != last; ++it) {
    if (*it == "..") {
      errno = EXDEV;
      return -1;
    }
    if (*it == ".") continue;
    const int next = ::openat(at, it->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return -1;
    dir = Fd(next);
    at = dir.get();
  }
  if (last == rel.end() || *last == ".") return ::openat(at, ".", flags | O_CLOEXEC, mode);
  if (*last == "..") {
    errno = EXDEV;
    return -1;
  }
  return ::openat(at, last->c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

int open_beneath(int root_fd, const fs::path& rel, int flags, mode_t mode) {
  if (root_fd < 0) {
    errno = EBADF;
    return -1;
  }
  const char* path = rel.empty() ? "." : rel.c_str();
  if (have_openat2()) {
    return openat2_call(root_fd, path, flags, mode, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
  }
  return open_steps(root_fd, rel, flags, mode);
}

Fd open_parent(int root_fd, const fs::path& rel) {
  return Fd(open_beneath(root_fd, rel.parent_path(), O_PATH | O_DIRECTORY));
}

bool openat2_in_use() {
  return have_openat2();
}

void set_openat2_allowed(bool allowed) {
  g_openat2_allowed.store(allowed);
}

}  // namespace platform::dos::detail
