// Message boxes: reported on standard error and in the command log, and shown by the front
// end's presenter when one is installed.
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/windows/api.h"

namespace platform::windows {

int MessageBox(Machine& m, uint16_t owner_window, std::string_view text, std::string_view caption,
               uint16_t style) {
  (void)owner_window;
  std::string line = "[" + std::string(caption) + "] " + std::string(text);
  m.log_command(line);
  std::string host = cp437::to_utf8(line, cp437::Controls::Keep) + "\n";
  std::fwrite(host.data(), 1, host.size(), stderr);
  if (const MessageBoxPresenter& presenter = m.windows().message_box_presenter())
    return presenter(caption, text, style);
  return kIdOk;
}

}  // namespace platform::windows
