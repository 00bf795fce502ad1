/*
 * Hands out LZ handles that count up from 1 and maps each to its DOS handle until removed; unknown
 * handles give null.
 */
#include "platform/windows/services.h"

namespace platform::windows {

int Services::lz_add(uint16_t dos_handle) {
  int handle = lz_next_++;
  lz_files_[handle] = dos_handle;
  return handle;
}

const uint16_t* Services::lz_find(int handle) const {
  auto it = lz_files_.find(handle);
  return it == lz_files_.end() ? nullptr : &it->second;
}

void Services::lz_remove(int handle) {
  lz_files_.erase(handle);
}

}  // namespace platform::windows
