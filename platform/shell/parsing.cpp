// The words of command lines: splitting, trimming, names and paths, and the files a pattern
// finds.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/shell/shell_internal.h"

namespace platform::shell::detail {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_delim(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string_view ltrim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string_view trim(std::string_view s) {
  return rtrim(ltrim(s));
}

bool has_wildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// Words of a command's arguments: split at delimiters, a switch ("/X") a word of its own even
// when written against the word before it ("A.TXT/B").
std::vector<std::string> split_args(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    if (is_delim(s[i])) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && !is_delim(s[j]) && s[j] != '/') ++j;
    words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

bool is_switch(std::string_view w) {
  return !w.empty() && w[0] == '/';
}

// "C:\A\B.TXT" -> "C:\A\", "B.TXT" -> "", "C:B" -> "C:".
std::string dir_part(std::string_view p) {
  size_t k = p.find_last_of("\\:");
  return k == std::string_view::npos ? std::string() : std::string(p.substr(0, k + 1));
}

std::string name_part(std::string_view p) {
  size_t k = p.find_last_of("\\:");
  return std::string(k == std::string_view::npos ? p : p.substr(k + 1));
}

std::string join(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string r(dir);
  if (r.back() != '\\' && r.back() != ':') r += '\\';
  return r + std::string(name);
}

// A target name pattern applied to a source name as COPY and REN do: "?" takes the source's
// character at that place, "*" the rest of the source's name or extension.
std::string map_name(std::string_view pattern, std::string_view name) {
  auto split = [](std::string_view n) {
    size_t dot = n.find('.');
    if (dot == std::string_view::npos) return std::pair{n, std::string_view()};
    return std::pair{n.substr(0, dot), n.substr(dot + 1)};
  };
  auto apply = [](std::string_view pat, std::string_view src) {
    std::string r;
    for (size_t i = 0; i < pat.size(); ++i) {
      if (pat[i] == '*') {
        if (i < src.size()) r += src.substr(i);
        break;
      }
      if (pat[i] == '?') {
        if (i < src.size()) r += src[i];
      } else {
        r += pat[i];
      }
    }
    return r;
  };
  auto [pbase, pext] = split(pattern);
  auto [sbase, sext] = split(name);
  std::string base = apply(pbase, sbase);
  std::string ext = apply(pext, sext);
  return ext.empty() ? base : base + "." + ext;
}

// Lines of a batch text: LF or CR LF line ends; a Ctrl-Z ends the text.
std::vector<std::string> split_lines(std::string_view text) {
  size_t z = text.find(static_cast<char>(kCtrlZ));
  if (z != std::string_view::npos) text = text.substr(0, z);
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find('\n', i);
    std::string_view line = text.substr(i, e == std::string_view::npos ? e : e - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (e == std::string_view::npos) break;
    i = e + 1;
  }
  return lines;
}

// A label's name as GOTO compares it: upper case, the first eight characters.
std::string label_key(std::string_view s) {
  size_t e = 0;
  while (e < s.size() && !is_delim(s[e])) ++e;
  return upper(s.substr(0, std::min<size_t>(e, 8)));
}

std::string count_line(int n, std::string_view what) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%9d %s", n, std::string(what).c_str());
  return buffer;
}

std::vector<FoundFile> find_files(dos::Dos& d, std::string_view pattern, uint8_t mask,
                                  uint16_t& error) {
  std::vector<FoundFile> files;
  dos::FindData dta;
  std::string dir = dir_part(pattern);
  dos::Status st = d.find_first(pattern, mask, dta);
  error = st.error;
  while (st.ok()) {
    const dos::DirEntry& e = dta.found;
    bool wanted_dir = (mask & dos::kDirectory) != 0;
    bool is_dir = (e.attributes & dos::kDirectory) != 0;
    if (!(e.attributes & dos::kVolume) && (wanted_dir || !is_dir) && e.name != "." &&
        e.name != "..") {
      files.push_back({join(dir, e.name), e.name});
    }
    st = d.find_next(dta);
  }
  return files;
}

std::string error_text(uint16_t e) {
  switch (e) {
    case dos::kFileNotFound:
    case dos::kNoMoreFiles:
      return std::string(kFileNotFound);
    case dos::kPathNotFound:
      return std::string(kPathNotFound);
    case dos::kAccessDenied:
    case dos::kCurrentDirectory:
    case dos::kWriteProtect:
      return std::string(kAccessDenied);
    case dos::kInvalidDrive:
      return std::string(kInvalidDrive);
    case dos::kDiskFull:
      return std::string(kDiskFull);
    default:
      return std::string(kFileCreationError);
  }
}

}  // namespace platform::shell::detail
