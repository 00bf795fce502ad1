// The Windows session of the virtual PC: the settings and the state that the few Windows
// services keep between calls (the Windows directory, the open LZ files, how a message box is
// presented).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::windows {

// Shows a message box and answers the button pressed. A window front end installs one that
// draws the box on the screen; with or without one the box is reported on standard error and
// in the command log.
using MessageBoxPresenter =
    std::function<int(std::string_view caption, std::string_view text, uint16_t style)>;

class Services {
 public:
  // The Windows directory, a DOS path without a trailing backslash ("C:\WINDOWS").
  const std::string& windows_directory() const { return windows_directory_; }
  void set_windows_directory(std::string_view dir) { windows_directory_ = std::string(dir); }

  void set_message_box_presenter(MessageBoxPresenter presenter) {
    presenter_ = std::move(presenter);
  }
  const MessageBoxPresenter& message_box_presenter() const { return presenter_; }

  // Open LZ files: an LZ handle names a DOS handle of the DOS layer.
  int lz_add(uint16_t dos_handle);
  const uint16_t* lz_find(int handle) const;
  void lz_remove(int handle);

 private:
  std::string windows_directory_ = "C:\\WINDOWS";
  MessageBoxPresenter presenter_;
  std::map<int, uint16_t> lz_files_;
  int lz_next_ = 1;
};

}  // namespace platform::windows
