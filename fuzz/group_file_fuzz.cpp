// Group and icon files (the input cut at NULs into a group file, an icon file and
// PROGMAN.INI). A group that decodes encodes to bytes that decode to the same group; an icon
// image kept in an item survives the same round trip; the Program Manager taking over the
// files, adding items and rolling back leaves every file as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/scratch.h"
#include "platform/windows/group_file.h"
#include "platform/windows/progman.h"

namespace {

namespace fs = std::filesystem;
namespace w = platform::windows;

void round_trip(const w::Group& group) {
  const auto bytes = w::encode_group(group);
  if (!bytes) return;  // too big for one file
  const auto again = w::decode_group(*bytes);
  if (!again || !(*again == group)) fuzz::fail("a group does not survive encoding and decoding");
}

std::map<std::string, std::string> host_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_symlink()) continue;
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().string()] = {std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::split_parts(fuzz::as_text(data, size), 3);
  if (const auto group = w::decode_group(parts[0])) round_trip(*group);
  if (const auto icon = w::icon_from_ico(parts[1])) {
    w::Group group;
    group.name = "Icon";
    group.items.push_back({0, 0, 0, "Item", "C:\\A.EXE", "C:\\FUZZ.ICO", *icon});
    round_trip(group);
  }

  fuzz::Scratch scratch;
  scratch.write("WINDOWS/FUZZ.GRP", parts[0]);
  scratch.write("FUZZ.ICO", parts[1]);
  scratch.write("WINDOWS/PROGMAN.INI", parts[2]);
  const auto before = host_files(scratch.drive());
  {
    w::ProgramManager pm(scratch.machine());
    pm.create_group("Fuzz", "C:\\WINDOWS\\FUZZ.GRP");
    pm.add_item("Fuzz", "Item", "C:\\A.EXE", "C:\\FUZZ.ICO", false);
    pm.add_item("Fuzz", "Item", "C:\\B.EXE", "C:\\FUZZ.ICO", true);
    pm.show_group("Fuzz", 2);
    pm.roll_back();
  }
  if (host_files(scratch.drive()) != before) fuzz::fail("rolling back did not restore the files");
  scratch.check();
  return 0;
}
