// Program Manager group files and the icon images they hold.
//
// A group file, all numbers little-endian 16-bit words unless said otherwise; "offset" is a
// byte offset from the start of the file:
//
//   header (34 bytes)
//     0  "PMCC"
//     4  checksum: makes the 16-bit sum of every word of the group data (bytes 0 to the size
//        at 6, an odd last byte counted as a word with a zero high byte) come to 0. The tag
//        section is left out of the sum: it was added behind the group data later, and readers
//        that know only the data check the words the size covers.
//     6  size of the group data in bytes (everything up to the tag section)
//     8  show command of the group window (1 normal, 2 minimised, 3 maximised)
//    10  window rectangle when shown normally: left, top, right, bottom (signed)
//    18  position of the minimised group icon: x, y (signed)
//    22  offset of the group's name (NUL-ended)
//    24  icon width and 26 icon height of the display the group is kept for (32, 32)
//    28  bits per pixel (byte), 29 planes (byte) of that display, 30 a reserved word (0); the
//        deepest item image gives them, an empty group is kept for the 16-colour display (4, 1)
//    32  number of item slots n
//    34  n offsets of the item records (0 for an empty slot)
//   item record (24 bytes)
//     0  position of the item's icon in the group window: x, y (signed)
//     4  index of the icon in the icon file
//     6  size of the icon header (12)
//     8  size of the AND mask, 10 size of the XOR image, in bytes
//    12  offsets of the icon header, 14 of the AND mask, 16 of the XOR image
//    18  offsets of the item's title, 20 of its command line, 22 of its icon file path
//        (all NUL-ended)
//   icon header (12 bytes)
//     0  hot spot x, 2 hot spot y (0, 0)
//     4  width, 6 height in pixels
//     8  bytes per row of the AND mask
//    10  planes (byte), 11 bits per pixel (byte) of the XOR image
//   AND mask: 1 bit per pixel; XOR image: bits per pixel as its header says; both with their
//   rows from the top down, each row filled up to a whole word.
//   tag section (after the group data): tags of a word id, a word item number and a word
//   size (the tag's bytes, these six included), then their data; the first tag has id 8000h,
//   item FFFFh and the data "PMCC", the last one id FFFFh, item FFFFh and size 0.
//
// Strings and records follow the item table in this order: the group's name, then for each
// item its record, title, command line, icon path, icon header, AND mask and XOR image; every
// record and every image starts on an even offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::windows {

// An icon image in the group file's form (rows top-down, each row word-aligned).
struct IconImage {
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t planes = 1;
  uint8_t bits_per_pixel = 1;
  std::string and_mask;
  std::string xor_image;
  bool operator==(const IconImage&) const = default;
};

struct GroupItem {
  int16_t x = 0;
  int16_t y = 0;
  uint16_t icon_index = 0;
  std::string title;
  std::string command;
  std::string icon_path;
  IconImage icon;
  bool operator==(const GroupItem&) const = default;
};

struct Group {
  std::string name;
  uint16_t show_command = 1;
  int16_t normal_left = 30, normal_top = 30, normal_right = 430, normal_bottom = 250;
  int16_t minimised_x = -1, minimised_y = -1;  // -1: not placed yet
  std::vector<GroupItem> items;
  bool operator==(const Group&) const = default;
};

// The bytes of a group file; nullopt when the group does not fit the file's 64 KB.
std::optional<std::string> encode_group(const Group& group);

// The group a file's bytes hold; nullopt when they are not a sound group file (identifier,
// checksum, sizes and every offset inside the data).
std::optional<Group> decode_group(std::string_view bytes);

// The image of an icon file (.ICO) in the group file's form: the 32 x 32 image with the most
// colours (up to 256), else the first image. Pixel values stay as the file has them (indexes
// into the standard palette); the file's colour table is not kept. nullopt when the bytes are
// not an icon file of uncompressed 1, 4 or 8 bits per pixel images.
std::optional<IconImage> icon_from_ico(std::string_view ico);

// The image an item gets when its icon file is missing or unusable: 32 x 32, one bit per
// pixel, wholly transparent.
IconImage blank_icon();

}  // namespace platform::windows
