/*
 * Connects DOS console output and interrupt checks to the machine, and turns pending breaks and
 * interrupts into exceptions at check points. Console output and idle() check first, so a printing
 * or waiting program can be ended.
 */
#include "platform/machine.h"

namespace platform {

Machine::Machine(MachineConfig config) : config_(std::move(config)), shell_(*this) {
  dos_.devices().console_write = [this](std::string_view bytes) { console_write(bytes); };
  dos_.devices().check_interrupt = [this] { check_interrupt(); };
  init_video();
  init_io();
  init_windows();
}

Machine::~Machine() = default;

void Machine::console_write(std::string_view bytes) {
  check_interrupt();
  for (char c : bytes) bios_.teletype(uint8_t(c), 0x07);
  if (console_sink_) console_sink_(bytes);
}

void Machine::set_break_handler(bool installed) {
  break_handler_depth_ = installed ? exec_depth_ : -1;
}

void Machine::check_break() {
  // Without a handler the break stays pending until one is installed.
  if (!break_pending_) return;
  if (break_handler_installed()) {
    break_pending_ = false;
    throw shell::BreakSignal{};
  }
}

void Machine::raise_interrupt() {
  // Cleared before the throw, so check points reached while unwinding do not raise again.
  interrupt_pending_.store(false, std::memory_order_relaxed);
  interrupted_ = true;
  dos_.discard_files_being_written();
  throw Interrupted{};
}

void Machine::idle() {
  check_interrupt();
  if (idle_handler_)
    idle_handler_();
  else
    input_ended_ = true;  // without a front end no input can ever come
}

void Machine::log_command(std::string_view line) {
  if (command_log_) command_log_(line);
}

}  // namespace platform
