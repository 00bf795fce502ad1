/*
 * Programs the adapter as software would, through ports and window writes, then checks plane
 * bytes, palette colours and rendered pixels against fixed values or a slower reference. Most
 * tests start from set_mode(0x10), load known bytes while the registers still hold their defaults,
 * read a byte to set the latches, and program the registers under test last. The string tests give
 * two adapters the same state, run one with a string call and the other byte by byte, and compare
 * whole planes. A latched write at the end turns the hidden latches into plane bytes that the
 * comparison can see.
 */
#include "platform/vga/adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace platform::vga {
namespace {

using Planes = std::array<uint8_t, 4>;

// Port 3CEh selects the register and 3CFh writes it, so the two writes must stay in this order.
void gc(Adapter& a, uint8_t index, uint8_t value) {
  a.port_out(0x3CE, index);
  a.port_out(0x3CF, value);
}
void map_mask(Adapter& a, uint8_t value) {
  a.port_out(0x3C4, 0x02);
  a.port_out(0x3C5, value);
}
// Puts one byte into each plane at offset, one plane enabled at a time, in the default state.
void load(Adapter& a, uint16_t offset, Planes bytes) {
  // Needs write mode 0 with no rotation, function or set/reset and a full bit mask. Under other
  // settings the planes would receive altered bytes, which is why tests call this before they
  // program the controller.
  for (int p = 0; p < 4; ++p) {
    map_mask(a, uint8_t(1 << p));
    a.write(offset, bytes[size_t(p)]);
  }
  // All planes are enabled again for the caller, so a test that wants another map mask has to set
  // it after loading.
  map_mask(a, 0x0F);
}
// Goes through the plane pointers instead of read(), so a check neither moves the latches nor
// depends on the read map.
Planes at(const Adapter& a, uint16_t offset) {
  return {a.plane(0)[offset], a.plane(1)[offset], a.plane(2)[offset], a.plane(3)[offset]};
}

// One window write with its register setup. The defaults describe a plain write, where value
// reaches all four planes unchanged.
struct WriteCase {
  const char* name;
  uint8_t mode_reg = 0;      // graphics controller 5
  uint8_t rotate_reg = 0;    // 3: rotate count and function
  uint8_t set_reset = 0;     // 0
  uint8_t enable_sr = 0;     // 1
  uint8_t bit_mask = 0xFF;   // 8
  uint8_t planes_on = 0x0F;  // sequencer map mask
  uint8_t value;
  // Bytes of planes 0-3 after the write; a plane left out of planes_on keeps its starting byte.
  Planes expected;
};

// The target byte holds F0 0F AA 55 (planes 0-3) and is read first, so it is in the latches.
const WriteCase kWriteCases[] = {
    {"replace", 0, 0, 0, 0, 0xFF, 0x0F, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
    {"bit mask keeps latched bits", 0, 0, 0, 0, 0x0F, 0x0F, 0xFF, {0xFF, 0x0F, 0xAF, 0x5F}},
    {"set/reset on all planes", 0, 0, 0x05, 0x0F, 0xFF, 0x0F, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
    {"set/reset on planes 0 and 1", 0, 0, 0x05, 0x03, 0xFF, 0x0F, 0x81, {0xFF, 0x00, 0x81, 0x81}},
    {"rotate right by 1", 0, 0x01, 0, 0, 0xFF, 0x0F, 0x01, {0x80, 0x80, 0x80, 0x80}},
    {"and", 0, 0x08, 0, 0, 0xFF, 0x0F, 0xCC, {0xC0, 0x0C, 0x88, 0x44}},
    {"or", 0, 0x10, 0, 0, 0xFF, 0x0F, 0x81, {0xF1, 0x8F, 0xAB, 0xD5}},
    {"xor", 0, 0x18, 0, 0, 0xFF, 0x0F, 0xFF, {0x0F, 0xF0, 0x55, 0xAA}},
    {"xor with rotate and mask", 0, 0x1C, 0, 0, 0xF0, 0x0F, 0x0F, {0x00, 0xFF, 0x5A, 0xA5}},
    {"map mask 0101", 0, 0, 0, 0, 0xFF, 0x05, 0x00, {0x00, 0x0F, 0x00, 0x55}},
    {"write mode 1 writes the latches", 1, 0x18, 0, 0, 0x00, 0x0F, 0x12, {0xF0, 0x0F, 0xAA, 0x55}},
    {"write mode 2 colour under mask", 2, 0, 0, 0, 0x3C, 0x0F, 0x0A, {0xC0, 0x3F, 0x82, 0x7D}},
    {"write mode 2 xor", 2, 0x18, 0, 0, 0xFF, 0x0F, 0x0F, {0x0F, 0xF0, 0x55, 0xAA}},
    {"write mode 2 ignores set/reset", 2, 0, 0x0F, 0x0F, 0xFF, 0x0F, 0x01, {0xFF, 0, 0, 0}},
    {"write mode 3 set/reset under value and mask",
     3,
     0,
     0x06,
     0,
     0x3C,
     0x0F,
     0xF0,
     {0xC0, 0x3F, 0xBA, 0x45}},
};

TEST(AdapterWrite, ModesFunctionsSetResetMasks) {
  // Each case gets a new adapter, so no register or latch carries over from the one before.
  for (const auto& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    Adapter a;
    a.set_mode(0x10);
    load(a, 0x1234, {0xF0, 0x0F, 0xAA, 0x55});
    // The latches must come from this read, because the functions, partial bit masks and write
    // mode 1 all build their result from them.
    a.read(0x1234);
    gc(a, 0, c.set_reset);
    gc(a, 1, c.enable_sr);
    gc(a, 3, c.rotate_reg);
    gc(a, 5, c.mode_reg);
    gc(a, 8, c.bit_mask);
    map_mask(a, c.planes_on);
    // In the case of xor with rotate and mask, 0Fh rotated by 4 is F0h. Plane 2 gives AAh xor F0h
    // = 5Ah, of which the mask F0h passes 50h, and the latch supplies the low bits 0Ah, so 5Ah is
    // stored. In write mode 3, value F0h and mask 3Ch leave 30h as the effective mask, and plane
    // 1, set by set/reset, turns 0Fh into 3Fh.
    a.write(0x1234, c.value);
    EXPECT_EQ(at(a, 0x1234), c.expected);
  }
}

TEST(AdapterWrite, LatchedCopyMovesAllFourPlanes) {
  Adapter a;
  a.set_mode(0x10);
  load(a, 0x8000, {0x01, 0x02, 0x03, 0x04});
  load(a, 0x0000, {0xEE, 0xEE, 0xEE, 0xEE});
  // Write mode 1 ignores the value written, so it can only be switched on once both loads are
  // done.
  gc(a, 5, 1);
  a.read(0x8000);
  a.write(0x0000, 0x00);  // the value written does not matter
  a.write(0x0050, 0xFF);  // the latches stay loaded until the next read
  EXPECT_EQ(at(a, 0x0000), (Planes{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(at(a, 0x0050), (Planes{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(at(a, 0x8000), (Planes{0x01, 0x02, 0x03, 0x04}));
}

// The latches keep what the last read found, whatever changes that byte afterwards: a write
// mode 1 write elsewhere then stores those bytes.
TEST(AdapterWrite, LatchesSurviveChangesToTheByteRead) {
  const Planes original = {0x12, 0x34, 0x56, 0x78};
  struct Case {
    const char* name;
    void (*change)(Adapter&);  // runs after the read of 0x0100, in the default write state
  };
  const Case cases[] = {
      {"one plane written",
       [](Adapter& a) {
         // With one plane enabled, the write takes only plane 1's latch, 34h, before storing FFh.
         // The final write needs all four, so it keeps 34h and fetches 12h, 56h and 78h from
         // 0100h, where they are still unchanged.
         map_mask(a, 0x02);
         a.write(0x0100, 0xFF);
       }},
      {"all planes, full bit mask", [](Adapter& a) { a.write(0x0100, 0xAB); }},
      {"all planes, part of the bit mask",
       [](Adapter& a) {
         gc(a, 8, 0x0F);
         a.write(0x0100, 0xFF);
       }},
      {"write mode 2, two planes",
       [](Adapter& a) {
         gc(a, 5, 2);
         map_mask(a, 0x09);
         a.write(0x0100, 0x0F);
       }},
      {"string store over it", [](Adapter& a) { a.write_string(0x00F0, 0x40, 0xC3); }},
      {"string store, one plane",
       [](Adapter& a) {
         map_mask(a, 0x04);
         // The run covers 0080h to 017Fh, so the byte that was read lies in its middle.
         a.write_string(0x0080, 0x100, 0x00);
       }},
      {"pixels put", [](Adapter& a) { a.put_pixels(0x0100, 0xFF, 0x0F, false); }},
      {"planes filled", [](Adapter& a) { a.fill_planes(0x0000, 0x1000, 0x05); }},
      {"planes moved onto it", [](Adapter& a) { a.move_planes(0x0200, 0x0100, 4); }},
      {"planes cleared", [](Adapter& a) { a.clear_planes(); }},
  };
  for (const Case& c : cases) {
    Adapter a;
    a.set_mode(0x10);
    load(a, 0x0100, original);
    // Differs from the original in every plane, so latches taken only after the move onto 0100h
    // would show up as these bytes.
    load(a, 0x0200, {0xEE, 0xDD, 0xCC, 0xBB});
    a.read(0x0100);
    c.change(a);
    // Undoes whatever registers the change altered; all four planes must be enabled for the probe
    // to show every latch.
    gc(a, 8, 0xFF);
    map_mask(a, 0x0F);
    gc(a, 5, 1);
    // Some changes also fill 0300h, which does no harm: a write mode 1 write replaces the whole
    // byte in all planes.
    a.write(0x0300, 0x00);
    EXPECT_EQ(at(a, 0x0300), original) << c.name;
  }
}

TEST(AdapterRead, ReadMapSelectAndColourCompare) {
  Adapter a;
  a.set_mode(0x10);
  load(a, 7, {0xF0, 0x0F, 0xAA, 0x55});
  // Pixel colours of the byte, left to right: 5 9 5 9 6 10 6 10.
  for (uint8_t p = 0; p < 4; ++p) {
    gc(a, 4, p);
    EXPECT_EQ(a.read(7), (std::array<uint8_t, 4>{0xF0, 0x0F, 0xAA, 0x55}[p])) << int(p);
  }
  // A result bit is set where the pixel equals colour in the planes selected by care. Colour 6
  // with care 3 compares only the low two bits, 10b, which pixels 6 and 10 share, giving 0Fh. With
  // care 0 nothing is compared and every pixel matches.
  struct {
    uint8_t colour, care, expected;
  } cases[] = {{5, 0x0F, 0xA0}, {10, 0x0F, 0x05}, {6, 0x03, 0x0F}, {1, 0x01, 0xF0}, {3, 0, 0xFF}};
  // Bit 3 selects read mode 1, the colour compare; the write mode bits stay 0.
  gc(a, 5, 0x08);
  for (const auto& c : cases) {
    gc(a, 2, c.colour);
    gc(a, 7, c.care);
    EXPECT_EQ(a.read(7), c.expected) << int(c.colour) << " care " << int(c.care);
  }
}

// The string forms must give exactly what the same bytes written one by one give.
TEST(AdapterString, SameResultAsByteByByte) {
  // from and to are the first bytes handled. With backwards set they are therefore the highest
  // offsets: 999 to 1079 moves bytes 0-999 up by 80 without overwriting a source byte before it is
  // read. The ascending copy from 100 to 180 does overwrite its source, so the first 80 bytes
  // repeat, and a move that preserves overlap would fail here.
  struct Case {
    const char* name;
    uint8_t mode_reg, rotate_reg, bit_mask, map;
    uint16_t from, to;
    uint32_t count;
    bool backwards;
  } cases[] = {
      {"latched copy page 2 to page 1", 1, 0, 0xFF, 0x0F, 0x8000, 0x0000, 28000, false},
      {"latched copy, three planes", 1, 0, 0xFF, 0x0B, 0x8000, 0x0000, 500, false},
      {"latched copy down, backwards", 1, 0, 0xFF, 0x0F, 999, 1079, 1000, true},
      {"latched copy overlapping ahead", 1, 0, 0xFF, 0x0F, 100, 180, 1000, false},
      {"latched copy wrapping the plane", 1, 0, 0xFF, 0x0F, 0xFF00, 0x4000, 0x200, false},
      {"mode 0 xor copy", 0, 0x18, 0x3C, 0x0F, 0x8000, 0x10, 300, false},
      {"mode 2 copy", 2, 0, 0xF0, 0x0F, 0x8000, 0x10, 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Adapter fast, slow;
    for (Adapter* a : {&fast, &slow}) {
      a->set_mode(0x10);
      // The loads come before the registers are programmed, because load() needs the default write
      // state.
      for (uint32_t i = 0; i < kPlaneSize; i += 7)
        load(*a, uint16_t(i), {uint8_t(i), uint8_t(i >> 3), uint8_t(i * 5), uint8_t(~i)});
      gc(*a, 3, c.rotate_reg);
      gc(*a, 5, c.mode_reg);
      gc(*a, 8, c.bit_mask);
      map_mask(*a, c.map);
      a->read(0x1234);
    }
    fast.copy_string(c.from, c.to, c.count, c.backwards);
    int step = c.backwards ? -1 : 1;
    // The 16-bit offsets wrap from FFFFh to 0, so the run from FF00h continues at 0 after 256
    // bytes.
    uint16_t f = c.from, t = c.to;
    for (uint32_t i = 0; i < c.count; ++i, f = uint16_t(f + step), t = uint16_t(t + step))
      slow.write(t, slow.read(f));
    // A byte written afterwards shows the latches each one was left with.
    fast.write(0x7000, 0x5A);
    // 7000h lies outside every target run; the longest ends at 6D5Fh.
    slow.write(0x7000, 0x5A);
    for (int p = 0; p < 4; ++p)
      ASSERT_EQ(0, std::memcmp(fast.plane(p), slow.plane(p), kPlaneSize)) << "plane " << p;

    Adapter one, many;
    for (Adapter* a : {&one, &many}) {
      a->set_mode(0x10);
      load(*a, 0x2000, {0x12, 0x34, 0x56, 0x78});
      // The fill that starts at 0 with 28000 bytes passes over 2000h, so the latches have to be
      // taken before that byte is replaced.
      a->read(0x2000);
      gc(*a, 0, 0x0A);
      gc(*a, 1, 0x05);
      gc(*a, 3, c.rotate_reg);
      // Turns write modes 0, 1 and 2 into 2, 3 and 0, so the same table also covers fills in mode
      // 3. In mode 0, the set/reset values above force planes 0 and 2 to zero while planes 1 and 3
      // take the value.
      gc(*a, 5, uint8_t(c.mode_reg ^ 2));
      gc(*a, 8, c.bit_mask);
      map_mask(*a, c.map);
    }
    many.write_string(uint16_t(c.to), c.count, 0xC3);
    for (uint32_t i = 0; i < c.count; ++i) one.write(uint16_t(c.to + i), 0xC3);
    for (int p = 0; p < 4; ++p)
      ASSERT_EQ(0, std::memcmp(one.plane(p), many.plane(p), kPlaneSize)) << "fill plane " << p;
  }
}

// A run read into memory or stored from it must leave the planes and the latches exactly as
// the same reads or writes one at a time; a latched write at the end shows the latches.
TEST(AdapterString, ReadAndStoreRunsMatchSingleAccesses) {
  // mode_reg holds the write mode in its low bits and the colour compare read in bit 3; at is the
  // first offset stored, and the read run starts three bytes earlier.
  struct Case {
    const char* name;
    uint8_t mode_reg, rotate_reg, set_reset, enable_sr, bit_mask, map, read_map;
    uint16_t at;
    uint32_t count;
  } cases[] = {
      {"replace, one plane, rotated", 0, 0x03, 0, 0, 0xFF, 0x04, 2, 0x1000, 77},
      {"and, part of the bit mask", 0, 0x0D, 0, 0, 0x3C, 0x02, 1, 0x2001, 300},
      {"or, two planes", 0, 0x17, 0, 0, 0xFF, 0x09, 3, 0x3000, 64},
      {"xor with set/reset on two planes", 0, 0x1A, 0x05, 0x06, 0xA5, 0x0F, 0, 0x4000, 500},
      {"write mode 1", 1, 0x18, 0, 0, 0x00, 0x0B, 0, 0x5000, 200},
      {"write mode 2, xor", 2, 0x18, 0, 0, 0x5A, 0x0F, 1, 0x6000, 200},
      {"write mode 3", 3, 0x02, 0x09, 0, 0xF3, 0x0F, 2, 0x7000, 200},
      {"colour compare read", 0x08, 0, 0, 0, 0xFF, 0x01, 0, 0x9000, 100},
      {"wrapping the plane", 0, 0x01, 0, 0, 0xFF, 0x08, 3, 0xFFC0, 0x100},
  };
  const uint16_t probe = 0x8000;  // outside every run
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Adapter one, many;
    std::vector<uint8_t> noise(4 * kPlaneSize), values(c.count);
    for (auto& b : noise) b = uint8_t(random());
    for (auto& b : values) b = uint8_t(random());
    auto program = [&](Adapter& a) {
      gc(a, 0, c.set_reset);
      gc(a, 1, c.enable_sr);
      gc(a, 2, 0x05);  // colour compare
      gc(a, 3, c.rotate_reg);
      gc(a, 4, c.read_map);
      gc(a, 5, c.mode_reg);
      gc(a, 7, 0x0D);  // colour don't care
      gc(a, 8, c.bit_mask);
      map_mask(a, c.map);
    };
    // Shows the latches in every plane, then puts the registers back.
    auto show_latches = [&](Adapter& a) {
      // Write mode 1 stores the latches as they are, and the probe byte becomes part of the plane
      // comparison that follows.
      gc(a, 5, 1);
      map_mask(a, 0x0F);
      a.write(probe, 0x00);
      program(a);
    };
    for (Adapter* a : {&one, &many}) {
      a->set_mode(0x10);
      for (uint32_t i = 0; i < kPlaneSize; ++i)
        load(*a, uint16_t(i),
             {noise[i], noise[kPlaneSize + i], noise[2 * kPlaneSize + i],
              noise[3 * kPlaneSize + i]});
      program(*a);
      // Every run is longer than five bytes, so the store overwrites this offset while its latches
      // are still pending.
      a->read(uint16_t(c.at + 5));  // the latches still to be taken from inside the run
    }
    many.store_string(c.at, c.count, values.data());
    for (uint32_t i = 0; i < c.count; ++i) one.write(uint16_t(c.at + i), values[i]);
    for (Adapter* a : {&one, &many}) show_latches(*a);
    for (int p = 0; p < 4; ++p)
      ASSERT_EQ(0, std::memcmp(one.plane(p), many.plane(p), kPlaneSize)) << "store, plane " << p;

    std::vector<uint8_t> read_one(c.count), read_many(c.count);
    // Starting three bytes early makes the run return both untouched bytes and bytes just stored,
    // and the last byte read is what both adapters must hold in their latches.
    const uint16_t from = uint16_t(c.at - 3);
    many.read_string(from, c.count, read_many.data());
    for (uint32_t i = 0; i < c.count; ++i) read_one[i] = one.read(uint16_t(from + i));
    EXPECT_EQ(read_one, read_many);
    for (Adapter* a : {&one, &many}) show_latches(*a);
    for (int p = 0; p < 4; ++p)
      ASSERT_EQ(0, std::memcmp(one.plane(p), many.plane(p), kPlaneSize)) << "read, plane " << p;
  }
}

// The pixel value each of the 16 colours shows by default, as ARGB.
TEST(AdapterColour, DefaultPaletteAndDac) {
  Adapter a;
  a.set_mode(0x10);
  const uint32_t expected[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,
                                 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
                                 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
  for (int v = 0; v < 16; ++v) EXPECT_EQ(a.colour_argb(v), expected[v]) << v;
}

TEST(AdapterColour, AttributeControllerAndDacPorts) {
  Adapter a;
  a.set_mode(0x10);
  // A stray data write leaves the flip-flop in the data state; 3DAh resets it.
  a.port_out(0x3C0, 0x05);
  // Without this read, the 01h below would be taken as data for register 5, and every later index
  // and data byte would swap roles.
  a.port_in(0x3DA);
  a.port_out(0x3C0, 0x01);  // index 1
  a.port_out(0x3C0, 0x3F);  // pixel value 1 -> DAC 63 (white)
  a.port_out(0x3C0, 0x20);  // next pair: index 0 with the screen on
  a.port_out(0x3C0, 0x04);  // pixel value 0 -> DAC 4 (red)
  EXPECT_EQ(a.colour_argb(1), 0xFFFFFFFFu);
  EXPECT_EQ(a.colour_argb(0), 0xFFAA0000u);
  EXPECT_EQ(a.attribute_register(1), 0x3F);

  a.port_out(0x3C8, 0x3F);
  for (uint8_t v : {10, 20, 63}) a.port_out(0x3C9, v);
  // The 6-bit levels widen to 8 bits by repeating their top two bits at the bottom: 10 becomes
  // 28h, 20 becomes 51h and 63 becomes FFh.
  EXPECT_EQ(a.colour_argb(1), 0xFF2851FFu);
  a.port_out(0x3C8, 0x04);  // the write index counts on by itself
  // Six values fill two entries: DAC 4 gets 0, 0, 21 and DAC 5 gets 1, 2, 3.
  for (uint8_t v : {0, 0, 21, 1, 2, 3}) a.port_out(0x3C9, v);
  EXPECT_EQ(a.colour_argb(0), 0xFF000055u);

  a.port_out(0x3C7, 0x3F);
  std::vector<uint8_t> back;
  // The read index also moves on after three components, so the last three reads come from entry
  // 40h.
  for (int i = 0; i < 6; ++i) back.push_back(a.port_in(0x3C9));
  EXPECT_EQ(back, (std::vector<uint8_t>{10, 20, 63, 0, 0, 0}));  // 40h is black by default
  EXPECT_EQ(a.dac(5).b, 3);
}

TEST(AdapterRender, GraphicsPixelsAndStartAddress) {
  Adapter a;
  a.set_mode(0x10);
  gc(a, 5, 2);
  gc(a, 8, 0x80);
  // Loads the latches so that the seven pixels outside the bit mask keep their colour.
  a.read(0);
  a.write(0, 0x0E);  // pixel (0, 0) yellow
  gc(a, 8, 0x01);
  // The last visible byte: 350 lines of 80 bytes end at offset 27999.
  uint16_t last = 349 * 80 + 79;
  a.read(last);
  a.write(last, 0x04);  // pixel (639, 349) red
  gc(a, 8, 0xFF);
  a.read(0x8000);
  a.write(0x8000, 0x01);  // page 2, first 8 pixels blue
  std::vector<uint32_t> frame(kWidth * kHeight);
  a.render(frame.data());
  EXPECT_EQ(frame[0], 0xFFFFFF55u);
  EXPECT_EQ(frame[1], 0xFF000000u);
  EXPECT_EQ(frame[kWidth * kHeight - 1], 0xFFAA0000u);
  EXPECT_EQ(frame[kWidth * kHeight - 2], 0xFF000000u);

  uint64_t before = a.generation();
  a.port_out(0x3D4, 0x0C);
  // Only the high byte of the start address changes; the low byte is still 0, so the picture
  // begins at 8000h.
  a.port_out(0x3D5, 0x80);
  EXPECT_GT(a.generation(), before);
  a.render(frame.data());
  for (int x = 0; x < 8; ++x) EXPECT_EQ(frame[size_t(x)], 0xFF0000AAu) << x;
  EXPECT_EQ(frame[8], 0xFF000000u);
}

TEST(AdapterRender, RandomPlanesMatchPerPixelReferenceAcrossTheWrap) {
  Adapter a;
  a.set_mode(0x10);
  std::mt19937 rng(7);
  for (uint32_t offset = 0; offset < kPlaneSize; ++offset) {
    uint32_t r = rng();
    load(a, uint16_t(offset), {uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)});
  }
  std::vector<uint32_t> frame(kWidth * kHeight);
  // No wrap, a wrap in the middle of a line, and a wrap right after the first byte.
  for (uint16_t start : {0x0000, 0xFC19, 0xFFFF}) {
    a.port_out(0x3D4, 0x0C);
    a.port_out(0x3D5, uint8_t(start >> 8));
    a.port_out(0x3D4, 0x0D);
    a.port_out(0x3D5, uint8_t(start));
    a.render(frame.data());
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The cast to 16 bits makes the reference wrap at the end of the plane.
        uint16_t offset = uint16_t(start + y * (kWidth / 8) + x / 8);
        int value = 0;
        for (int p = 0; p < 4; ++p)
          if (a.plane(p)[offset] & (0x80 >> (x % 8))) value |= 1 << p;
        // Counts every wrong pixel but reports only the first five, so that a broken renderer does
        // not flood the log.
        if (frame[size_t(y * kWidth + x)] != a.colour_argb(value) && wrong++ < 5)
          ADD_FAILURE() << "start " << start << " pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0) << "start " << start;
  }
}

TEST(AdapterRender, TextCellsUseFontAndAttribute) {
  Adapter a;
  std::array<uint8_t, 256 * 14> font{};
  font['X' * 14 + 3] = 0x81;  // row 3: leftmost and rightmost pixel
  a.set_text_font(font.data());
  a.set_mode(0x03);
  // Cell 81 is row 1 x 80 + column 1, and each cell takes two bytes.
  a.text_write(2 * 81, 'X');       // row 1, column 1
  a.text_write(2 * 81 + 1, 0x1E);  // yellow on blue
  std::vector<uint32_t> frame(kWidth * kHeight);
  a.render(frame.data());
  size_t top = size_t(14 + 3) * kWidth + 8;
  EXPECT_EQ(frame[top], 0xFFFFFF55u);
  EXPECT_EQ(frame[top + 1], 0xFF0000AAu);
  EXPECT_EQ(frame[top + 7], 0xFFFFFF55u);
  EXPECT_EQ(frame[top + 8], 0xFF000000u);  // the next cell: attribute 0
  // Glyph row 2 is empty, so the line above shows the background.
  EXPECT_EQ(frame[top - kWidth], 0xFF0000AAu);
}

TEST(AdapterGeneration, BumpsOnWritesAndPaletteChanges) {
  Adapter a;
  a.set_mode(0x10);
  uint64_t g = a.generation();
  a.write(10, 1);
  EXPECT_GT(a.generation(), g);
  g = a.generation();
  a.read(10);
  gc(a, 5, 0);
  // Neither a read nor a register 5 write alters the picture, so a front end has no reason to
  // redraw.
  EXPECT_EQ(a.generation(), g);
  a.port_out(0x3C8, 0);
  // One DAC entry takes three writes, and the check comes after the entry is complete.
  for (int i = 0; i < 3; ++i) a.port_out(0x3C9, 9);
  EXPECT_GT(a.generation(), g);
}

}  // namespace
}  // namespace platform::vga
