#include "tools/cmdlaunch/cmdlaunch.h"

#include "platform/machine.h"
#include "runtime/cp437.h"

namespace tools::cmdlaunch {

namespace {

constexpr uint16_t kStandardError = 2;

void message(platform::Machine& machine, std::string_view text) {
  machine.dos().write(kStandardError, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

std::optional<std::string> read_command_variable(const platform::dos::Environment& env) {
  const auto value = env.get("KORVINE");
  if (!value) return std::nullopt;
  return runtime::ucase(*value);
}

bool match_launch_keyword(std::string_view value) {
  constexpr std::string_view kExit = "EXIT";
  const size_t start = value.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  const std::string_view rest = value.substr(start);
  if (rest.substr(0, kExit.size()) != kExit) return false;
  return rest.size() == kExit.size() || rest[kExit.size()] == ' ';
}

std::string build_command_tail(std::string_view value) {
  return " /C " + std::string(value);
}

int main(platform::shell::ProgramContext& context) {
  platform::Machine& machine = context.machine;
  // Shrinking the launcher's own memory block cannot fail in the virtual PC: a started
  // program gets the machine's free memory in any case.

  const auto comspec = machine.dos().environment().get("COMSPEC");
  if (!comspec) {
    message(machine, kNoComspecMessage);
    return 1;
  }
  if (comspec->size() > kMaxInterpreterPath) {
    message(machine, kComspecTooLongMessage);
    return 1;
  }

  // A Ctrl-Break while the command runs comes back here: the variable is read again and the
  // command, or the keyword, taken anew.
  machine.set_break_handler(true);
  for (;;) {
    try {
      const auto command = read_command_variable(machine.dos().environment());
      if (!command) return 0;
      if (command->size() > kMaxCommand) {
        message(machine, kCommandTooLongMessage);
        return 1;
      }
      if (match_launch_keyword(*command)) return 0;
      const auto result = machine.exec(*comspec, build_command_tail(*command));
      if (!result.ok()) message(machine, kExecFailedMessage);
      return 0;
    } catch (const platform::shell::BreakSignal&) {
      continue;
    }
  }
}

}  // namespace tools::cmdlaunch
