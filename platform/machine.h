// The virtual PC: owns every device and the DOS state. Passed by reference; there are no
// globals, so any number of machines can run side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bios/bios.h"
#include "platform/bus.h"
#include "platform/dos/dos.h"
#include "platform/io/clock.h"
#include "platform/io/keyboard.h"
#include "platform/io/mouse.h"
#include "platform/io/printer.h"
#include "platform/io/speaker.h"
#include "platform/io/tablet.h"
#include "platform/io/uart.h"
#include "platform/shell/interpreter.h"
#include "platform/shell/program.h"
#include "platform/vga/adapter.h"
#include "platform/windows/services.h"

namespace platform {

// Raised at the next DOS call after request_interrupt(): the run is to end (SIGINT, SIGTERM).
// It unwinds through every exec to the front end; files being written are removed first.
struct Interrupted {};

struct MachineConfig {
  uint16_t base_memory_kb = 640;                  // what INT 12h reports
  uint32_t free_memory = 600000;                  // bytes free to a started program
  int max_exec_depth = 24;                        // nested program starts before exec refuses
  std::optional<std::string> clock;               // "YYYY-MM-DD HH:MM:SS"; host time when empty
  std::string windows_directory = "C:\\WINDOWS";  // what GetWindowsDirectory reports
};

class Machine {
 public:
  explicit Machine(MachineConfig config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  dos::Dos& dos() { return dos_; }
  shell::ProgramRegistry& programs() { return programs_; }
  shell::Interpreter& shell() { return shell_; }

  // DOS load and execute (INT 21h 4B00h): resolves the program file, runs the registered
  // program of a "KORVINE-PC PROGRAM" stub or the lines of a "KORVINE-PC BATCH" stub; the path
  // named by COMSPEC (default C:\COMMAND.COM) runs our interpreter even without a file.
  // Gives the program's exit code, or a DOS error (2 not found, 11 not executable,
  // 8 when the exec depth limit is reached).
  dos::Result<int> exec(std::string_view program_path, std::string_view tail);
  int exec_depth() const { return exec_depth_; }
  // The first name a "KORVINE-PC PROGRAM" stub gave that no program is registered under ("" for
  // none): a fault of the set-up, which the launcher reports with the registered names.
  const std::string& unknown_program() const { return unknown_program_; }

  // Console output of the DOS (handle 1 / CON): CP437 bytes.
  void console_write(std::string_view bytes);
  // Where console output goes besides the screen (headless: standard output as UTF-8).
  void set_console_sink(std::function<void(std::string_view cp437)> sink) {
    console_sink_ = std::move(sink);
  }

  // Ctrl-Break: a program installs a handler (INT 23h); a break that arrives while a handler
  // is installed raises shell::BreakSignal at the next DOS check point.
  void set_break_handler(bool installed);
  bool break_handler_installed() const { return break_handler_depth_ >= 0; }
  void request_break() { break_pending_ = true; }
  // DOS check point: raises shell::BreakSignal when a break is pending and handled.
  void check_break();

  // An interrupt of the whole run: request_interrupt() only sets a flag (safe in a signal
  // handler); check_interrupt() raises Interrupted once for it. DOS calls, console output,
  // exec and idle() check it, except while a dos::Dos::InterruptHold lives.
  void request_interrupt() { interrupt_pending_.store(true, std::memory_order_relaxed); }
  void check_interrupt() {
    if (interrupt_pending_.load(std::memory_order_relaxed) && !dos_.interrupts_held())
      raise_interrupt();
  }
  bool interrupt_requested() const { return interrupt_pending_.load(std::memory_order_relaxed); }
  bool interrupted() const { return interrupted_; }

  // Called whenever a program waits for input or time: lets the front end work
  // (headless: deliver the next script step, advance virtual time; window: present, sleep).
  void idle();
  void set_idle_handler(std::function<void()> handler) { idle_handler_ = std::move(handler); }

  // The command log (--log): one line per command line the interpreter runs.
  void log_command(std::string_view line);
  void set_command_log(std::function<void(std::string_view)> log) { command_log_ = std::move(log); }

  // The hardware buses: port I/O (IN/OUT) and real-mode memory.
  PortBus& ports() { return ports_; }
  MemoryBus& memory() { return memory_; }

  // --- video (vga, bios) ---
  // The display adapter (register level) and the BIOS services and data area.
  vga::Adapter& vga() { return vga_; }
  bios::Bios& bios() { return bios_; }

  // --- io devices ---
  io::Clock& clock() { return clock_; }
  io::Keyboard& keyboard() { return keyboard_; }
  io::Mouse& mouse() { return mouse_; }
  io::Uart& com1() { return com1_; }
  io::Tablet& tablet() { return tablet_; }
  io::Printer& printer() { return printer_; }
  io::Speaker& speaker() { return speaker_; }
  // The front end says no key will ever come again (a headless run whose input is used up).
  // Waiting keyboard reads then stop waiting: CON reads give end of input. idle() sets it
  // itself when no front end is installed.
  void set_input_ended(bool ended) { input_ended_ = ended; }
  bool input_ended() const { return input_ended_; }

  // --- windows services ---
  windows::Services& windows() { return windows_; }

 private:
  // Each area wires its devices into the machine; defined beside the area's code.
  void init_video();
  void init_io();
  void init_windows();

  MachineConfig config_;
  PortBus ports_;
  MemoryBus memory_;
  dos::Dos dos_;
  shell::ProgramRegistry programs_;
  shell::Interpreter shell_;
  int exec_depth_ = 0;
  std::string unknown_program_;
  int break_handler_depth_ = -1;  // exec depth of the program whose break handler is installed
  bool break_pending_ = false;
  std::atomic<bool> interrupt_pending_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
  bool interrupted_ = false;
  [[noreturn]] void raise_interrupt();
  std::function<void(std::string_view)> console_sink_;
  std::function<void()> idle_handler_;
  std::function<void(std::string_view)> command_log_;
  // io devices
  io::Clock clock_;
  io::Keyboard keyboard_;
  io::Mouse mouse_;
  io::Tablet tablet_;
  io::Uart com1_;
  io::Printer printer_;
  io::Speaker speaker_;
  bool input_ended_ = false;
  // windows services
  windows::Services windows_;
  // video
  vga::Adapter vga_;
  bios::Bios bios_{*this};
};

}  // namespace platform
