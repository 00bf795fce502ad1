// Everything one run of a menu program works on: the machine, the device primitives' state,
// the shared data area, the static words of frame_service and the field engine, the project
// shell's hooks, the text console and the numbered files. A program run builds one context
// and passes it by reference to every routine; nothing of it survives the run.
#pragma once

#include <string>

#include "devices/graphics_state.h"
#include "devices/pointer.h"
#include "runtime/files.h"
#include "runtime/text_console.h"
#include "screenui/drive_services.h"
#include "screenui/field_engine_state.h"
#include "screenui/key_line.h"
#include "screenui/shared_common.h"
#include "screenui/shell_hooks.h"

namespace platform {
class Machine;
}

namespace screenui {

// A module's own words of the screen header: the remembered name text ("1" and the program
// name after the first look-up).
struct HeaderModule {
  std::string remembered_name;
};

// The scroll bar's own word: the slider top of the bar drawn last (0 = none yet).
struct ScrollBarModule {
  int16_t remembered_top = 0;
};

// Draws the text console's cells with the 8x14 ROM font through the device primitives.
class ScreenCellWriter : public runtime::CellWriter {
 public:
  ScreenCellWriter(platform::Machine& machine, devices::GraphicsState& state)
      : machine_(machine), state_(state) {}
  void draw_cells(int row, int column, std::string_view text, uint8_t foreground,
                  uint8_t background) override;
  void scroll_up(uint8_t background) override;

 private:
  platform::Machine& machine_;
  devices::GraphicsState& state_;
};

struct ProgramContext {
  explicit ProgramContext(platform::Machine& machine);
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  platform::Machine& machine;
  devices::GraphicsState graphics;
  // The software pointer's own words (colours, shape, the place of its saved bytes).
  devices::SoftPointer soft_pointer;
  SharedCommon common;
  FrameServiceStatics frame;
  FieldEngineStatics field_engine;
  // The header words of the library's own module (a program module may keep its own).
  HeaderModule header;
  ScrollBarModule scroll_bar;
  // The search state of the drive and file services, and the key-line routines' words.
  DriveServiceState drive_services;
  KeyLineStatics key_line;

  // Never null: the hooks of "no shell" until a shell installs its own.
  ShellHooks* shell = &no_shell;
  void install_shell(ShellHooks* hooks) { shell = hooks ? hooks : &no_shell; }

  ScreenCellWriter cell_writer;
  runtime::TextConsole console;
  runtime::FileTable files;

  // The calling form of the device primitives.
  devices::GraphicsContext gfx() { return devices::GraphicsContext{machine, graphics}; }

 private:
  ShellHooks no_shell;
};

}  // namespace screenui
