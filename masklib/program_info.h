// The program-information window that a click on the key line's title field opens: the
// program's name, version and release, the library's version and number, the data station
// and area, and the current position and project. It waits for a key or click and puts the
// covered rows back from WINDOW9.TMP.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// Shows the window for the library number (5 characters); nothing happens while the release
// text does not begin with a letter or a digit.
void show_program_information(MaskContext& ctx, const std::string& library_number);

// mode 1 stores text (5 characters) as the release text; other modes copy it into text.
void release_text(MaskContext& ctx, std::string& text, int32_t mode);
void get_release_text(MaskContext& ctx, std::string& text);

// The family prefix and the logo mark at a text cell.
void draw_prefix_logo_cell(MaskContext& ctx, int32_t row, int32_t column);

// Station (5 characters) and area (1 or 2 characters) found in a data path such as
// D:\KORVINE\05\D1\; both stay as they are when the path holds no backslash.
void station_and_area(const std::string& path, std::string& station, std::string& area);

}  // namespace masklib
