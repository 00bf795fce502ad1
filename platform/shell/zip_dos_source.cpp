/*
 * Answers libzip's source commands with seeks and reads on one DOS handle. create() registers
 * callback() with this object as its state, and libzip drives everything else through it. A libzip
 * seek only changes pos_; read() moves the DOS file pointer later, and only if it is not known to
 * stand there already, so sequential reads need no DOS seek. Failures are kept in error_ until
 * libzip asks for them.
 */
#include "platform/shell/zip_dos_source.h"

#include <algorithm>
#include <cerrno>

namespace platform::shell {

ZipDosSource::ZipDosSource(dos::Dos& dos, uint16_t handle, uint32_t size)
    : dos_(dos), handle_(handle), size_(size) {
  zip_error_init(&error_);
}

zip_source_t* ZipDosSource::create(zip_error_t* error) {
  return zip_source_function_create(&ZipDosSource::callback, this, error);
}

zip_int64_t ZipDosSource::read(void* data, zip_uint64_t len) {
  // Reports the end of the file and keeps size_ - pos_ below from wrapping round.
  if (pos_ >= size_) return 0;
  // One DOS read moves at most what a 32-bit count holds; libzip asks again for the rest.
  const auto count = static_cast<uint32_t>(std::min<uint64_t>({len, size_ - pos_, UINT32_MAX}));
  if (!dos_pos_known_ || dos_pos_ != pos_) {
    // A DOS seek from the start takes its offset as unsigned, so every position of a file
    // up to 4 GB can be reached.
    auto moved =
        dos_.seek(handle_, static_cast<int32_t>(static_cast<uint32_t>(pos_)), dos::SeekFrom::Start);
    if (!moved.ok()) {
      dos_pos_known_ = false;
      zip_error_set(&error_, ZIP_ER_SEEK, EIO);
      return -1;
    }
    dos_pos_ = pos_;
    dos_pos_known_ = true;
  }
  auto got = dos_.read(handle_, data, count);
  if (!got.ok()) {
    // After a failure the pointer may be anywhere, so the next read has to seek again.
    dos_pos_known_ = false;
    zip_error_set(&error_, ZIP_ER_READ, EIO);
    return -1;
  }
  // A short read advances by what was delivered, not by what was asked for.
  pos_ += got.value;
  dos_pos_ = pos_;
  return got.value;
}

zip_int64_t ZipDosSource::callback(void* self_ptr, void* data, zip_uint64_t len,
                                   zip_source_cmd_t cmd) {
  auto* self = static_cast<ZipDosSource*>(self_ptr);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      self->pos_ = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return self->read(data, len);
    // The handle belongs to the caller and stays open.
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self->error_);
      if (!st) return -1;
      zip_stat_init(st);
      st->size = self->size_;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&self->error_, data, len);
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SEEK: {
      zip_int64_t to =
          zip_source_seek_compute_offset(self->pos_, self->size_, data, len, &self->error_);
      if (to < 0) return -1;
      self->pos_ = static_cast<uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(self->pos_);
    case ZIP_SOURCE_SUPPORTS:
      // No write command is listed, so libzip treats the source as read-only.
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace platform::shell
