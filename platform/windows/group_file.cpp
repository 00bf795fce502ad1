/*
 * Turns a Group into the bytes of a group file and back, and converts icon files into the image
 * form those groups hold. The encoder builds header, slot table and items in one growing string
 * and fills in offsets once their targets have a place; the checksum comes last because it covers
 * the other data. The decoder checks size and checksum first, then tests offsets against the data
 * before it reads there. Images from icon_from_ico and blank_icon already have top-down,
 * word-aligned rows, so the encoder stores them unchanged.
 */
#include "platform/windows/group_file.h"

#include <algorithm>

namespace platform::windows {

namespace {

constexpr size_t kHeaderSize = 34;
constexpr size_t kItemSize = 24;
constexpr size_t kIconHeaderSize = 12;

void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// The bytes pass through uint8_t because a signed char such as 0xFF would otherwise extend its
// sign over the high byte.
uint16_t get16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t get32(std::string_view b, size_t at) {
  return get16(b, at) | static_cast<uint32_t>(get16(b, at + 2)) << 16;
}

void align(std::string& b) {
  if (b.size() % 2) b += '\0';
}

// Appends a NUL-ended string and answers its offset.
size_t append_string(std::string& b, std::string_view s) {
  size_t at = b.size();
  b.append(s);
  b += '\0';
  return at;
}

// Data of at most 65535 bytes keeps the total within 32 bits; the final cast drops the carries,
// which gives the sum modulo 65536.
uint16_t word_sum(std::string_view b) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < b.size(); i += 2) sum += get16(b, i);
  if (b.size() % 2) sum += static_cast<uint8_t>(b.back());
  return static_cast<uint16_t>(sum);
}

// A NUL-ended string at `at` inside the data, or nullopt when it runs past the end.
std::optional<std::string> string_at(std::string_view data, size_t at) {
  // An offset equal to the size is refused too, since even an empty string needs its NUL inside
  // the data.
  if (at >= data.size()) return std::nullopt;
  size_t end = data.find('\0', at);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(data.substr(at, end - at));
}

// A 33-pixel row at 1 bit takes (33 + 15) / 16 = 3 words, so 6 bytes here, against 8 bytes in
// row_bytes_dword.
size_t row_bytes_word(size_t width, size_t bits) {
  return (width * bits + 15) / 16 * 2;
}
size_t row_bytes_dword(size_t width, size_t bits) {
  return (width * bits + 31) / 32 * 4;
}

}  // namespace

std::optional<std::string> encode_group(const Group& group) {
  // The slot table is reserved at once, so that slot i stays at 34 + 2 * i while the string grows;
  // with 3 items the name starts at offset 40.
  std::string b(kHeaderSize + 2 * group.items.size(), '\0');
  b.replace(0, 4, "PMCC");
  put16(b, 8, group.show_command);
  put16(b, 10, static_cast<uint16_t>(group.normal_left));
  put16(b, 12, static_cast<uint16_t>(group.normal_top));
  put16(b, 14, static_cast<uint16_t>(group.normal_right));
  put16(b, 16, static_cast<uint16_t>(group.normal_bottom));
  put16(b, 18, static_cast<uint16_t>(group.minimised_x));
  put16(b, 20, static_cast<uint16_t>(group.minimised_y));
  put16(b, 24, 32);
  put16(b, 26, 32);
  // Each item image keeps its own depth in its icon header; the display format claimed here
  // is the deepest of them, so a group of one-bit images does not claim colour.
  uint8_t bits = group.items.empty() ? 4 : 1, planes = 1;
  for (const GroupItem& item : group.items) {
    bits = std::max(bits, item.icon.bits_per_pixel);
    planes = std::max(planes, item.icon.planes);
  }
  b[28] = static_cast<char>(bits);
  b[29] = static_cast<char>(planes);
  if (group.items.size() > 0x7FFF) return std::nullopt;
  put16(b, 32, static_cast<uint16_t>(group.items.size()));
  size_t name_at = append_string(b, group.name);
  for (size_t i = 0; i < group.items.size(); ++i) {
    const GroupItem& item = group.items[i];
    align(b);
    size_t rec = b.size();
    b.append(kItemSize, '\0');
    size_t title_at = append_string(b, item.title);
    size_t command_at = append_string(b, item.command);
    size_t path_at = append_string(b, item.icon_path);
    align(b);
    size_t header_at = b.size();
    b.append(kIconHeaderSize, '\0');
    put16(b, header_at + 4, item.icon.width);
    put16(b, header_at + 6, item.icon.height);
    put16(b, header_at + 8, static_cast<uint16_t>(row_bytes_word(item.icon.width, 1)));
    b[header_at + 10] = static_cast<char>(item.icon.planes);
    b[header_at + 11] = static_cast<char>(item.icon.bits_per_pixel);
    size_t and_at = b.size();
    b.append(item.icon.and_mask);
    align(b);
    size_t xor_at = b.size();
    b.append(item.icon.xor_image);
    // Every offset stored below is at most b.size(), so this check must come before the casts to
    // 16 bits; past it none of them can lose bits.
    if (b.size() > 0xFFFF || item.icon.and_mask.size() > 0xFFFF ||
        item.icon.xor_image.size() > 0xFFFF) {
      return std::nullopt;
    }
    put16(b, kHeaderSize + 2 * i, static_cast<uint16_t>(rec));
    put16(b, rec + 0, static_cast<uint16_t>(item.x));
    put16(b, rec + 2, static_cast<uint16_t>(item.y));
    put16(b, rec + 4, item.icon_index);
    put16(b, rec + 6, kIconHeaderSize);
    put16(b, rec + 8, static_cast<uint16_t>(item.icon.and_mask.size()));
    put16(b, rec + 10, static_cast<uint16_t>(item.icon.xor_image.size()));
    put16(b, rec + 12, static_cast<uint16_t>(header_at));
    put16(b, rec + 14, static_cast<uint16_t>(and_at));
    put16(b, rec + 16, static_cast<uint16_t>(xor_at));
    put16(b, rec + 18, static_cast<uint16_t>(title_at));
    put16(b, rec + 20, static_cast<uint16_t>(command_at));
    put16(b, rec + 22, static_cast<uint16_t>(path_at));
  }
  // The check in the loop does not run for a group without items, whose name alone can outgrow
  // 16-bit offsets.
  if (b.size() > 0xFFFF) return std::nullopt;
  put16(b, 22, static_cast<uint16_t>(name_at));
  put16(b, 6, static_cast<uint16_t>(b.size()));
  // Size and name offset must be in place by now and the checksum field still zero. A sum of
  // 0x1234 stores 0xEDCC, which brings the total to 0x10000, that is 0 in 16 bits.
  put16(b, 4, static_cast<uint16_t>(0x10000 - word_sum(b)));
  // The tag section: start and end marks.
  std::string tags(16, '\0');
  put16(tags, 0, 0x8000);
  put16(tags, 2, 0xFFFF);
  put16(tags, 4, 10);
  tags.replace(6, 4, "PMCC");
  put16(tags, 10, 0xFFFF);
  put16(tags, 12, 0xFFFF);
  put16(tags, 14, 0);
  return b + tags;
}

std::optional<Group> decode_group(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != "PMCC") return std::nullopt;
  size_t size = get16(bytes, 6);
  if (size < kHeaderSize || size > bytes.size()) return std::nullopt;
  // From here on the view ends at the stored size, so an offset that points into the tag section
  // fails like one past the end of the file.
  std::string_view data = bytes.substr(0, size);
  if (word_sum(data) != 0) return std::nullopt;
  Group g;
  g.show_command = get16(data, 8);
  g.normal_left = static_cast<int16_t>(get16(data, 10));
  g.normal_top = static_cast<int16_t>(get16(data, 12));
  g.normal_right = static_cast<int16_t>(get16(data, 14));
  g.normal_bottom = static_cast<int16_t>(get16(data, 16));
  g.minimised_x = static_cast<int16_t>(get16(data, 18));
  g.minimised_y = static_cast<int16_t>(get16(data, 20));
  auto name = string_at(data, get16(data, 22));
  if (!name) return std::nullopt;
  g.name = *name;
  size_t slots = get16(data, 32);
  if (kHeaderSize + 2 * slots > size) return std::nullopt;
  for (size_t i = 0; i < slots; ++i) {
    size_t rec = get16(data, kHeaderSize + 2 * i);
    // Empty slots leave no trace in the Group: slots of 100, 0 and 200 give two items, and
    // encoding them again writes two slots.
    if (rec == 0) continue;
    if (rec + kItemSize > size) return std::nullopt;
    GroupItem item;
    item.x = static_cast<int16_t>(get16(data, rec));
    item.y = static_cast<int16_t>(get16(data, rec + 2));
    item.icon_index = get16(data, rec + 4);
    size_t and_size = get16(data, rec + 8), xor_size = get16(data, rec + 10);
    size_t header_at = get16(data, rec + 12), and_at = get16(data, rec + 14),
           xor_at = get16(data, rec + 16);
    auto title = string_at(data, get16(data, rec + 18));
    auto command = string_at(data, get16(data, rec + 20));
    auto path = string_at(data, get16(data, rec + 22));
    // The sums are taken in size_t from 16-bit values and cannot wrap; one bad offset or length
    // rejects the whole group, not just its item.
    if (!title || !command || !path || header_at + kIconHeaderSize > size ||
        and_at + and_size > size || xor_at + xor_size > size) {
      return std::nullopt;
    }
    item.title = *title;
    item.command = *command;
    item.icon_path = *path;
    item.icon.width = get16(data, header_at + 4);
    item.icon.height = get16(data, header_at + 6);
    item.icon.planes = static_cast<uint8_t>(data[header_at + 10]);
    item.icon.bits_per_pixel = static_cast<uint8_t>(data[header_at + 11]);
    item.icon.and_mask = std::string(data.substr(and_at, and_size));
    item.icon.xor_image = std::string(data.substr(xor_at, xor_size));
    g.items.push_back(std::move(item));
  }
  return g;
}

std::optional<IconImage> icon_from_ico(std::string_view ico) {
  if (ico.size() < 6 || get16(ico, 0) != 0 || get16(ico, 2) != 1) return std::nullopt;
  size_t count = get16(ico, 4);
  if (count == 0 || 6 + 16 * count > ico.size()) return std::nullopt;
  // Pick the entry: a 32 x 32 one with the most colours up to 8 bits per pixel, else the first.
  size_t chosen = 0;
  int best_bits = -1;
  for (size_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    size_t at = get32(ico, e + 12);
    // An entry whose 40-byte bitmap header lies outside the file is passed over here; if it is
    // still taken as the first entry, the checks below refuse it.
    if (at + 40 > ico.size()) continue;
    int bits = get16(ico, at + 14);
    bool square32 = static_cast<uint8_t>(ico[e]) == 32 && static_cast<uint8_t>(ico[e + 1]) == 32;
    // The comparison is strict, so the first of equally deep images wins: 32 x 32 images of 1, 4,
    // 8 and 24 bits give the 8-bit one.
    if (square32 && bits <= 8 && bits > best_bits) {
      best_bits = bits;
      chosen = i;
    }
  }
  size_t e = 6 + 16 * chosen;
  size_t length = get32(ico, e + 8);
  size_t at = get32(ico, e + 12);
  if (at > ico.size() || length > ico.size() - at || length < 40) return std::nullopt;
  std::string_view image = ico.substr(at, length);
  if (get32(image, 0) < 40) return std::nullopt;
  uint32_t width = get32(image, 4);
  uint32_t height2 = get32(image, 8);  // the XOR image and the AND mask together
  uint16_t planes = get16(image, 12);
  uint16_t bits = get16(image, 14);
  uint32_t compression = get32(image, 16);
  uint32_t colours_used = get32(image, 32);
  if (width == 0 || width > 256 || height2 == 0 || height2 % 2 || height2 > 512 || planes != 1 ||
      (bits != 1 && bits != 4 && bits != 8) || compression != 0) {
    return std::nullopt;
  }
  uint32_t height = height2 / 2;
  // A count of 0 stands for the full table of the depth, 16 colours at 4 bits.
  size_t colours = colours_used ? colours_used : (1u << bits);
  if (colours > 256) return std::nullopt;
  // For a 32 x 32 image at 4 bits with a 40-byte header the table ends at 40 + 64 = 104, the XOR
  // rows of 16 bytes end at 616 and the AND rows of 4 bytes at 744.
  size_t xor_at = get32(image, 0) + 4 * colours;
  size_t xor_stride = row_bytes_dword(width, bits), and_stride = row_bytes_dword(width, 1);
  size_t and_at = xor_at + xor_stride * height;
  if (and_at + and_stride * height > image.size()) return std::nullopt;

  IconImage icon;
  icon.width = static_cast<uint16_t>(width);
  icon.height = static_cast<uint16_t>(height);
  icon.planes = 1;
  icon.bits_per_pixel = static_cast<uint8_t>(bits);
  // Copying the shorter word-aligned length drops just the row padding: 48 pixels at 1 bit take 8
  // bytes in the icon file and 6 here.
  size_t xor_out = row_bytes_word(width, bits), and_out = row_bytes_word(width, 1);
  // The icon file keeps its rows from the bottom up; the group file from the top down.
  for (uint32_t row = height; row-- > 0;) {
    icon.xor_image.append(image.substr(xor_at + row * xor_stride, xor_out));
    icon.and_mask.append(image.substr(and_at + row * and_stride, and_out));
  }
  return icon;
}

IconImage blank_icon() {
  IconImage icon;
  icon.width = 32;
  icon.height = 32;
  // AND bits of 1 keep the screen and XOR bits of 0 change nothing, so these 128 bytes of each
  // draw nothing.
  icon.and_mask.assign(row_bytes_word(32, 1) * 32, '\xFF');
  icon.xor_image.assign(row_bytes_word(32, 1) * 32, '\0');
  return icon;
}

}  // namespace platform::windows
