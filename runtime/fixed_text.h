// The mask library's fixed-length texts: blank-padded to their declared length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// The text as a fixed-length text of `length` characters: cut, or padded with blanks.
std::string fixed_text(std::string_view text, size_t length);

// The position of the last non-blank character (1-based); at least 1, also for a text that is
// empty or all blanks.
int32_t len_trim(std::string_view text);

}  // namespace runtime
