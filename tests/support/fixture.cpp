/*
 * Gives tests a scratch folder on the host and a way to compare whole trees. The constructor fixes
 * the folder's path, the other methods resolve relative names against it, and the destructor
 * clears the tree. Failing to create the folder, or to write or open a file, throws, so a test
 * stops at the cause.
 */
#include "tests/support/fixture.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("korvine-test-" + std::to_string(rd()));
    std::error_code ec;
    // The result is false both for a name already taken and for an error, so either leads to
    // another random number.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only entries removable before deleting the tree.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Setting permissions follows a symlink, so links are skipped to leave their targets alone. A
    // folder gains its rights before the increment descends into it.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

fs::path TempDir::mkdir(std::string_view rel) const {
  fs::path p = path_ / fs::path(std::string(rel));
  fs::create_directories(p);
  return p;
}

void TempDir::write(std::string_view rel, std::string_view bytes) const {
  fs::path p = path_ / fs::path(std::string(rel));
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string TempDir::read(std::string_view rel) const {
  fs::path p = path_ / fs::path(std::string(rel));
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::exists(std::string_view rel) const {
  return fs::exists(path_ / fs::path(std::string(rel)));
}

std::vector<std::string> files_with_bytes(const fs::path& root) {
  std::vector<std::string> all;
  for (const auto& f : fs::recursive_directory_iterator(root)) {
    std::string bytes;
    if (f.is_regular_file()) {
      std::ifstream in(f.path(), std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      bytes = ss.str();
    }
    // A folder gives its name and a trailing blank, so empty folders count too.
    all.push_back(fs::relative(f.path(), root).generic_string() + " " + bytes);
  }
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace testsupport
