// The port bus and the memory bus of the virtual PC: devices claim port ranges and memory
// windows; the device primitives reach the hardware only through these.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class PortBus {
 public:
  using In = std::function<uint8_t(uint16_t port)>;
  using Out = std::function<void(uint16_t port, uint8_t value)>;
  // The call form the bus dispatches through: a plain function and the device it serves.
  using InFn = uint8_t (*)(void* device, uint16_t port);
  using OutFn = void (*)(void* device, uint16_t port, uint8_t value);

  PortBus() { pages_.fill(&floating_page()); }
  PortBus(const PortBus&) = delete;
  PortBus& operator=(const PortBus&) = delete;

  // Claims ports first..last; later claims take precedence over earlier ones. A claim without
  // an in (out) handler reads FFh (ignores writes) on its ports.
  void map(uint16_t first, uint16_t last, In in, Out out) {
    auto& held = functions_.emplace_back(std::make_unique<Functions>());
    held->in = std::move(in);
    held->out = std::move(out);
    claim(first, last,
          {held.get(), held->in ? &call_in : &floating_in, held->out ? &call_out : &ignore_out});
  }
  // The same with a plain function and its device, for devices whose ports are hot.
  void map(uint16_t first, uint16_t last, void* device, InFn in, OutFn out) {
    claim(first, last, {device, in ? in : &floating_in, out ? out : &ignore_out});
  }
  uint8_t in(uint16_t port) const {
    const Handler& h = (*pages_[port >> 8])[port & 0xFF];
    return h.in(h.device, port);
  }
  void out(uint16_t port, uint8_t value) const {
    const Handler& h = (*pages_[port >> 8])[port & 0xFF];
    h.out(h.device, port, value);
  }

 private:
  struct Handler {
    void* device;
    InFn in;
    OutFn out;
  };
  using Page = std::array<Handler, 256>;
  struct Functions {
    In in;
    Out out;
  };

  static uint8_t floating_in(void*, uint16_t) { return 0xFF; }  // nothing answers: high
  static void ignore_out(void*, uint16_t, uint8_t) {}
  static uint8_t call_in(void* f, uint16_t port) { return static_cast<Functions*>(f)->in(port); }
  static void call_out(void* f, uint16_t port, uint8_t value) {
    static_cast<Functions*>(f)->out(port, value);
  }
  static const Page& floating_page() {
    static const Page page = [] {
      Page p{};
      p.fill({nullptr, &floating_in, &ignore_out});
      return p;
    }();
    return page;
  }

  // Every port has its handler in a table of 256-port pages, so a port access is two loads
  // and a call; pages nobody claims share the floating page.
  void claim(uint16_t first, uint16_t last, Handler handler) {
    for (uint32_t port = first; port <= last; ++port) {
      std::unique_ptr<Page>& page = owned_[port >> 8];
      if (!page) {
        page = std::make_unique<Page>(floating_page());
        pages_[port >> 8] = page.get();
      }
      (*page)[port & 0xFF] = handler;
    }
  }

  std::array<const Page*, 256> pages_;
  std::array<std::unique_ptr<Page>, 256> owned_;
  std::vector<std::unique_ptr<Functions>> functions_;
};

// Real-mode memory: linear addresses (segment * 16 + offset) below 1 MB. Devices claim windows
// (video memory at A0000h and B8000h, the BIOS data area at 400h, the video ROM); the rest is
// plain RAM.
class MemoryBus {
 public:
  using Read = std::function<uint8_t(uint32_t linear)>;
  using Write = std::function<void(uint32_t linear, uint8_t value)>;
  MemoryBus() : ram_(0x100000, 0), pages_(kPages) {
    for (uint32_t page = 0; page < kPages; ++page)
      pages_[page] = {ram_.data() + (page << kPageBits), kRam};
  }
  MemoryBus(const MemoryBus&) = delete;
  MemoryBus& operator=(const MemoryBus&) = delete;

  // Claims first..last; later claims take precedence over earlier ones.
  void map(uint32_t first, uint32_t last, Read read, Write write) {
    ranges_.push_back({first, last, std::move(read), std::move(write)});
    claim(first, last, nullptr);
  }
  // Claims first..last as read-only memory holding the bytes at bytes (which must outlive the
  // bus): reads come straight from there, writes are ignored.
  void map_rom(uint32_t first, uint32_t last, const uint8_t* bytes) {
    ranges_.push_back({first, last,
                       [bytes, first](uint32_t linear) { return bytes[linear - first]; },
                       [](uint32_t, uint8_t) {}});
    claim(first, last, bytes);
  }
  uint8_t read(uint32_t linear) const {
    linear &= 0xFFFFF;
    const Page& page = pages_[linear >> kPageBits];
    if (page.bytes) return page.bytes[linear & (kPageSize - 1)];
    if (page.owner != kMixed) return ranges_[page.owner].read(linear);
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
      if (linear >= it->first && linear <= it->last) return it->read(linear);
    return ram_[linear];
  }
  void write(uint32_t linear, uint8_t value) {
    linear &= 0xFFFFF;
    const uint16_t owner = pages_[linear >> kPageBits].owner;
    if (owner == kRam) {
      ram_[linear] = value;
      return;
    }
    if (owner != kMixed) return ranges_[owner].write(linear, value);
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
  // Every 256-byte page names the claim that covers all of it (the latest such), plain RAM, or
  // that claims cover only parts of it; those few pages look through the claims. A page of RAM
  // or of a read-only claim also has its bytes, which reads take directly.
  struct Page {
    const uint8_t* bytes;
    uint16_t owner;
  };
  static constexpr int kPageBits = 8;
  static constexpr uint32_t kPageSize = 1u << kPageBits, kPages = 0x100000 >> kPageBits;
  static constexpr uint16_t kRam = 0xFFFF, kMixed = 0xFFFE;

  // Gives the pages of the latest claim (read-only at rom when that is set) to it.
  void claim(uint32_t first, uint32_t last, const uint8_t* rom) {
    const size_t index = ranges_.size() - 1;
    if (first > last) return;
    for (uint32_t page = first >> kPageBits; page <= std::min(last, 0xFFFFFu) >> kPageBits;
         ++page) {
      const uint32_t lo = page << kPageBits, hi = lo + kPageSize - 1;
      if (first <= lo && last >= hi && index < kMixed)
        pages_[page] = {rom ? rom + (lo - first) : nullptr, uint16_t(index)};
      else
        pages_[page] = {nullptr, kMixed};
    }
  }

  std::vector<uint8_t> ram_;
  std::vector<Page> pages_;
  std::vector<Range> ranges_;
};

}  // namespace platform
