#include "platform/host/bios_keys.h"

#include <array>
#include <cctype>
#include <string>

namespace platform::host {
namespace {

// A key of the main block: its scan code, the characters without and with Shift, the
// character with Ctrl (-1: none; 0 with ctrl_scan for Ctrl+2) and the scan code with Alt.
struct CharKey {
  uint8_t scan;
  uint8_t plain, shifted;
  int ctrl;
  uint8_t alt_scan;
};

constexpr CharKey kPunct[] = {
    {0x02, '1', '!', -1, 0x78},
    {0x03, '2', '@', 0, 0x79},
    {0x04, '3', '#', -1, 0x7A},
    {0x05, '4', '$', -1, 0x7B},
    {0x06, '5', '%', -1, 0x7C},
    {0x07, '6', '^', 0x1E, 0x7D},
    {0x08, '7', '&', -1, 0x7E},
    {0x09, '8', '*', -1, 0x7F},
    {0x0A, '9', '(', -1, 0x80},
    {0x0B, '0', ')', -1, 0x81},
    {0x0C, '-', '_', 0x1F, 0x82},
    {0x0D, '=', '+', -1, 0x83},
    {0x1A, '[', '{', 0x1B, 0x1A},
    {0x1B, ']', '}', 0x1D, 0x1B},
    {0x27, ';', ':', -1, 0x27},
    {0x28, '\'', '"', -1, 0x28},
    {0x29, '`', '~', -1, 0x29},
    {0x2B, '\\', '|', 0x1C, 0x2B},
    {0x33, ',', '<', -1, 0x33},
    {0x34, '.', '>', -1, 0x34},
    {0x35, '/', '?', -1, 0x35},
    {0x39, ' ', ' ', 0x20, 0x39},
    // German letters on their keys of the German layout; Alt+sharp s is Alt on its key.
    {0x28, 0x84, 0x8E, -1, 0x28},
    {0x27, 0x94, 0x99, -1, 0x27},
    {0x1A, 0x81, 0x9A, -1, 0x1A},
    {0x0C, 0xE1, 0xE1, -1, 0x82},
};

// Scan codes of a-z on the US layout.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::optional<CharKey> find_char_key(uint8_t c) {
  if (c >= 'a' && c <= 'z')
    return CharKey{kLetterScan[c - 'a'], c, uint8_t(c - 32), c - 'a' + 1, kLetterScan[c - 'a']};
  if (c >= 'A' && c <= 'Z') return find_char_key(uint8_t(c + 32));
  for (const CharKey& k : kPunct)
    if (k.plain == c || k.shifted == c) return k;
  return std::nullopt;
}

// Named keys: the key words without a modifier, with Shift, with Ctrl, with Alt.
struct NamedKey {
  const char* name;
  std::array<uint16_t, 4> words;
};

constexpr NamedKey kNamed[] = {
    {"enter", {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}}, {"esc", {0x011B, 0x011B, 0x011B, 0x0100}},
    {"tab", {0x0F09, 0x0F00, 0x9400, 0xA500}},   {"backspace", {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {"space", {0x3920, 0x3920, 0x3920, 0x3920}}, {"up", {0x4800, 0x4800, 0x8D00, 0x9800}},
    {"down", {0x5000, 0x5000, 0x9100, 0xA000}},  {"left", {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {"right", {0x4D00, 0x4D00, 0x7400, 0x9D00}}, {"home", {0x4700, 0x4700, 0x7700, 0x9700}},
    {"end", {0x4F00, 0x4F00, 0x7500, 0x9F00}},   {"pgup", {0x4900, 0x4900, 0x8400, 0x9900}},
    {"pgdn", {0x5100, 0x5100, 0x7600, 0xA100}},  {"ins", {0x5200, 0x5200, 0x9200, 0xA200}},
    {"del", {0x5300, 0x5300, 0x9300, 0xA300}},
};

io::Key from_word(uint16_t w) {
  return io::Key{uint8_t(w >> 8), uint8_t(w & 0xFF)};
}

}  // namespace

io::Key key_for_char(uint8_t c) {
  if (auto k = find_char_key(c)) return io::Key{k->scan, c};
  // Control characters typed as such come from their Ctrl keys.
  if (c == 0x0D) return io::Key{0x1C, c};
  if (c == 0x1B) return io::Key{0x01, c};
  if (c == 0x09) return io::Key{0x0F, c};
  if (c == 0x08) return io::Key{0x0E, c};
  return io::Key{0, c};
}

std::optional<io::Key> char_key(uint8_t c, Modifier mod) {
  auto k = find_char_key(c);
  if (!k) {
    if (mod == Modifier::None) return key_for_char(c);
    return std::nullopt;
  }
  switch (mod) {
    case Modifier::None:
      return io::Key{k->scan, c};
    case Modifier::Shift:
      return io::Key{k->scan, k->shifted};
    case Modifier::Ctrl:
      if (k->ctrl < 0) return std::nullopt;
      return io::Key{k->scan, uint8_t(k->ctrl)};  // Ctrl+2 is the character 0
    case Modifier::Alt:
      return io::Key{k->alt_scan, 0};
  }
  return std::nullopt;
}

std::optional<io::Key> named_key(std::string_view name, Modifier mod) {
  std::string lower;
  for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const int m = static_cast<int>(mod);
  for (const NamedKey& k : kNamed)
    if (lower == k.name) return from_word(k.words[m]);
  if (lower.size() >= 2 && lower[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
      n = n * 10 + (lower[i] - '0');
      if (n > 10) return std::nullopt;
    }
    if (n < 1 || lower[1] == '0') return std::nullopt;
    static constexpr uint8_t kBase[4] = {0x3B, 0x54, 0x5E, 0x68};
    return io::Key{uint8_t(kBase[m] + n - 1), 0};
  }
  return std::nullopt;
}

}  // namespace platform::host
