/*
 * Finds a numbered mask in a text file and carries out its blocks while reading, so the blocks
 * ahead of a read error are already drawn when the message appears. load_mask drives the work:
 * MaskReader supplies lines and remembers why reading stopped, the block's text goes into
 * ctx.loader.buffer, and act_on_block draws it, stores it as a list definition or starts a
 * program. A copy of header and text goes to ctx.mask, where get_mask_value and get_mask_line find
 * it later.
 */
#include "masklib/mask_files.h"

#include <algorithm>

#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/parameters.h"
#include "masklib/table_window.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

constexpr int32_t kMaskUnit = 31;
// The parameter file of a kind-3 block is read and written on a unit of its own (the mask
// file is open on 31 meanwhile).
constexpr int32_t kParamUnit = 32;
constexpr int32_t kLineLength = 80;

// Why reading a mask stopped.
enum class Stop { None, NotFound, ReadError };

// Line source for load_mask on unit 31. After a false return, stop selects the message to show and
// status carries the error number for it.
struct MaskReader {
  MaskContext& ctx;
  int32_t status = 0;
  Stop stop = Stop::None;

  // The next line as 80 characters; false at the end of the file or after a read error.
  bool next(std::string& line) {
    std::string text;
    const int32_t io = ctx.files.read_line(kMaskUnit, text);
    if (io == runtime::kUnitEndOfFile) {
      // The end of the file counts as NotFound even inside a mask that was found, so a mask cut
      // short ends with the not-found message.
      stop = Stop::NotFound;
      return false;
    }
    if (io != 0) {
      stop = Stop::ReadError;
      status = io;
      return false;
    }
    // Padding lets callers look at line[0] and line[5] even when the file line is empty.
    line = padded(text, kLineLength);
    return true;
  }
  // A number in columns 1-5 of line; false (a read error) when it is no integer.
  bool number(const std::string& line, int32_t& value) {
    try {
      runtime::read_formatted("(I5)", line, {&value});
      return true;
    } catch (const runtime::FormatError& e) {
      stop = Stop::ReadError;
      status = e.number();
      return false;
    }
  }
};

void place(std::string& text, int32_t first, std::string_view part) {
  copy_substring(text, first, first + int32_t(part.size()) - 1, part, 1, int32_t(part.size()));
}

void show_mask_error(MaskContext& ctx, const std::string& message) {
  swap_screen_page(ctx, 0);
  draw_window_frame(ctx, 15, 13, 1, 56, 0);
  write_text_at(ctx, 17, 18, 13, 15, 56, padded(message, 80), 1);
  draw_window_frame(ctx, 15, 13, 1, 56, 1);
  wait_input_event(ctx);
  swap_screen_page(ctx, 1);
}

// Draws or keeps what one block describes.
void act_on_block(MaskContext& ctx, int32_t kind, const std::array<int32_t, 16>& h) {
  MaskLoaderState& st = ctx.loader;
  switch (kind) {
    case 1:
      for (int32_t i = 1; i <= h[3]; ++i)
        draw_text_line(ctx, h[2], h[1] + i - 1, h[4], st.buffer[size_t(i)]);
      break;
    case 2: {
      draw_window_frame(ctx, h[1], h[2], h[3], h[4], 0);
      // A zero field selects the defaults 17 and 18.
      const int32_t fg = h[5] == 0 ? 17 : h[5], bg = h[6] == 0 ? 18 : h[6];
      for (int32_t i = 1; i <= h[3]; ++i)
        write_text_at(ctx, fg, bg, h[2], h[1] + i - 1, h[4], st.buffer[size_t(i)], 1);
      draw_window_frame(ctx, h[1], h[2], h[3], h[4], 1);
      break;
    }
    case 3:
      // run_with_param_file subtracts these differences from parameters 10 and 11. With parameter
      // 10 at 24 and h[8] at 20, it gets 24 - 20 = 4 and stores 24 - 4 = 20 as parameter 7.
      run_with_param_file(ctx, kParamUnit, st.buffer[1].substr(0, 12), 12, h[5], float(h[7]),
                          float(80 - h[9]), float(24 - h[8]), float(h[6]));
      break;
    case 4:
      for (int32_t i = std::max(h[1] + 1, 1); i <= h[3]; ++i) {
        int32_t v[11] = {};
        for (int32_t k = 1; k <= 10; ++k) parse_number_field(v[k], k, kLineLength, st.buffer[size_t(i)]);
        draw_cell_box(ctx, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
      }
      break;
    case 5: {
      if (st.list_count >= ListDefinitions::kLists)
        throw RunStop("*F*MASKE: MEHR ALS " + std::to_string(ListDefinitions::kLists) +
                      " LISTEN");
      const size_t n = size_t(++st.list_count);
      ListDefinitions& l = ctx.lists;
      // Slot 5 is given its own old value, so that entry of the list survives the copy loop
      // unchanged.
      const int32_t order[8] = {h[5], h[2], h[1], h[3], h[4], l.value[5][n], h[6], h[7]};
      for (size_t t = 0; t < 8; ++t) l.value[t][n] = order[t];
      for (int32_t i = 1; i <= h[3]; ++i) l.text[size_t(i)][n] = st.buffer[size_t(i)];
      break;
    }
    case 6:
      show_table_rows(ctx, 0);
      break;
    default:
      break;
  }
}

}  // namespace

std::string mask_file_name(std::string_view name) {
  const std::string field = padded(name, 12);
  std::string out;
  for (char c : field)
    if (c != ' ') out += c;
  return out;
}

std::string mask_not_found_text(std::string_view name, int32_t number) {
  std::string t = "    Maskennummer.... in ............ nicht gefunden!    ";
  place(t, 25, padded(name, 12));
  place(t, 17, runtime::write_integer(number, 4));
  return t;
}

std::string mask_read_error_text(std::string_view name, int32_t number, int32_t line_count,
                                 int32_t status) {
  std::string t = " Lesefehler in ............ Nr.:..../... - ERROR= ..... ";
  place(t, 16, padded(name, 12));
  place(t, 33, runtime::write_integer(number, 4));
  place(t, 38, runtime::write_integer(line_count, 3));
  place(t, 51, runtime::write_integer(status, 5));
  return t;
}

std::string mask_open_error_text(std::string_view name, int32_t status) {
  // The literal is split because f is a hexadecimal digit and would otherwise be taken into the
  // \x99 escape.
  std::string t = "  Fehler beim \x99" "ffnen von ............   - ERROR= .....  ";
  place(t, 26, padded(name, 12));
  place(t, 50, runtime::write_integer(status, 5));
  return t;
}

void load_mask(MaskContext& ctx, std::string_view name, int32_t wanted) {
  hide_pointer(ctx);
  MaskLoaderState& st = ctx.loader;
  st.copy_flag = 1;
  st.list_count = 0;
  st.line_count = 0;
  const std::string file = mask_file_name(name);
  int32_t status = 0;
  open_file_checked(ctx, kMaskUnit, status, int32_t(file.size()), file, kOpenOld,
                    kFormFormatted, 0, 0, 0);
  if (status != 0) {
    show_mask_error(ctx, mask_open_error_text(name, status));
    ctx.files.close(kMaskUnit);
    return;
  }
  MaskReader r{ctx};
  std::string line;
  bool found = false;
  try {
    // Search: a "#" line, then the number line.
    while (!found && r.next(line)) {
      if (line[0] != '#') continue;
      int32_t number = 0;
      // A number line that is no integer ends the whole search with a read error; a different
      // number just sends the loop on to the next # line.
      if (!r.next(line) || !r.number(line, number)) break;
      found = number == wanted;
    }
    bool ended = false;
    while (found && !ended) {
      int32_t kind = 0;
      if (!r.next(line) || !r.number(line, kind)) break;
      // Column 6 must be saved here, because the header line overwrites line next.
      const char flag = line[5];
      ++st.line_count;
      if (!r.next(line)) break;
      ++st.line_count;
      std::array<int32_t, 16> h{};
      // The header's fields are read with their own width (1 to 9 characters).
      for (int32_t n = 1; n <= 15; ++n) parse_number_field(h[size_t(n)], n, kLineLength, line);
      // Bounds the loops below to the size of buffer; a zero or negative count gives a block
      // without text lines.
      h[3] = std::min(h[3], CurrentMask::kLines);
      bool complete = true;
      for (int32_t i = 1; i <= h[3]; ++i) {
        if (!r.next(line)) {
          complete = false;
          break;
        }
        st.buffer[size_t(i)] = line;
        ++st.line_count;
      }
      if (!complete) break;
      st.header = h;
      // Blocks overwrite the kept copy until one has * in column 6; that block is still copied and
      // later ones are not. With the flags blank, *, blank the second block stays.
      if (st.copy_flag == 1) {
        for (int32_t n = 1; n <= 15; ++n) ctx.mask.value[size_t(n)] = h[size_t(n)];
        for (int32_t i = 1; i <= CurrentMask::kLines; ++i) ctx.mask.line[size_t(i)] = st.buffer[size_t(i)];
        if (flag == '*') st.copy_flag = 0;
      }
      act_on_block(ctx, kind, h);
      if (!r.next(line)) break;
      ++st.line_count;
      ended = line[0] == '#';
    }
    // A break from the loops above leaves a stop reason behind and falls through to the messages.
    if (found && r.stop == Stop::None) {
      ctx.files.close(kMaskUnit);
      return;
    }
  } catch (const runtime::FormatError& e) {
    r.stop = Stop::ReadError;
    r.status = e.number();
  }
  ctx.files.close(kMaskUnit);
  if (r.stop == Stop::ReadError)
    show_mask_error(ctx, mask_read_error_text(name, wanted, st.line_count, r.status));
  else
    show_mask_error(ctx, mask_not_found_text(name, wanted));
}

int32_t get_mask_value(const MaskContext& ctx, int32_t n) {
  return n >= 1 && n <= CurrentMask::kValues ? ctx.mask.value[size_t(n)] : 0;
}

std::string get_mask_line(const MaskContext& ctx, int32_t n) {
  return n >= 1 && n <= CurrentMask::kLines ? ctx.mask.line[size_t(n)] : std::string(80, ' ');
}

}  // namespace masklib
