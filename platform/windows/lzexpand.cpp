// The LZ file copy: a plain copy, or the expansion of an SZDD compressed file. The expansion is
// libmspack's, run over an mspack_system whose files are DOS handles of the machine.
#include <mspack.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "platform/windows/api.h"

namespace platform::windows {

namespace {

constexpr unsigned char kSzddMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr size_t kSzddHeaderSize = 14;  // magic, method 'A', missing character, length

// What the caller hands to mspack_system::open as the "file name": a DOS handle to use.
struct DosStream {
  dos::Dos* dos = nullptr;
  uint16_t handle = 0;
  // Bytes the DOS accepted, the part taken by a short write included; expand_szdd answers this
  // count.
  int64_t written = 0;
  bool failed = false;  // a read or a write of the DOS layer failed
};

// The mspack_file of our system: points at the stream it was opened for.
struct DosFile {
  // Not owned: the stream is a local of expand_szdd and outlives this wrapper.
  DosStream* stream;
};

mspack_file* sys_open(mspack_system*, const char* name, int mode) {
  // The name is the address of a DosStream set up by LZCopy, never a host path.
  auto* stream = const_cast<DosStream*>(reinterpret_cast<const DosStream*>(name));
  if (!stream || (mode != MSPACK_SYS_OPEN_READ && mode != MSPACK_SYS_OPEN_WRITE)) return nullptr;
  // LZCopy has already read the header, so the source goes back to its start. The target is not
  // moved, which makes the output begin at its current position.
  if (mode == MSPACK_SYS_OPEN_READ &&
      !stream->dos->seek(stream->handle, 0, dos::SeekFrom::Start).ok()) {
    return nullptr;
  }
  return reinterpret_cast<mspack_file*>(new DosFile{stream});
}

// Frees the wrapper and leaves the DOS handle open: LZCopy still needs the target to undo a failed
// expansion, and LZClose closes it.
void sys_close(mspack_file* file) {
  delete reinterpret_cast<DosFile*>(file);
}

int sys_read(mspack_file* file, void* buffer, int bytes) {
  DosStream& s = *reinterpret_cast<DosFile*>(file)->stream;
  if (bytes < 0) return -1;
  auto got = s.dos->read(s.handle, buffer, static_cast<uint32_t>(bytes));
  if (!got.ok()) {
    s.failed = true;
    return -1;
  }
  return static_cast<int>(got.value);
}

int sys_write(mspack_file* file, void* buffer, int bytes) {
  DosStream& s = *reinterpret_cast<DosFile*>(file)->stream;
  if (bytes < 0) return -1;
  auto put = s.dos->write(s.handle, buffer, static_cast<uint32_t>(bytes));
  // A short write, as on a full disk, fails the expansion; the flag lets expand_szdd tell it from
  // damaged input even when the library reports another error.
  if (!put.ok() || put.value != static_cast<uint32_t>(bytes)) {
    s.failed = true;
    if (put.ok()) s.written += put.value;
    return -1;
  }
  s.written += put.value;
  return static_cast<int>(put.value);
}

int sys_seek(mspack_file* file, off_t offset, int mode) {
  DosStream& s = *reinterpret_cast<DosFile*>(file)->stream;
  dos::SeekFrom from = mode == MSPACK_SYS_SEEK_START ? dos::SeekFrom::Start
                       : mode == MSPACK_SYS_SEEK_CUR ? dos::SeekFrom::Current
                                                     : dos::SeekFrom::End;
  // off_t can be wider than the 32-bit offset the DOS seek takes, so a larger value is refused
  // instead of cut.
  if (offset < INT32_MIN || offset > INT32_MAX) return -1;
  return s.dos->seek(s.handle, static_cast<int32_t>(offset), from).ok() ? 0 : -1;
}

off_t sys_tell(mspack_file* file) {
  DosStream& s = *reinterpret_cast<DosFile*>(file)->stream;
  auto pos = s.dos->seek(s.handle, 0, dos::SeekFrom::Current);
  return pos.ok() ? static_cast<off_t>(pos.value) : -1;
}

void sys_message(mspack_file*, const char*, ...) {}
void* sys_alloc(mspack_system*, size_t bytes) {
  return std::malloc(bytes);
}
void sys_free(void* p) {
  std::free(p);
}
// libmspack passes the source first, the reverse of memcpy.
void sys_copy(void* src, void* dest, size_t bytes) {
  std::memcpy(dest, src, bytes);
}

mspack_system make_dos_system() {
  mspack_system sys{};
  sys.open = sys_open;
  sys.close = sys_close;
  sys.read = sys_read;
  sys.write = sys_write;
  sys.seek = sys_seek;
  sys.tell = sys_tell;
  sys.message = sys_message;
  sys.alloc = sys_alloc;
  sys.free = sys_free;
  sys.copy = sys_copy;
  sys.null_ptr = nullptr;
  return sys;
}

int32_t expand_szdd(dos::Dos& dos, uint16_t source, uint16_t target) {
  // The self-test catches a library built with another size of off_t, with which the seek and tell
  // callbacks would not match.
  int selftest = MSPACK_ERR_OK;
  MSPACK_SYS_SELFTEST(selftest);
  if (selftest != MSPACK_ERR_OK) return kLzGlobalAlloc;
  mspack_system sys = make_dos_system();
  msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&sys);
  if (!szdd) return kLzGlobalAlloc;
  // The two streams travel as the name arguments that sys_open casts back, so they must live until
  // decompress returns.
  DosStream in{&dos, source};
  DosStream out{&dos, target};
  int error = szdd->decompress(szdd, reinterpret_cast<const char*>(&in),
                               reinterpret_cast<const char*>(&out));
  mspack_destroy_szdd_decompressor(szdd);
  switch (error) {
    case MSPACK_ERR_OK:
      return static_cast<int32_t>(out.written);
    case MSPACK_ERR_WRITE:
      return kLzWrite;
    case MSPACK_ERR_NOMEMORY:
      return kLzGlobalAlloc;
    default:  // unreadable or damaged compressed data
      // A write failure noted by sys_write wins here; whatever else went wrong, a failed open
      // included, counts as an unreadable source.
      return out.failed ? kLzWrite : kLzRead;
  }
}

int32_t plain_copy(dos::Dos& dos, uint16_t source, uint16_t target) {
  // Like the expansion, the copy starts over at byte 0, since LZCopy's look at the header moved
  // the source.
  if (!dos.seek(source, 0, dos::SeekFrom::Start).ok()) return kLzRead;
  int64_t total = 0;
  char chunk[4096];
  for (;;) {
    auto got = dos.read(source, chunk, sizeof chunk);
    if (!got.ok()) return kLzRead;
    if (got.value == 0) break;
    auto put = dos.write(target, chunk, got.value);
    if (!put.ok() || put.value != got.value) return kLzWrite;
    total += put.value;
    // The answer is a signed 32-bit count whose negative values are errors, so a larger total
    // cannot be reported.
    if (total > INT32_MAX) return kLzWrite;
  }
  return static_cast<int32_t>(total);
}

}  // namespace

int LZOpenFile(Machine& m, std::string_view file, OfStruct& of, uint16_t style) {
  of = OfStruct{};
  dos::Dos& dos = m.dos();
  // Bits outside sharing, create and access are refused, and so is access value 3: 0x0042 passes
  // as read-write, 0x0003 does not.
  if (style & ~(kOfShareMask | kOfCreate | 0x0003) || (style & 0x0003) == 0x0003) {
    return kLzBadValue;
  }
  // Resolved before the open, so the path is filled in even for a file that then fails to open.
  // Drives count from 0 for A:, which makes 2 the drive C:.
  if (auto resolved = dos.resolve(file); resolved.ok()) {
    of.path_name = resolved.value.dos_path();
    of.fixed_disk = resolved.value.drive >= 2;
  }
  dos::Result<uint16_t> opened;
  if (style & kOfCreate) {
    opened = dos.create(file);  // read-write whatever the access bits say
  } else {
    dos::OpenMode mode = (style & 0x0003) == kOfWrite       ? dos::OpenMode::Write
                         : (style & 0x0003) == kOfReadWrite ? dos::OpenMode::ReadWrite
                                                            : dos::OpenMode::Read;
    opened = dos.open(file, mode);
  }
  if (!opened.ok()) {
    of.error_code = opened.error;
    return kLzBadInHandle;
  }
  return m.windows().lz_add(opened.value);
}

int32_t LZCopy(Machine& m, int source, int target) {
  const uint16_t* in = m.windows().lz_find(source);
  if (!in) return kLzBadInHandle;
  const uint16_t* out = m.windows().lz_find(target);
  if (!out) return kLzBadOutHandle;
  dos::Dos& dos = m.dos();

  unsigned char header[kSzddHeaderSize] = {};
  if (!dos.seek(*in, 0, dos::SeekFrom::Start).ok()) return kLzRead;
  auto got = dos.read(*in, header, sizeof header);
  if (!got.ok()) return kLzRead;
  // A file too short for the magic is copied plainly; one with the magic but less than the full 14
  // bytes is a damaged source.
  bool compressed =
      got.value >= sizeof kSzddMagic && std::memcmp(header, kSzddMagic, sizeof kSzddMagic) == 0;
  if (!compressed) return plain_copy(dos, *in, *out);
  if (got.value < kSzddHeaderSize) return kLzRead;
  if (header[8] != 'A') return kLzUnknownAlg;
  auto start = dos.seek(*out, 0, dos::SeekFrom::Current);
  if (!start.ok()) return kLzWrite;
  int32_t result = expand_szdd(dos, *in, *out);
  // The header holds the expanded length: a file that expands to less is cut short.
  uint32_t expected = uint32_t(header[10]) | uint32_t(header[11]) << 8 |
                      uint32_t(header[12]) << 16 | uint32_t(header[13]) << 24;
  if (result >= 0 && static_cast<uint32_t>(result) != expected) result = kLzRead;
  if (result < 0) {
    // Nothing half-written stays behind: the target goes back to where the copy began.
    dos.seek(*out, static_cast<int32_t>(start.value), dos::SeekFrom::Start);
    // In DOS a write of zero bytes cuts the file off at the current position, so the seek must
    // come first.
    dos.write(*out, nullptr, 0);
  }
  return result;
}

void LZClose(Machine& m, int handle) {
  if (const uint16_t* h = m.windows().lz_find(handle)) {
    // The DOS handle is read through h before lz_remove drops the entry it was looked up from.
    m.dos().close(*h);
    m.windows().lz_remove(handle);
  }
}

}  // namespace platform::windows
