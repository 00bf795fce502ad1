// The Program Manager of the virtual PC: groups are group files listed in PROGMAN.INI of the
// Windows directory ([Groups], GroupN=path). Every change is written at once; the files a
// session of changes touched can be put back as they were before it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/group_file.h"

namespace platform {
class Machine;
}

namespace platform::windows {

class ProgramManager {
 public:
  explicit ProgramManager(Machine& m) : m_(m) {}

  // Makes the group `title` exist: a listed group of that name is used as it is; else a sound
  // group file at `path` is taken over, or a new empty group is written there. The path is
  // listed in PROGMAN.INI unless it is already. False when a file cannot be written (then
  // nothing of the call stays).
  bool create_group(std::string_view title, std::string_view path);

  // Sets the show command of the listed group `title`. False when there is no such group.
  bool show_group(std::string_view title, uint16_t show_command);

  // Adds an item to the listed group `title` with the image of the icon file `icon_path`
  // (a blank image when that file is missing or no icon). With `replace` an item of the same
  // title is replaced instead. False when there is no such group or the group file cannot
  // hold or write the item.
  bool add_item(std::string_view title, std::string_view item_title, std::string_view command,
                std::string_view icon_path, bool replace);

  // The path of the listed group `title`, if there is one.
  std::optional<std::string> group_path(std::string_view title);

  // Puts back every file changed since the last commit (files created are deleted).
  void roll_back();
  // Keeps the changes made so far.
  void commit() { journal_.clear(); }

  std::string progman_ini_path() const;

 private:
  // Writes a file, remembering its former content for roll_back; false when it fails (the
  // former content is then written back).
  bool write(const std::string& path, const std::string& bytes);
  std::optional<Group> load(const std::string& path);

  Machine& m_;
  // Per path written: its content before the first write of the session (nullopt: no file).
  std::map<std::string, std::optional<std::string>> journal_;
  std::map<std::string, std::string> journal_paths_;  // upper-case key -> path as written
};

}  // namespace platform::windows
