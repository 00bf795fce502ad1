// Build-time tool: reads two console fonts (PSF 1 or 2, gzip-compressed), picks the glyph of
// every code page 437 character through the fonts' Unicode tables and writes the 8x8 and 8x14
// BIOS font tables as a C++ source file.
//
//   font_tool FONT8.psf.gz FONT14.psf.gz OUT.cpp
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// The code point under which the fonts' Unicode tables list a CP437 byte: the graphic
// characters of the control codes, and U+0000 for 00h.
uint32_t cp437_unicode(int c) {
  if (c == 0) return 0;
  return platform::cp437::to_unicode(static_cast<uint8_t>(c), platform::cp437::Controls::Glyphs);
}

// Our own glyphs for characters the fonts may lack (bit 7 is the leftmost pixel).
struct OwnGlyph {
  uint8_t code;
  uint8_t rows8[8];
  uint8_t rows14[14];
};
constexpr OwnGlyph kOwnGlyphs[] = {
    {0x00, {}, {}},
    {0x10,  // right-pointing triangle
     {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00},
     {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00}},
    {0x11,  // left-pointing triangle
     {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00},
     {0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00}},
    {0x14,  // pilcrow
     {0x7F, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x00},
     {0x00, 0x00, 0x7F, 0xDB, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x00, 0x00}},
    {0x1E,  // up triangle
     {0x00, 0x10, 0x38, 0x7C, 0xFE, 0xFE, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0xFE, 0xFE, 0x00, 0x00, 0x00}},
    {0x1F,  // down triangle
     {0x00, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0xFE, 0xFE, 0x7C, 0x7C, 0x38, 0x38, 0x10, 0x00, 0x00, 0x00, 0x00}},
    {0xFF, {}, {}},  // no-break space
    {0x9E,           // Pts
     {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7},
     {0x00, 0x00, 0xF8, 0xCC, 0xCC, 0xF8, 0xC4, 0xCC, 0xDE, 0xCC, 0xCC, 0xC6, 0x00, 0x00}},
    {0xA9,  // reversed not sign
     {0x00, 0x00, 0xFE, 0xC0, 0xC0, 0x00, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00}},
    {0xEC,  // infinity
     {0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x6C, 0x92, 0x92, 0x92, 0x6C, 0x00, 0x00, 0x00, 0x00}},
    {0xEF,  // intersection
     {0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
    {0xF0,  // identical to
     {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00}},
    {0xFC,  // superscript n
     {0x78, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00},
     {0x00, 0xD8, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

// Small-font glyphs of the Greek letters: the 8-line console font fills their places with other
// characters' shapes (box pieces, the sharp s, the Greek letter of another place), so these
// stand in for them and every character has a glyph of its own, which the screen text reader
// can tell from every other.
struct StandIn {
  uint8_t code;
  uint8_t rows8[8];
};
constexpr StandIn kStandIns8[] = {
    {0xE0, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // alpha
    {0xE2, {0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}},  // Gamma
    {0xE3, {0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}},  // pi
    {0xE4, {0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00}},  // Sigma
    {0xE5, {0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00}},  // sigma
    {0xE7, {0x00, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x00}},  // tau
    {0xE8, {0xFC, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x30, 0xFC}},  // Phi
    {0xE9, {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00}},  // Theta
    {0xEA, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}},  // Omega
    {0xEB, {0x1C, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00}},  // delta
    {0xED, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},  // phi
    {0xEE, {0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00}},  // epsilon
};

// Every character but the blanks (00h, 20h, FFh) must have a glyph no other character has;
// false with the codes in error when two share one.
bool glyphs_distinct(const std::vector<uint8_t>& table, int height, std::string& error) {
  auto glyph = [&](int c) { return table.begin() + long(c) * height; };
  auto blank = [](int c) { return c == 0x00 || c == 0x20 || c == 0xFF; };
  for (int c = 0; c < 256; ++c)
    for (int o = c + 1; o < 256; ++o) {
      if (blank(c) || blank(o) || !std::equal(glyph(c), glyph(c) + height, glyph(o))) continue;
      char codes[16];
      std::snprintf(codes, sizeof codes, "%02X and %02X", c, o);
      error = std::string("codes ") + codes + " have the same glyph";
      return false;
    }
  return true;
}

// Double and mixed box-drawing characters, which the fonts only approximate with the single
// lines. Each is five bands: the rows above the joint, the upper line row, the row between,
// the lower line row (where the single lines lie) and the rows below.
struct BoxGlyph {
  uint8_t code;
  uint8_t above, upper, between, lower, below;
};
constexpr BoxGlyph kBoxGlyphs[] = {
    {0xB5, 0x18, 0xF8, 0x18, 0xF8, 0x18}, {0xB6, 0x36, 0x36, 0x36, 0xF6, 0x36},
    {0xB7, 0x00, 0x00, 0x00, 0xFE, 0x36}, {0xB8, 0x00, 0xF8, 0x18, 0xF8, 0x18},
    {0xB9, 0x36, 0xF6, 0x06, 0xF6, 0x36}, {0xBA, 0x36, 0x36, 0x36, 0x36, 0x36},
    {0xBB, 0x00, 0xFE, 0x06, 0xF6, 0x36}, {0xBC, 0x36, 0xF6, 0x06, 0xFE, 0x00},
    {0xBD, 0x36, 0x36, 0x36, 0xFE, 0x00}, {0xBE, 0x18, 0xF8, 0x18, 0xF8, 0x00},
    {0xC6, 0x18, 0x1F, 0x18, 0x1F, 0x18}, {0xC7, 0x36, 0x36, 0x36, 0x37, 0x36},
    {0xC8, 0x36, 0x37, 0x30, 0x3F, 0x00}, {0xC9, 0x00, 0x3F, 0x30, 0x37, 0x36},
    {0xCA, 0x36, 0xF7, 0x00, 0xFF, 0x00}, {0xCB, 0x00, 0xFF, 0x00, 0xF7, 0x36},
    {0xCC, 0x36, 0x37, 0x30, 0x37, 0x36}, {0xCD, 0x00, 0xFF, 0x00, 0xFF, 0x00},
    {0xCE, 0x36, 0xF7, 0x00, 0xF7, 0x36}, {0xCF, 0x18, 0xFF, 0x00, 0xFF, 0x00},
    {0xD0, 0x36, 0x36, 0x36, 0xFF, 0x00}, {0xD1, 0x00, 0xFF, 0x00, 0xFF, 0x18},
    {0xD2, 0x00, 0x00, 0x00, 0xFF, 0x36}, {0xD3, 0x36, 0x36, 0x36, 0x3F, 0x00},
    {0xD4, 0x18, 0x1F, 0x18, 0x1F, 0x00}, {0xD5, 0x00, 0x1F, 0x18, 0x1F, 0x18},
    {0xD6, 0x00, 0x00, 0x00, 0x3F, 0x36}, {0xD7, 0x36, 0x36, 0x36, 0xFF, 0x36},
    {0xD8, 0x18, 0xFF, 0x18, 0xFF, 0x18},
};

// The box glyph's rows for a cell height: the lower line row is where the fonts draw their
// single horizontal lines (row 4 of 8, row 7 of 14).
bool box_rows(int code, int height, uint8_t* out) {
  for (const auto& b : kBoxGlyphs) {
    if (b.code != code) continue;
    int lower = height == 8 ? 4 : 7;
    for (int r = 0; r < height; ++r)
      out[r] = r < lower - 2    ? b.above
               : r == lower - 2 ? b.upper
               : r == lower - 1 ? b.between
               : r == lower     ? b.lower
                                : b.below;
    return true;
  }
  return false;
}

bool is_cp437(uint32_t cp) {
  for (int c = 0; c < 256; ++c)
    if (cp437_unicode(c) == cp) return true;
  return false;
}

struct Font {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // one byte a row (8 pixels wide)
  std::map<uint32_t, int> by_unicode;
  std::vector<uint32_t> first_listed;  // the first code point of each glyph's entry
};

std::optional<std::vector<uint8_t>> read_gzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  if (!ok) return std::nullopt;
  return data;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence of a PSF 2 table; false at a malformed byte.
bool utf8(const std::vector<uint8_t>& d, size_t& i, uint32_t& cp) {
  uint8_t b = d[i++];
  int more = b < 0x80             ? 0
             : (b & 0xE0) == 0xC0 ? 1
             : (b & 0xF0) == 0xE0 ? 2
             : (b & 0xF8) == 0xF0 ? 3
                                  : -1;
  if (more < 0) return false;
  cp = more == 0 ? b : b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= d.size() || (d[i] & 0xC0) != 0x80) return false;
    cp = cp << 6 | (d[i++] & 0x3F);
  }
  return true;
}

std::optional<Font> parse_psf(const std::vector<uint8_t>& d, std::string& error) {
  Font font;
  size_t glyph_at, count, bytes_per_glyph, width;
  bool has_table;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = d[2] & 1 ? 512 : 256;
    has_table = d[2] & 6;
    bytes_per_glyph = d[3];
    font.height = d[3];
    width = 8;
    glyph_at = 4;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    glyph_at = le32(d, 8);
    has_table = le32(d, 12) & 1;
    count = le32(d, 16);
    bytes_per_glyph = le32(d, 20);
    font.height = int(le32(d, 24));
    width = le32(d, 28);
  } else {
    error = "not a PSF font";
    return std::nullopt;
  }
  if (width != 8 || font.height <= 0 || bytes_per_glyph != size_t(font.height)) {
    error = "glyphs are not 8 pixels wide";
    return std::nullopt;
  }
  if (glyph_at + count * bytes_per_glyph > d.size()) {
    error = "glyph data is cut short";
    return std::nullopt;
  }
  for (size_t g = 0; g < count; ++g) {
    auto first = d.begin() + long(glyph_at + g * bytes_per_glyph);
    font.glyphs.emplace_back(first, first + long(bytes_per_glyph));
  }
  if (!has_table) {
    error = "the font has no Unicode table";
    return std::nullopt;
  }
  size_t i = glyph_at + count * bytes_per_glyph;
  font.first_listed.assign(count, 0xFFFFFFFFu);
  for (size_t g = 0; g < count && i < d.size(); ++g) {
    if (!psf2) {
      // 16-bit code points, FFFEh starts a sequence, FFFFh ends the glyph's entry.
      bool in_sequence = false;
      while (i + 1 < d.size()) {
        uint16_t v = uint16_t(d[i] | d[i + 1] << 8);
        i += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) in_sequence = true;
        if (in_sequence) continue;
        font.by_unicode.emplace(v, int(g));
        if (font.first_listed[g] == 0xFFFFFFFFu) font.first_listed[g] = v;
      }
    } else {
      bool in_sequence = false;
      while (i < d.size()) {
        if (d[i] == 0xFF) {
          ++i;
          break;
        }
        if (d[i] == 0xFE) {
          ++i;
          in_sequence = true;
          continue;
        }
        uint32_t cp;
        if (!utf8(d, i, cp)) {
          error = "malformed Unicode table";
          return std::nullopt;
        }
        if (in_sequence) continue;
        font.by_unicode.emplace(cp, int(g));
        if (font.first_listed[g] == 0xFFFFFFFFu) font.first_listed[g] = cp;
      }
    }
  }
  return font;
}

// The font's glyphs in code page 437 order; the font must be 8 or 14 pixels high.
std::optional<std::vector<uint8_t>> cp437_table(const Font& font, int height, std::string& error) {
  if (font.height != height || (height != 8 && height != 14)) {
    error = "expected a font " + std::to_string(height) + " pixels high";
    return std::nullopt;
  }
  std::vector<uint8_t> table(256 * size_t(height), 0);
  for (int c = 0; c < 256; ++c) {
    const OwnGlyph* own = nullptr;
    for (const auto& g : kOwnGlyphs)
      if (g.code == c) own = &g;
    const std::vector<uint8_t>* glyph = nullptr;
    if (auto it = font.by_unicode.find(cp437_unicode(c)); it != font.by_unicode.end()) {
      // A glyph that belongs first to another character of the code page only stands in for
      // this one (double box lines drawn single): the character is taken as missing.
      uint32_t first = font.first_listed[size_t(it->second)];
      if (first == cp437_unicode(c) || !is_cp437(first)) glyph = &font.glyphs[size_t(it->second)];
    }
    // A blank glyph for a visible character is missing as well.
    bool blank_code = c == 0x00 || c == 0x20 || c == 0xFF;
    if (glyph && !blank_code &&
        std::all_of(glyph->begin(), glyph->end(), [](uint8_t r) { return r == 0; }))
      glyph = nullptr;
    uint8_t* out = table.data() + c * height;
    const StandIn* stand_in = nullptr;
    for (const auto& g : kStandIns8)
      if (g.code == c && height == 8) stand_in = &g;
    if (stand_in) {
      std::copy(stand_in->rows8, stand_in->rows8 + 8, out);
    } else if (glyph) {
      std::copy(glyph->begin(), glyph->end(), out);
    } else if (box_rows(c, height, out)) {
      // drawn from its bands
    } else if (own) {
      std::copy(height == 8 ? own->rows8 : own->rows14,
                (height == 8 ? own->rows8 : own->rows14) + height, out);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", c);
      error = std::string("no glyph for code ") + hex;
      return std::nullopt;
    }
  }
  if (!glyphs_distinct(table, height, error)) return std::nullopt;
  return table;
}

void write_table(std::ofstream& out, const char* name, const std::vector<uint8_t>& t, int h) {
  out << "const uint8_t " << name << "[" << t.size() << "] = {\n";
  for (size_t c = 0; c < 256; ++c) {
    out << "   ";
    for (int r = 0; r < h; ++r) {
      char b[8];
      std::snprintf(b, sizeof b, " 0x%02X,", t[c * size_t(h) + size_t(r)]);
      out << b;
    }
    out << "  // " << c << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: font_tool FONT8.psf.gz FONT14.psf.gz OUT.cpp\n");
    return 2;
  }
  std::vector<uint8_t> tables[2];
  const int heights[2] = {8, 14};
  for (int k = 0; k < 2; ++k) {
    std::string error;
    auto data = read_gzip(argv[1 + k]);
    if (!data) {
      std::fprintf(stderr, "font_tool: cannot read %s\n", argv[1 + k]);
      return 1;
    }
    auto font = parse_psf(*data, error);
    std::optional<std::vector<uint8_t>> table;
    if (font) table = cp437_table(*font, heights[k], error);
    if (!table) {
      std::fprintf(stderr, "font_tool: %s: %s\n", argv[1 + k], error.c_str());
      return 1;
    }
    tables[k] = std::move(*table);
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << "// Generated at build time from the console fonts; do not edit.\n"
         "#include \"platform/bios/fonts.h\"\n\nnamespace platform::bios {\n\n";
  write_table(out, "kFont8x8", tables[0], 8);
  write_table(out, "kFont8x14", tables[1], 14);
  out << "}  // namespace platform::bios\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "font_tool: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
