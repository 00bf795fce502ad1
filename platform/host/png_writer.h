// PNG files of a picture held as 0xAARRGGBB pixels (alpha ignored: the file is opaque RGB).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::host {

// False with a message in error when the file cannot be written.
bool write_png(const std::filesystem::path& path, const uint32_t* argb, int width, int height,
               std::string& error);

}  // namespace platform::host
