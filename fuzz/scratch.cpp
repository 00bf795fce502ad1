/*
 * Gives each fuzz input a throwaway machine and host folders to run in, and judges afterwards what
 * the input left there. The constructor lays out a root with the drive folder and a second folder
 * beside it; a harness then writes its files into the drive, runs the code under test and calls
 * check, which compares the host folders with that first layout. The destructor removes the whole
 * root again. The text helpers cut the raw input into files and lines, and a broken rule ends the
 * process in fail.
 */
#include "fuzz/scratch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/shell/pkunzip.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeep = "keep";

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unpacker's PKUZnnnn.TMP and any other .TMP file: the harnesses skip this check for an
// input that names such a file itself.
bool is_temporary(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.ends_with(".TMP");
}

}  // namespace

Scratch::Scratch() {
  // mkdtemp replaces the XXXXXX in place, so base has to be a writable string and holds the real
  // folder name afterwards.
  std::string base = (fs::temp_directory_path() / "korvine-fuzz-XXXXXX").string();
  if (!::mkdtemp(base.data())) fail("cannot make a scratch folder");
  root_ = base;
  drive_ = root_ / "c";
  outside_ = root_ / "outside";
  fs::create_directory(drive_);
  fs::create_directory(outside_);
  std::ofstream(outside_ / "KEEP.TXT", std::ios::binary) << kKeep;
  // The target is resolved from the folder the link lies in, so c/LINK leads to root_/outside.
  fs::create_directory_symlink("../outside", drive_ / "LINK");
  platform::MachineConfig config;
  // The same starting clock for each input lets a failure that depends on the date be replayed.
  config.clock = "1995-03-07 14:05:09";
  machine_ = std::make_unique<platform::Machine>(config);
  if (!machine_->dos().map_drive('C', drive_).ok()) fail("cannot map the scratch drive");
  // Drives count from 0 for A:, so 2 is the C: mapped just above.
  machine_->dos().select_drive(2);
}

Scratch::~Scratch() {
  // The machine goes before the folder it is mapped to. Everything after it uses error codes,
  // since an exception leaving a destructor would end the process.
  machine_.reset();
  std::error_code ec;
  // Permissions an input took away must not keep the folder from going.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it);
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // The link is removed as a link and not followed; the folder it points to goes as part of root_.
  fs::remove_all(root_, ec);
}

void Scratch::run_programs(int budget) {
  platform::Machine& m = *machine_;
  m.programs().add("PKUNZIP", platform::shell::pkunzip_main);
  write("PKUNZIP.EXE", "KORVINE-PC PROGRAM PKUNZIP\r\n");
  m.dos().devices().console_read = [] { return -1; };
  m.dos().set_free_space_override('C', 4 << 20);
  m.set_command_log([budget, lines = 0](std::string_view) mutable {
    if (++lines > budget) throw BudgetSpent{};
  });
}

// rel must be a relative path such as SUB/A.TXT: joining an absolute one would replace drive_
// instead of extending it. An existing file is overwritten.
void Scratch::write(std::string_view rel, std::string_view bytes) const {
  fs::path p = drive_ / fs::path(rel);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Scratch::check(bool temporaries) const {
  // Sets make the comparison independent of the order in which the host lists a folder.
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(root_)) top.insert(e.path().filename().string());
  if (top != std::set<std::string>{"c", "outside"}) fail("a file was created beside the drive");
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(outside_)) out.insert(e.path().filename().string());
  // The content is compared as well as the name, so overwriting or appending to KEEP.TXT through
  // the link is noticed too.
  if (out != std::set<std::string>{"KEEP.TXT"} || read_file(outside_ / "KEEP.TXT") != kKeep)
    fail("the folder outside the drive was changed through the link");
  if (!temporaries) return;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(drive_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // The name of a link is still tested below, but the walk does not go through it.
    if (it->is_symlink()) it.disable_recursion_pending();
    if (is_temporary(it->path().filename().string()))
      fail("a temporary was left: " + it->path().string());
  }
}

// Cuts at the first parts - 1 NULs; later ones stay in the last text. With 3 parts, a NUL b gives
// a, b and an empty text, while a NUL b NUL c NUL d gives a, b and c NUL d.
std::vector<std::string> split_parts(std::string_view input, size_t parts) {
  std::vector<std::string> out;
  while (out.size() + 1 < parts) {
    size_t nul = input.find('\0');
    if (nul == std::string_view::npos) break;
    out.emplace_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  out.emplace_back(input);
  // Short inputs are filled up with empty texts, so callers can index every part without asking
  // for the size.
  out.resize(parts);
  return out;
}

// A line end closes a line and does not open a new one: "a\r\n\nb\n" gives a, an empty line and b.
// An empty text has no lines.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

bool contains_nocase(std::string_view text, std::string_view word) {
  // The casts matter for bytes above 0x7F, which as negative chars would be undefined input to
  // toupper.
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

// Aborting instead of throwing means that no catch block in a harness can swallow the failure, and
// libFuzzer reports the input as a crash.
void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz oracle: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
