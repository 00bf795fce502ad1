// What the screen of a machine shows, for people and for key scripts: its text (the text
// buffer in mode 03h, read back from the pixels in mode 10h) and PNG plus text snapshots.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Machine;
}

namespace platform::host {

class TextReader;

// The reader over the BIOS fonts (built once; it holds only constant glyph tables).
const TextReader& bios_text_reader();

// 25 lines of 80 CP437 characters.
std::vector<std::string> screen_text(Machine& machine);
bool screen_contains(const std::vector<std::string>& lines, std::string_view cp437);
// The lines as UTF-8 text, trailing blanks removed, each ended by a line feed.
std::string screen_text_utf8(const std::vector<std::string>& lines);

// Writes dir/name.png (the 640 x 350 picture) and dir/name.txt (the screen text, UTF-8).
// False with a message in error when a file cannot be written.
bool write_snapshot(Machine& machine, const std::filesystem::path& dir, std::string_view name,
                    std::string& error);

}  // namespace platform::host
