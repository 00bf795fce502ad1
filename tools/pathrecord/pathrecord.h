// PALVENT: copies the project directory from NAMPR.TXT into record 6 of the random file
// RECHNEN and writes the fixed path "\KORVINE\P2\" into record 10.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shell/program.h"

namespace tools::pathrecord {

inline constexpr int kRecordLength = 52;
inline constexpr int kTextLength = 50;

// One record of RECHNEN: the text's length as a signed 16-bit little-endian number (the full
// length, also above 50; kept to 32767), then the text blank-padded or cut to 50 characters.
std::string path_record(std::string_view text);

int main(platform::shell::ProgramContext& context);

}  // namespace tools::pathrecord
