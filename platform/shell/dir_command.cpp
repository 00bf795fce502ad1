// DIR: the entries of a folder as DOS lists them, long (name, size or <DIR>, date, time),
// wide (/W) or bare (/B), with a pause per screen (/P) and an attribute choice (/A).
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

namespace {

// Lines of one screen that DIR /P shows before it waits (25 rows less the prompt's two).
constexpr int kPageLines = 23;
// Entries per line and the width of each in the wide listing.
constexpr int kWideColumns = 5;
constexpr int kWideWidth = 15;

// Which entries /A shows: attribute bits that must be set, and bits that must be clear.
struct AttributeChoice {
  uint8_t required = 0;
  uint8_t refused = 0;
};

// The letters after /A ("/A", "/A:D", "/A-D", "/AHS"); false on a letter DIR does not know.
bool parse_attribute_choice(std::string_view letters, AttributeChoice& choice) {
  if (!letters.empty() && letters.front() == ':') letters.remove_prefix(1);
  bool negate = false;
  for (char c : letters) {
    if (c == '-') {
      negate = true;
      continue;
    }
    uint8_t bit = 0;
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'D':
        bit = dos::kDirectory;
        break;
      case 'H':
        bit = dos::kHidden;
        break;
      case 'S':
        bit = dos::kSystem;
        break;
      case 'R':
        bit = dos::kReadOnly;
        break;
      case 'A':
        bit = dos::kArchive;
        break;
      default:
        return false;
    }
    (negate ? choice.refused : choice.required) |= bit;
    negate = false;
  }
  return true;
}

// "NAME.EXT" -> "NAME    EXT" as the long listing shows a name (8 + blank + 3).
std::string long_name(const std::string& name) {
  std::string base = name;
  std::string ext;
  if (name != "." && name != "..") {
    const size_t dot = name.find('.');
    if (dot != std::string::npos) {
      base = name.substr(0, dot);
      ext = name.substr(dot + 1);
    }
  }
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + " " + ext;
}

// "mm-dd-yy  h:mma", as DOS dates and times its entries.
std::string stamp_text(dos::FileStamp s) {
  const int year = 1980 + (s.date >> 9);
  const int month = (s.date >> 5) & 0x0F;
  const int day = s.date & 0x1F;
  const int hour = s.time >> 11;
  const int minute = (s.time >> 5) & 0x3F;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%02d  %2d:%02d%c", month, day, year % 100, hour12,
                minute, hour < 12 ? 'a' : 'p');
  return buffer;
}

// The serial number a drive reports: the same for a drive's folder in every run.
std::string serial_text(const std::string& root) {
  uint32_t h = 2166136261u;
  for (unsigned char c : root) h = (h ^ c) * 16777619u;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X-%04X", static_cast<unsigned>(h >> 16),
                static_cast<unsigned>(h & 0xFFFF));
  return buffer;
}

}  // namespace

void Interpreter::cmd_dir(std::string_view args) {
  dos::Dos& d = machine_.dos();
  bool wide = false, bare = false, paged = false, all = false;
  AttributeChoice choice;
  std::vector<std::string> words;
  for (const std::string& w : split_args(args)) {
    if (!is_switch(w)) {
      words.push_back(w);
      continue;
    }
    const std::string sw = upper(w);
    if (sw == "/W") {
      wide = true;
    } else if (sw == "/B") {
      bare = true;
    } else if (sw == "/P") {
      paged = true;
    } else if (sw.size() >= 2 && sw[1] == 'A' && parse_attribute_choice(sw.substr(2), choice)) {
      all = true;
    } else {
      line_out("Invalid switch - " + w);
      return;
    }
  }
  if (!parameter_count_ok(words.size(), 0, 1)) return;

  // What to list: a folder lists all its entries; a name without an extension every
  // extension of it ("DIR README" shows README.*).
  std::string pattern = words.empty() ? std::string("*.*") : words[0];
  const char last = pattern.back();
  if (last == '\\' || last == ':') {
    pattern += "*.*";
  } else if (!has_wildcard(pattern)) {
    auto r = d.resolve(pattern);
    if (r.ok() && r.value.exists && r.value.is_directory && r.value.device == dos::Device::None) {
      pattern = join(pattern, "*.*");
    } else if (name_part(pattern).find('.') == std::string::npos) {
      pattern += ".*";
    }
  }
  std::string dir = dir_part(pattern);
  auto rd = d.resolve(dir.empty() ? "." : dir);
  if (!rd.ok() && rd.error == dos::kInvalidDrive) {
    line_out(kInvalidDrive);
    return;
  }
  const int drive = rd.ok() ? rd.value.drive : d.current_drive();
  std::string shown;  // the folder as the header names it
  if (rd.ok() && rd.value.exists && rd.value.is_directory) {
    shown = rd.value.dos_path();
  } else {
    // A folder that is not there: named as it was written, from the drive's root.
    std::string_view rest = dir;
    if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
    while (rest.size() > 1 && rest.back() == '\\') rest.remove_suffix(1);
    std::string base;
    if (rest.empty() || rest.front() != '\\') {
      auto cwd = d.current_directory(drive);
      base = "\\" + (cwd.ok() ? cwd.value : std::string());
      if (base.size() > 1 && !rest.empty()) base += "\\";
    }
    shown = std::string(1, static_cast<char>('A' + drive)) + ":" + base + upper(rest);
  }

  // Output counted for the pause after each screen.
  int lines = 0;
  auto emit = [&](std::string_view text) {
    line_out(text);
    if (paged && ++lines >= kPageLines) {
      out(kPause);
      read_key();
      out("\r\n");
      line_out("(continuing " + shown + ")");
      lines = 1;
    }
  };

  const std::string letter(1, static_cast<char>('A' + drive));
  if (!bare) {
    emit("");
    emit(" Volume in drive " + letter + " has no label");
    auto root = d.drive_root(drive);
    emit(" Volume Serial Number is " + serial_text(root ? root->native() : letter));
    emit(" Directory of " + shown);
    emit("");
  }

  const uint8_t mask =
      static_cast<uint8_t>(dos::kDirectory | (all ? dos::kHidden | dos::kSystem : 0));
  dos::FindData dta;
  dos::Status st = d.find_first(pattern, mask, dta);
  int files = 0;
  uint64_t bytes = 0;
  std::string row;  // the wide listing's line being filled
  int in_row = 0;
  while (st.ok()) {
    const dos::DirEntry& e = dta.found;
    const bool is_dir = (e.attributes & dos::kDirectory) != 0;
    const bool chosen =
        (e.attributes & choice.required) == choice.required && (e.attributes & choice.refused) == 0;
    if (chosen && !(bare && (e.name == "." || e.name == ".."))) {
      ++files;
      if (!is_dir) bytes += e.size;
      if (bare) {
        emit(e.name);
      } else if (wide) {
        std::string cell = is_dir ? "[" + e.name + "]" : e.name;
        if (++in_row < kWideColumns) cell.resize(kWideWidth, ' ');
        row += cell;
        if (in_row == kWideColumns) {
          emit(row);
          row.clear();
          in_row = 0;
        }
      } else {
        char size[16];
        if (is_dir) {
          std::snprintf(size, sizeof size, " %-9s", "<DIR>");
        } else {
          std::snprintf(size, sizeof size, "%10u", static_cast<unsigned>(e.size));
        }
        emit(long_name(e.name) + size + " " + stamp_text(e.stamp));
      }
    }
    st = d.find_next(dta);
  }
  if (!row.empty()) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    emit(row);
  }
  if (bare) {
    if (files == 0) line_out(kFileNotFound);
    return;
  }
  if (files == 0) {
    emit(kFileNotFound);
    return;
  }
  char summary[80];
  std::snprintf(summary, sizeof summary, "%9d file(s) %10llu bytes", files,
                static_cast<unsigned long long>(bytes));
  emit(summary);
  uint64_t free = 0;
  auto space = d.free_space(drive + 1);
  if (space.ok()) {
    free = uint64_t{space.value.free_clusters} * space.value.sectors_per_cluster *
           space.value.bytes_per_sector;
  }
  std::snprintf(summary, sizeof summary, "%28llu bytes free",
                static_cast<unsigned long long>(free));
  emit(summary);
}

}  // namespace platform::shell
