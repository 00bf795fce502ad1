// The Setup Toolkit a Windows program links: its frame library (INITIALIZEFRAME, HWNDFRAME,
// HINSTFRAME, TERMINATEFRAME), its install library on the Program Manager of the virtual PC,
// and the C wrapper operations (InitSetup, ShowProgmanGroup, CreateProgmanItem) that report a
// failure in the "C-Setup API Error" box and then stop the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows/progman.h"

namespace platform {
class Machine;
}

namespace platform::windows {

// Thrown by a wrapper operation after its error box: the program stops. What the install
// session had changed is put back before the throw.
struct SetupStop {
  std::string message;  // the box's text
};

class SetupToolkit {
 public:
  // Install option of CreateProgmanItem: an item of the same title is replaced.
  static constexpr int16_t kCmoOverwrite = 1024;
  static constexpr size_t kMaxGroupTitle = 24;

  explicit SetupToolkit(Machine& m) : m_(m), progman_(m) {}

  // --- frame library ---
  // Opens the frame (the toolkit's hidden main window); answers its window handle, 0 when a
  // frame is open already.
  uint16_t INITIALIZEFRAME(std::string_view command_line);
  uint16_t HWNDFRAME() const { return frame_open_ ? kFrameWindow : 0; }
  uint16_t HINSTFRAME() const { return frame_open_ ? kFrameInstance : 0; }
  // Closes the frame; the changes of the install session are kept.
  void TERMINATEFRAME();

  // --- install library (1 success, 0 failure) ---
  // Ordinal 67: readies the install for the frame of these handles.
  int install_init(uint16_t instance, uint16_t window);
  // Ordinal 17: makes the Program Manager group exist (title at most 24 characters).
  int install_create_group(const char* title, const char* group_file, int16_t cmo);
  int install_show_group(const char* title, int16_t show_command, int16_t cmo);
  int install_create_item(const char* title, const char* item, const char* command,
                          const char* other, int16_t cmo);

  // --- C wrapper operations ---
  void InitSetup(const char* command_line);
  void ShowProgmanGroup(const char* title, int16_t show_command, int16_t cmo);
  void CreateProgmanItem(const char* title, const char* item, const char* command,
                         const char* other, int16_t cmo);

 private:
  static constexpr uint16_t kFrameWindow = 0x0100;
  static constexpr uint16_t kFrameInstance = 0x0200;

  [[noreturn]] void fail(std::string_view kind, std::string_view operation,
                         std::string_view arguments);
  static bool title_ok(const char* title);

  Machine& m_;
  ProgramManager progman_;
  bool frame_open_ = false;
  bool install_ready_ = false;
};

}  // namespace platform::windows
