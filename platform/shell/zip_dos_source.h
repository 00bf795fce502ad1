// A read-only libzip source over an open DOS file handle, so an archive is read piece by
// piece through the virtual DOS instead of being loaded whole into memory.
#pragma once

#include <zip.h>

#include <cstdint>

#include "platform/dos/dos.h"

namespace platform::shell {

class ZipDosSource {
 public:
  // `handle` stays open and owned by the caller; `size` is the file's length in bytes.
  ZipDosSource(dos::Dos& dos, uint16_t handle, uint32_t size);
  ~ZipDosSource() { zip_error_fini(&error_); }
  ZipDosSource(const ZipDosSource&) = delete;
  ZipDosSource& operator=(const ZipDosSource&) = delete;

  // A source for zip_open_from_source. This object must outlive it and the archive using it;
  // freeing the source leaves this object alone.
  zip_source_t* create(zip_error_t* error);

 private:
  static zip_int64_t callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd);
  zip_int64_t read(void* data, zip_uint64_t len);

  dos::Dos& dos_;
  uint16_t handle_;
  uint64_t size_;
  uint64_t pos_ = 0;      // where the archive reader is
  uint64_t dos_pos_ = 0;  // where the DOS file pointer is
  bool dos_pos_known_ = false;
  zip_error_t error_;
};

}  // namespace platform::shell
