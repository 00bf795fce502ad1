// Masks: numbered sections of a ".MSK" text file, read block by block. A mask is a "#" line,
// the number line, then blocks of a kind line, a header line of up to 15 numbers, the
// block's text lines and a separator line ("#" ends the mask). Block kinds: 1 text lines,
// 2 a framed window with text, 3 an external program started through the parameter file,
// 4 cell boxes, 5 a list definition for the calling program, 6 the table window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// Loads mask `number` of the file named by the 12-character field name ("TAMBEL  .MSK": the
// blanks in front of the extension are not part of the file name) and draws its blocks. A
// mask that is not there, a damaged file and a file that does not open are shown in a
// message window; the call then returns.
void load_mask(MaskContext& ctx, std::string_view name, int32_t number);
// Header value n (1-15) of the mask block kept last, 0 for other n.
int32_t get_mask_value(const MaskContext& ctx, int32_t n);
// Text line n (1-24) of that block, 80 blanks for other n.
std::string get_mask_line(const MaskContext& ctx, int32_t n);

// The file name a 12-character mask name stands for.
std::string mask_file_name(std::string_view name);

// The messages the loader shows (56 characters each).
std::string mask_not_found_text(std::string_view name, int32_t number);
std::string mask_read_error_text(std::string_view name, int32_t number, int32_t line_count,
                                 int32_t status);
std::string mask_open_error_text(std::string_view name, int32_t status);

}  // namespace masklib
