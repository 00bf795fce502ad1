// DOS names, patterns, the character set at the host edge, the environment and file stamps.
#include <algorithm>
#include <chrono>
#include <cstdlib>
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

namespace {

constexpr int64_t kDay = 86400;

int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (month 1-12; a day past
// the end of its month runs on into the next, as mktime takes it).
int64_t days_from_civil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = floor_div(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;  // 1-12
  int day;
};

Civil civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = floor_div(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Civil{yoe + era * 400 + (month <= 2), month, day};
}

// The packed stamp of a local date and time; years outside what DOS keeps are clamped.
FileStamp pack_stamp(int64_t year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return FileStamp{static_cast<uint16_t>((1 << 5) | 1), 0};  // 1980-01-01
  if (year > 2107)
    return FileStamp{static_cast<uint16_t>((127 << 9) | (12 << 5) | 31),
                     static_cast<uint16_t>((23 << 11) | (59 << 5) | 29)};
  FileStamp s;
  s.date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  s.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
  return s;
}

// The local date and time a stamp names, taken apart as mktime takes it: month 0 and day 0
// read as 1, larger values than a field holds run on into the next unit.
struct StampParts {
  int year;
  int month;  // 1-15
  int day;
  int hour;
  int minute;
  int second;
};

StampParts parts_of(FileStamp s) {
  return StampParts{1980 + (s.date >> 9),     std::max(1, (s.date >> 5) & 15),
                    std::max(1, s.date & 31), s.time >> 11,
                    (s.time >> 5) & 63,       (s.time & 31) * 2};
}

}  // namespace

namespace detail {

FileStamp stamp_from_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return pack_stamp(int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
}

std::time_t time_from_stamp(FileStamp s) {
  const StampParts p = parts_of(s);
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

void LocalZone::check_zone() {
  const char* tz = std::getenv("TZ");
  const int64_t today = floor_div(std::time(nullptr), kDay);
  if (started_ && today == today_ && (tz != nullptr) == tz_set_ && (!tz || tz_ == tz)) return;
  tzset();  // takes a new TZ, or a zone file the host changed, as mktime would
  days_.clear();
  started_ = true;
  today_ = today;
  tz_set_ = tz != nullptr;
  tz_ = tz ? tz : "";
}

std::optional<long> LocalZone::day_offset(int64_t day) {
  auto it = days_.find(day);
  if (it != days_.end()) return it->second;
  if (days_.size() >= 4096) days_.clear();  // stamps from very many days: start again
  std::optional<long> offset;
  const std::time_t first = static_cast<std::time_t>(day * kDay);
  const std::time_t last = first + (kDay - 1);
  std::tm a{};
  std::tm b{};
  if (localtime_r(&first, &a) && localtime_r(&last, &b) && a.tm_gmtoff == b.tm_gmtoff)
    offset = a.tm_gmtoff;
  days_.emplace(day, offset);
  return offset;
}

FileStamp LocalZone::stamp_from_time(std::time_t t) {
  check_zone();
  const auto offset = day_offset(floor_div(t, kDay));
  if (!offset) return detail::stamp_from_time(t);
  const int64_t local = int64_t{t} + *offset;
  const int64_t day = floor_div(local, kDay);
  const auto secs = static_cast<int>(local - day * kDay);
  const Civil c = civil_from_days(day);
  return pack_stamp(c.year, c.month, c.day, secs / 3600, secs / 60 % 60, secs % 60);
}

std::time_t LocalZone::time_from_stamp(FileStamp s) {
  check_zone();
  const StampParts p = parts_of(s);
  const int64_t year = p.year + (p.month - 1) / 12;
  const int month = (p.month - 1) % 12 + 1;
  // The local time as seconds counted as if it were UTC.
  const int64_t local =
      days_from_civil(year, month, p.day) * kDay + p.hour * 3600 + p.minute * 60 + p.second;
  const auto offset = day_offset(floor_div(local, kDay));
  if (!offset) return detail::time_from_stamp(s);
  const int64_t t = local - *offset;
  // The answer is the only one when the offset holds from a day before it to a day after it:
  // any other time with this local reading would be more than a day away, further than any
  // zone has ever moved its clocks at once. Otherwise (near a switch) the C library decides.
  const int64_t day = floor_div(t, kDay);
  for (int64_t d = day - 1; d <= day + 1; ++d) {
    const auto o = day_offset(d);
    if (!o || *o != *offset) return detail::time_from_stamp(s);
  }
  return static_cast<std::time_t>(t);
}

}  // namespace detail

FileStamp to_file_stamp(std::filesystem::file_time_type t) {
  const auto sys = std::chrono::file_clock::to_sys(t);
  return detail::stamp_from_time(std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
}

}  // namespace platform::dos
