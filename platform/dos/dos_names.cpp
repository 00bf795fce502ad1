// DOS names, patterns, the character set at the host edge, the environment and file stamps.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace platform::dos {

namespace detail {

uint8_t dos_upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  switch (c) {
    case 0x81:
      return 0x9A;  // u umlaut
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a umlaut
    case 0x86:
      return 0x8F;  // a ring
    case 0x87:
      return 0x80;  // c cedilla
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o umlaut
    case 0xA4:
      return 0xA5;  // n tilde
    // Accented letters without a capital of their own lose the accent, as DOS folds them.
    case 0x83:
    case 0x85:
    case 0xA0:
      return 'A';
    case 0x88:
    case 0x89:
    case 0x8A:
      return 'E';
    case 0x8B:
    case 0x8C:
    case 0x8D:
    case 0xA1:
      return 'I';
    case 0x93:
    case 0x95:
    case 0xA2:
      return 'O';
    case 0x96:
    case 0x97:
    case 0xA3:
      return 'U';
    case 0x98:
      return 'Y';
    default:
      return c;
  }
}

std::string dos_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(dos_upper(static_cast<uint8_t>(c)));
  return out;
}

std::optional<std::string> host_to_cp437(std::string_view utf8) {
  return cp437::from_utf8(utf8, cp437::Controls::Keep);
}

std::string cp437_to_host(std::string_view text) {
  return cp437::to_utf8(text, cp437::Controls::Keep);
}

}  // namespace detail

namespace {

bool valid_name_char(uint8_t c) {
  if (c <= 0x20 || c == 0x7F) return false;
  for (char bad : std::string_view("\"*+,./:;<=>?[\\]|"))
    if (c == static_cast<uint8_t>(bad)) return false;
  return true;
}

// A name or pattern part in the fixed 8.3 form DOS compares: '*' fills the rest of the part
// with '?', short parts are padded with blanks.
void fill_part(std::string_view part, char* out, size_t width) {
  size_t k = 0;
  for (size_t i = 0; i < part.size() && k < width; ++i) {
    if (part[i] == '*') {
      while (k < width) out[k++] = '?';
      break;
    }
    out[k++] = static_cast<char>(detail::dos_upper(static_cast<uint8_t>(part[i])));
  }
  while (k < width) out[k++] = ' ';
}

void to_fcb(std::string_view name, char (&fcb)[11]) {
  if (name == "." || name == "..") {
    fill_part(name, fcb, 8);
    fill_part("", fcb + 8, 3);
    return;
  }
  const size_t dot = name.find('.');
  fill_part(name.substr(0, dot), fcb, 8);
  fill_part(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1), fcb + 8, 3);
}

}  // namespace

std::string Dos::canonical_name(std::string_view name) {
  std::string upper = detail::dos_upper(name);
  if (upper == "." || upper == "..") return upper;
  const size_t dot = upper.find('.');
  if (dot == std::string::npos) return upper.substr(0, 8);
  if (upper.find('.', dot + 1) != std::string::npos) return upper;  // stays invalid
  std::string base = upper.substr(0, std::min<size_t>(dot, 8));
  std::string ext = upper.substr(dot + 1, 3);
  return ext.empty() ? base : base + "." + ext;
}

bool Dos::is_valid_name(std::string_view name) {
  if (name.empty() || name.size() > 12) return false;
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : base)
    if (!valid_name_char(static_cast<uint8_t>(c))) return false;
  for (char c : ext)
    if (!valid_name_char(static_cast<uint8_t>(c))) return false;
  return true;
}

bool Dos::matches(std::string_view pattern, std::string_view name) {
  char p[11];
  char n[11];
  to_fcb(pattern, p);
  to_fcb(name, n);
  for (int i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string ResolvedPath::dos_path() const {
  std::string out;
  out.push_back(static_cast<char>('A' + drive));
  out += ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) out.push_back('\\');
    out += components[i];
  }
  return out;
}

std::optional<std::string> Environment::get(std::string_view name) const {
  for (const auto& [n, v] : entries_)
    if (n == name) return v;
  return std::nullopt;
}

void Environment::set(std::string_view name, std::string_view value) {
  if (value.empty()) {
    unset(name);
    return;
  }
  for (auto& [n, v] : entries_) {
    if (n == name) {
      v = std::string(value);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::string(value));
}

void Environment::unset(std::string_view name) {
  std::erase_if(entries_, [&](const auto& e) { return e.first == name; });
}

namespace detail {

FileStamp stamp_from_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) return FileStamp{static_cast<uint16_t>((1 << 5) | 1), 0};  // 1980-01-01
  if (year > 2107)
    return FileStamp{static_cast<uint16_t>((127 << 9) | (12 << 5) | 31),
                     static_cast<uint16_t>((23 << 11) | (59 << 5) | 29)};
  FileStamp s;
  s.date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  s.time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return s;
}

std::time_t time_from_stamp(FileStamp s) {
  std::tm tm{};
  tm.tm_year = 80 + (s.date >> 9);
  tm.tm_mon = std::max(1, (s.date >> 5) & 15) - 1;
  tm.tm_mday = std::max(1, s.date & 31);
  tm.tm_hour = s.time >> 11;
  tm.tm_min = (s.time >> 5) & 63;
  tm.tm_sec = (s.time & 31) * 2;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace detail

FileStamp to_file_stamp(std::filesystem::file_time_type t) {
  const auto sys = std::chrono::file_clock::to_sys(t);
  return detail::stamp_from_time(std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
}

}  // namespace platform::dos
