/*
 * Packs the 32-bit pixels into a tight three-byte RGB buffer, then lets libpng encode that buffer
 * to the file in one call.
 */
#include "platform/host/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform::host {

bool write_png(const std::filesystem::path& path, const uint32_t* argb, int width, int height,
               std::string& error) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    // Shifting makes the result independent of the host's byte order: 0xFF123456 gives the bytes
    // 12, 34, 56, and the top byte is dropped.
    rgb[3 * i] = uint8_t(argb[i] >> 16);
    rgb[3 * i + 1] = uint8_t(argb[i] >> 8);
    rgb[3 * i + 2] = uint8_t(argb[i]);
  }
  // The simplified libpng interface reports errors in the image structure, without longjmp.
  png_image image;
  // libpng needs the structure zeroed before the call, its opaque pointer above all.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
    error = "cannot write " + path.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  return true;
}

}  // namespace platform::host
