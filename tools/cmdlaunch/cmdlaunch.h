// CMDLAUNCH: runs the command held in the environment variable KORVINE through the command
// interpreter named by COMSPEC; the value EXIT ends the launcher instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/program.h"

namespace platform::dos {
class Environment;
}

namespace tools::cmdlaunch {

inline constexpr size_t kMaxInterpreterPath = 81;
inline constexpr size_t kMaxCommand = 79;

inline constexpr std::string_view kNoComspecMessage = "\r\nKeine COMSPEC Variable gefunden.\r\n";
inline constexpr std::string_view kExecFailedMessage = "\r\nEXEC oder COMMAND.COM versagt\r\n";
inline constexpr std::string_view kComspecTooLongMessage = "\r\nCOMSPEC Variable zu lang.\r\n";
inline constexpr std::string_view kCommandTooLongMessage = "\r\nKORVINE Variable zu lang.\r\n";

// The KORVINE value with a-z upper-cased; nothing when the environment has no KORVINE entry.
std::optional<std::string> read_command_variable(const platform::dos::Environment& env);
// True when the value is a keyword of the launcher: "EXIT" after leading blanks, followed by
// the end of the value or a blank.
bool match_launch_keyword(std::string_view value);
// The command tail of the interpreter start: " /C " and the value.
std::string build_command_tail(std::string_view value);

int main(platform::shell::ProgramContext& context);

}  // namespace tools::cmdlaunch
