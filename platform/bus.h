// The port bus and the memory bus of the virtual PC: devices claim port ranges and memory
// windows; the device primitives reach the hardware only through these.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class PortBus {
 public:
  using In = std::function<uint8_t(uint16_t port)>;
  using Out = std::function<void(uint16_t port, uint8_t value)>;
  // Claims ports first..last; later claims take precedence over earlier ones.
  void map(uint16_t first, uint16_t last, In in, Out out) {
    ranges_.push_back({first, last, std::move(in), std::move(out)});
  }
  uint8_t in(uint16_t port) const {
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
      if (port >= it->first && port <= it->last) return it->in ? it->in(port) : 0xFF;
    return 0xFF;  // nothing answers: the bus floats high
  }
  void out(uint16_t port, uint8_t value) const {
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
      if (port >= it->first && port <= it->last) {
        if (it->out) it->out(port, value);
        return;
      }
  }

 private:
  struct Range {
    uint16_t first, last;
    In in;
    Out out;
  };
  std::vector<Range> ranges_;
};

// Real-mode memory: linear addresses (segment * 16 + offset) below 1 MB. Devices claim windows
// (video memory at A0000h and B8000h, the BIOS data area at 400h); the rest is plain RAM.
class MemoryBus {
 public:
  using Read = std::function<uint8_t(uint32_t linear)>;
  using Write = std::function<void(uint32_t linear, uint8_t value)>;
  MemoryBus() : ram_(0x100000, 0) {}
  void map(uint32_t first, uint32_t last, Read read, Write write) {
    ranges_.push_back({first, last, std::move(read), std::move(write)});
  }
  uint8_t read(uint32_t linear) const {
    linear &= 0xFFFFF;
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
      if (linear >= it->first && linear <= it->last) return it->read(linear);
    return ram_[linear];
  }
  void write(uint32_t linear, uint8_t value) {
    linear &= 0xFFFFF;
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
      if (linear >= it->first && linear <= it->last) return it->write(linear, value);
    ram_[linear] = value;
  }
  uint8_t peek(uint16_t segment, uint16_t offset) const {
    return read((uint32_t(segment) << 4) + offset);
  }
  void poke(uint16_t segment, uint16_t offset, uint8_t value) {
    write((uint32_t(segment) << 4) + offset, value);
  }
  uint16_t peek16(uint16_t segment, uint16_t offset) const {
    return uint16_t(peek(segment, offset) | (peek(segment, uint16_t(offset + 1)) << 8));
  }

 private:
  struct Range {
    uint32_t first, last;
    Read read;
    Write write;
  };
  std::vector<uint8_t> ram_;
  std::vector<Range> ranges_;
};

}  // namespace platform
