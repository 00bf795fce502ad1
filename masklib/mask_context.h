// Everything one run of a computation program works on: the machine, the device primitives'
// state, the library's shared blocks and its numbered file units. A program run builds one
// context and passes it by reference to every routine; nothing of it survives the run.
#pragma once

#include <functional>
#include <string>

#include "devices/graphics_state.h"
#include "devices/pointer.h"
#include "masklib/editor_blocks.h"
#include "masklib/editor_work.h"
#include "masklib/print_blocks.h"
#include "masklib/screen_settings.h"
#include "masklib/shared_blocks.h"
#include "runtime/units.h"

namespace platform {
class Machine;
}
namespace platform::shell {
struct ProgramContext;
}

namespace masklib {

// The mask loader's words kept between calls.
struct MaskLoaderState {
  std::array<std::string, 25> buffer{};  // lines 1-24, 80 characters, never cleared
  std::array<int32_t, 16> header{};
  int32_t copy_flag = 0;
  int32_t list_count = 0;
  int32_t line_count = 0;
  MaskLoaderState() { buffer.fill(std::string(80, ' ')); }
};

// The selection table's geometry (filled by show_table_rows) and its rows.
struct TableState {
  int32_t line_count = 0;
  int32_t visible_rows = 0;
  int32_t thumb_row = 0;
  int32_t bar_column = 0;
  int32_t base_row = 0;
  int32_t bar_top = 0;
  int32_t bar_bottom = 0;
  int32_t text_column = 0;
  int32_t text_width = 0;
};

// The selection-table dialog's words kept between its calls (all zero at a load).
struct TableDialogState {
  int32_t offset = 0;              // lines above the first visible row
  int32_t pending_line = 0;
  int32_t pending_row_offset = 0;
  float scroll_phase = 0.0f;       // 0, +1, -1 or +2
  int32_t saved_row = 0;
  int32_t repeat_direction = 0;    // 0 none, 1 up, 2 down
  int32_t saved_class = 0;
  int32_t input_source = 0;        // system parameter 1 as last read
  bool has_bar = true;             // the window was opened with a scroll bar
};

struct MaskContext {
  explicit MaskContext(platform::Machine& machine);
  MaskContext(const MaskContext&) = delete;
  MaskContext& operator=(const MaskContext&) = delete;

  platform::Machine& machine;
  devices::GraphicsState graphics;
  devices::SoftPointer soft_pointer;

  ScreenSettings screen;
  ProgramIdentity identity;
  EnvironmentValues env;
  FileUnits units;
  PositionTexts position;
  DirectoryNumbers directory_numbers;
  DirectoryTable directories;
  ParameterTable params;
  CurrentMask mask;
  ListDefinitions lists;
  MaskLoaderState loader;
  ProgramCounters counters;
  EditorState editor;
  MaskFieldRequest request;
  ChoiceTexts choices;
  EditorWork work;
  PrintHeaderTexts print_texts;
  PrintHeaderFile print_header;

  // The program's own end hook, run first by program_end (empty unless a program sets it).
  std::function<void(MaskContext&)> end_hook;

  TableState table;
  TableDialogState table_dialog_state;
  TakeoverState takeover;

  runtime::UnitTable files;

  devices::GraphicsContext gfx() { return devices::GraphicsContext{machine, graphics}; }
};

// Runs a computation program's body in a fresh context: a run-time stop shows its message
// and ends the chain (CHAIN.BAT of two blank lines), and the end through STOP gives its exit
// code. The exit code of a run-time stop is 1.
int run_mask_program(platform::shell::ProgramContext& program,
                     const std::function<int(MaskContext&)>& body);

}  // namespace masklib
