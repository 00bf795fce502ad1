/*
 * Carries a program's set-up calls to the Program Manager and keeps the state between them. The
 * frame has to be open before install_init accepts its handles, and install_init has to succeed
 * before the other install operations do more than answer 0. The wrapper operations check their
 * arguments, call the layer below and turn a 0 into fail, which shows the box, rolls back and
 * throws SetupStop. The group changes are settled by commit in TERMINATEFRAME or by roll_back in
 * fail.
 */
#include "platform/windows/setup_toolkit.h"

#include <cstring>

#include "platform/machine.h"
#include "platform/windows/api.h"

namespace platform::windows {

namespace {

// How an argument shows in the error text: a text as it is, a null text as NULL.
std::string arg(const char* text) {
  return text ? std::string(text) : std::string("NULL");
}

}  // namespace

uint16_t SetupToolkit::INITIALIZEFRAME(std::string_view command_line) {
  (void)command_line;  // the frame takes no options
  if (frame_open_) return 0;
  frame_open_ = true;
  return kFrameWindow;
}

void SetupToolkit::TERMINATEFRAME() {
  progman_.commit();
  // With both flags down the install operations answer 0 until a new InitSetup, which is accepted
  // again from here on.
  frame_open_ = false;
  install_ready_ = false;
}

int SetupToolkit::install_init(uint16_t instance, uint16_t window) {
  // With the frame closed HINSTFRAME and HWNDFRAME give 0, which matches neither constant.
  if (!frame_open_ || instance != kFrameInstance || window != kFrameWindow) return 0;
  install_ready_ = true;
  return 1;
}

bool SetupToolkit::title_ok(const char* title) {
  // The limit counts bytes without the NUL: 24 pass, 25 do not.
  return title && title[0] != '\0' && std::strlen(title) <= kMaxGroupTitle;
}

int SetupToolkit::install_create_group(const char* title, const char* group_file, int16_t cmo) {
  (void)cmo;
  if (!install_ready_ || !title_ok(title) || !group_file || !group_file[0]) return 0;
  return progman_.create_group(title, group_file) ? 1 : 0;
}

int SetupToolkit::install_show_group(const char* title, int16_t show_command, int16_t cmo) {
  (void)cmo;
  if (!install_ready_ || !title_ok(title)) return 0;
  return progman_.show_group(title, static_cast<uint16_t>(show_command)) ? 1 : 0;
}

int SetupToolkit::install_create_item(const char* title, const char* item, const char* command,
                                      const char* other, int16_t cmo) {
  // A null command is refused but an empty one passes; other may be null and then counts as empty.
  if (!install_ready_ || !title_ok(title) || !item || !item[0] || !command) return 0;
  return progman_.add_item(title, item, command, other ? other : "", (cmo & kCmoOverwrite) != 0)
             ? 1
             : 0;
}

void SetupToolkit::fail(std::string_view kind, std::string_view operation,
                        std::string_view arguments) {
  std::string text = wsprintf("%s: %s (%s)", {kind, operation, arguments});
  // HWNDFRAME has to be read while frame_open_ still stands; the box gets 0 as its window when no
  // frame is open.
  MessageBox(m_, HWNDFRAME(), text, "C-Setup API Error", kMbOk | kMbIconHand | kMbTaskModal);
  // Nothing of a stopped install stays half done.
  progman_.roll_back();
  frame_open_ = false;
  install_ready_ = false;
  throw SetupStop{text};
}

void SetupToolkit::InitSetup(const char* command_line) {
  std::string args = arg(command_line);
  // fail does not return, so a null command_line stops here and is not made into a string_view for
  // INITIALIZEFRAME.
  if (!command_line) fail(wsprintf("Bad Arg %u", {1u}), "InitSetup", args);
  if (frame_open_) fail("Already Initialized", "InitSetup", args);
  if (!INITIALIZEFRAME(command_line)) fail("Failed", "InitSetup", args);
  if (!install_init(HINSTFRAME(), HWNDFRAME())) fail("Failed", "InitSetup", args);
}

void SetupToolkit::ShowProgmanGroup(const char* title, int16_t show_command, int16_t cmo) {
  std::string args = wsprintf("%s, %d, %d", {arg(title), int{show_command}, int{cmo}});
  if (!title_ok(title)) fail(wsprintf("Bad Arg %u", {1u}), "ShowProgmanGroup", args);
  if (!install_show_group(title, show_command, cmo)) fail("Failed", "ShowProgmanGroup", args);
}

void SetupToolkit::CreateProgmanItem(const char* title, const char* item, const char* command,
                                     const char* other, int16_t cmo) {
  std::string args =
      wsprintf("%s, %s, %s, %s, %d", {arg(title), arg(item), arg(command), arg(other), int{cmo}});
  // The first bad argument from the left gives the number: an empty title together with a null
  // command reports 1.
  unsigned bad = !title_ok(title) ? 1 : (!item || !item[0]) ? 2 : !command ? 3 : 0;
  if (bad) fail(wsprintf("Bad Arg %u", {bad}), "CreateProgmanItem", args);
  if (!install_create_item(title, item, command, other, cmo)) {
    fail("Failed", "CreateProgmanItem", args);
  }
}

}  // namespace platform::windows
