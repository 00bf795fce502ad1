/*
 * Creates program groups, changes them and finds them by title, keeping the group files and the
 * list in PROGMAN.INI in step. A title is looked up by reading the listed paths and decoding each
 * group file until the name inside matches. Changes decode the whole group, alter it in memory,
 * encode it again and pass it to write(). That method records a file's content in a journal before
 * its first change, and roll_back() replays the journal. The INI text is edited by inserting at
 * offsets found while parsing, so the rest of it stays as it was.
 */
#include "platform/windows/progman.h"

#include <set>
#include <vector>

#include "platform/machine.h"
#include "platform/windows/dos_files.h"

namespace platform::windows {

namespace {

// The offsets count from the start of the split text. In "a\r\nb" the first line has start 0, end
// 1 and next 3.
struct Line {
  size_t start = 0;
  size_t end = 0;         // after the line's text (before CR LF)
  size_t next = 0;        // start of the following line
  std::string_view text;  // without the line end, blanks kept
};

std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    while (end > pos && text[end - 1] == '\r') --end;
    lines.push_back({pos, end, next, text.substr(pos, end - pos)});
    pos = next;
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The [Groups] section of PROGMAN.INI: where it is and what it lists.
struct GroupsSection {
  bool found = false;
  size_t insert_at = 0;  // after the section's last non-blank line
  bool insert_needs_newline = false;
  std::set<unsigned> numbers;  // the N of every GroupN= line
  std::vector<std::string> paths;
};

// Only the first [Groups] section is read. The insertion point moves past each non-blank line in
// it, comments included, so blank lines before the next section stay below a new entry.
GroupsSection read_groups(std::string_view ini) {
  GroupsSection g;
  bool in = false;
  for (const Line& line : split_lines(ini)) {
    std::string_view t = trim(line.text);
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      std::string_view name =
          trim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1));
      in = !g.found && equal_ignoring_case(name, "Groups");
      if (in) {
        g.found = true;
        g.insert_at = line.next;
        // The two are equal only when the line has no line end, so an entry put there must bring
        // its own line break first.
        g.insert_needs_newline = line.next == line.end;
      }
      continue;
    }
    if (!in || t.empty()) continue;
    g.insert_at = line.next;
    g.insert_needs_newline = line.next == line.end;
    if (t.front() == ';') continue;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = upper_ascii(trim(t.substr(0, eq)));
    // One to four digits must follow, which also keeps stoul within range: Group9999 counts,
    // Group10000 is skipped.
    if (key.size() > 5 && key.compare(0, 5, "GROUP") == 0 &&
        key.find_first_not_of("0123456789", 5) == std::string::npos && key.size() <= 9) {
      g.numbers.insert(static_cast<unsigned>(std::stoul(key.substr(5))));
      g.paths.emplace_back(trim(t.substr(eq + 1)));
    }
  }
  return g;
}

// PROGMAN.INI with `path` listed: unchanged when it is listed already.
std::string list_group(std::string ini, const std::string& path) {
  size_t eof = ini.find('\x1a');  // text after a Ctrl-Z is not part of the file
  // The text is a prefix of ini, so offsets found in it also hold for ini. The view must not be
  // used once ini has been changed by an insert.
  std::string_view text = std::string_view(ini).substr(0, eof);
  GroupsSection g = read_groups(text);
  for (const std::string& p : g.paths) {
    if (equal_ignoring_case(p, path)) return ini;
  }
  // Takes the lowest free number: with 1, 2 and 4 in use the new entry is Group3.
  unsigned n = 1;
  while (g.numbers.count(n)) ++n;
  std::string entry = "Group" + std::to_string(n) + "=" + path + "\r\n";
  if (g.found) {
    if (g.insert_needs_newline) entry = "\r\n" + entry;
    ini.insert(g.insert_at, entry);
    return ini;
  }
  // The new section goes before a Ctrl-Z, since anything after it would not be read. An unfinished
  // last line is ended first, then a blank line separates the section.
  size_t at = text.size();
  std::string block;
  if (at > 0 && text.back() != '\n') block += "\r\n";
  if (at > 0) block += "\r\n";
  block += "[Groups]\r\n" + entry;
  ini.insert(at, block);
  return ini;
}

// Where the n-th item of a group is placed: rows of five icons.
void place(GroupItem& item, size_t n) {
  // Item 7 lands in column 2 of row 1, at x = 180 and y = 92.
  item.x = static_cast<int16_t>(36 + 72 * (n % 5));
  item.y = static_cast<int16_t>(28 + 64 * (n / 5));
}

}  // namespace

std::string ProgramManager::progman_ini_path() const {
  return m_.windows().windows_directory() + "\\PROGMAN.INI";
}

std::optional<Group> ProgramManager::load(const std::string& path) {
  auto bytes = read_dos_file(m_.dos(), path);
  if (!bytes) return std::nullopt;
  return decode_group(*bytes);
}

std::optional<std::string> ProgramManager::group_path(std::string_view title) {
  auto ini = read_dos_file(m_.dos(), progman_ini_path());
  if (!ini) return std::nullopt;
  std::string_view text = std::string_view(*ini).substr(0, ini->find('\x1a'));
  for (const std::string& path : read_groups(text).paths) {
    // A listed file that cannot be read or decoded is passed over, and the search goes on.
    auto group = load(path);
    if (group && equal_ignoring_case(group->name, title)) return path;
  }
  return std::nullopt;
}

bool ProgramManager::write(const std::string& path, const std::string& bytes) {
  // The upper-case key lets different spellings of one path share a journal entry.
  std::string key = upper_ascii(path);
  std::optional<std::string> before = read_dos_file(m_.dos(), path);
  // Only the first write of a session is recorded, so a later one cannot replace the content
  // roll_back needs. The local copy is read on each call, because a failed write goes back to the
  // state just before it, not to the start of the session.
  if (!journal_.count(key)) {
    journal_[key] = before;
    journal_paths_[key] = path;
  }
  if (write_dos_file(m_.dos(), path, bytes)) return true;
  if (before) {
    write_dos_file(m_.dos(), path, *before);
  } else {
    m_.dos().remove(path);
  }
  return false;
}

void ProgramManager::roll_back() {
  for (const auto& [key, before] : journal_) {
    const std::string& path = journal_paths_[key];
    if (before) {
      // Written directly, not through write(), which could add to the journal while it is being
      // walked.
      write_dos_file(m_.dos(), path, *before);
    } else {
      m_.dos().remove(path);
    }
  }
  journal_.clear();
  journal_paths_.clear();
}

bool ProgramManager::create_group(std::string_view title, std::string_view path_text) {
  if (group_path(title)) return true;
  std::string path(path_text);
  std::optional<std::string> old_group = read_dos_file(m_.dos(), path);
  if (old_group) {
    // Only a group of this name is taken over; any other file stays untouched.
    auto group = decode_group(*old_group);
    if (!group || !equal_ignoring_case(group->name, title)) return false;
  } else {
    Group group;
    group.name = std::string(title);
    auto bytes = encode_group(group);
    // The group file is written before the INI, so a failure here leaves no entry pointing at a
    // missing file.
    if (!bytes || !write(path, *bytes)) return false;
  }
  std::string ini_path = progman_ini_path();
  std::string ini = read_dos_file(m_.dos(), ini_path).value_or("");
  std::string listed = list_group(ini, path);
  // The path can be listed already although group_path found nothing, for example when its group
  // file was missing and has just been written.
  if (listed == ini && dos_file_exists(m_.dos(), ini_path)) return true;
  if (write(ini_path, listed)) return true;
  // Only a file created by this call is deleted; a group taken over is kept.
  if (!old_group) m_.dos().remove(path);
  return false;
}

bool ProgramManager::show_group(std::string_view title, uint16_t show_command) {
  auto path = group_path(title);
  if (!path) return false;
  auto group = load(*path);
  if (!group) return false;
  group->show_command = show_command;
  auto bytes = encode_group(*group);
  return bytes && write(*path, *bytes);
}

bool ProgramManager::add_item(std::string_view title, std::string_view item_title,
                              std::string_view command, std::string_view icon_path, bool replace) {
  auto path = group_path(title);
  if (!path) return false;
  auto group = load(*path);
  if (!group) return false;
  GroupItem item;
  item.title = std::string(item_title);
  item.command = std::string(command);
  item.icon_path = std::string(icon_path);
  std::optional<IconImage> icon;
  if (!icon_path.empty()) {
    if (auto ico = read_dos_file(m_.dos(), item.icon_path)) icon = icon_from_ico(*ico);
  }
  item.icon = icon ? *icon : blank_icon();
  // Stays null without `replace`, so a second item of the same title is then added. With several
  // matches the last one is replaced.
  GroupItem* same = nullptr;
  if (replace) {
    for (GroupItem& it : group->items) {
      if (equal_ignoring_case(it.title, item_title)) same = &it;
    }
  }
  if (same) {
    // The replacement keeps the old item's position.
    item.x = same->x;
    item.y = same->y;
    *same = std::move(item);
  } else {
    // The size before the push is the new item's index.
    place(item, group->items.size());
    group->items.push_back(std::move(item));
  }
  auto bytes = encode_group(*group);
  return bytes && write(*path, *bytes);
}

}  // namespace platform::windows
