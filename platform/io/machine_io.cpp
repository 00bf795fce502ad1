#include "platform/io/dos_io.h"
#include "platform/machine.h"

namespace platform {

// Wires this area's devices into the machine.
void Machine::init_io() {
  clock_.start(config_.clock, false);
  com1_.attach_to(ports_, io::Uart::kCom1);
  // The tablet joins the line once a protocol is configured (tablet().set_mode).
  com1_.attach(&tablet_);

  auto& hooks = dos_.devices();
  hooks.console_read = [this] { return io::dos_console_read(*this); };
  hooks.printer_write = [this](std::string_view bytes) { printer_.write(bytes); };
  hooks.now = [this] {
    const io::DateTime t = clock_.now();
    dos::FileStamp s;
    s.date = uint16_t((t.year - 1980) << 9 | t.month << 5 | t.day);
    s.time = uint16_t(t.hour << 11 | t.minute << 5 | t.second / 2);
    return s;
  };
}

}  // namespace platform
