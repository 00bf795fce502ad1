// Test helpers: a temporary host folder per test and a machine with drives mapped onto it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh host folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Creates a subfolder (with parents) and returns its path.
  std::filesystem::path mkdir(std::string_view rel) const;
  // Writes a host file (parents created) with the given bytes.
  void write(std::string_view rel, std::string_view bytes) const;
  std::string read(std::string_view rel) const;
  bool exists(std::string_view rel) const;

 private:
  std::filesystem::path path_;
};

// Every entry below root as its relative path, a blank and (for a file) its bytes, sorted: two
// calls compare a tree byte for byte.
std::vector<std::string> files_with_bytes(const std::filesystem::path& root);

}  // namespace testsupport
