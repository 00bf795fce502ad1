/*
 * Resamples the picture to its on-screen area with integer area averaging, then shows it through a
 * cached texture. For each axis taps works out once which source pixels lie under an output pixel
 * and by how much; average_scale blends rows into a single line with the row weights, then blends
 * that line's columns. PictureScaler::draw reruns this only when the picture or the area's size
 * changed, and otherwise copies the existing texture again.
 */
#include "platform/host/window_scale.h"

#include <algorithm>

#include "platform/vga/adapter.h"

namespace platform::host {
namespace {

// The source pixels under each of m output pixels along an axis of n source pixels, with the
// length of their overlap in units of 1/m source pixel (the lengths of one output sum to n).
struct Tap {
  int source;
  uint32_t weight;
};
// With n = 350 and m = 480, output 1 spans 350 to 700: source 0 gives 130 and source 1 gives 220,
// together 350.
std::vector<std::vector<Tap>> taps(int n, int m) {
  std::vector<std::vector<Tap>> out{size_t(m)};
  for (int j = 0; j < m; ++j) {
    const int64_t from = int64_t(j) * n, to = int64_t(j + 1) * n;  // in 1/m source pixels
    for (int i = int(from / m); i < n && int64_t(i) * m < to; ++i) {
      const int64_t a = std::max<int64_t>(from, int64_t(i) * m);
      const int64_t b = std::min<int64_t>(to, int64_t(i + 1) * m);
      if (b > a) out[size_t(j)].push_back({i, uint32_t(b - a)});
    }
  }
  return out;
}

}  // namespace

SDL_Rect picture_area(int w, int h) {
  // A 1000 x 600 window first gives a height of 750, which is too tall, so the area becomes 800 x
  // 600 at x = 100.
  int pw = w, ph = w * 3 / 4;
  if (ph > h) ph = h, pw = h * 4 / 3;
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, std::max(pw, 1), std::max(ph, 1)};
}

void average_scale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh) {
  const auto columns = taps(sw, dw), rows = taps(sh, dh);
  const uint64_t total = uint64_t(sw) * uint64_t(sh);
  std::vector<uint32_t> line(size_t(sw) * 3);
  for (int y = 0; y < dh; ++y) {
    // The output line's rows of the source, weighted, per channel.
    std::fill(line.begin(), line.end(), 0u);
    for (const Tap& r : rows[size_t(y)]) {
      const uint32_t* s = src + size_t(r.source) * size_t(sw);
      for (int x = 0; x < sw; ++x) {
        line[size_t(3 * x)] += r.weight * (s[x] >> 16 & 0xFF);
        line[size_t(3 * x + 1)] += r.weight * (s[x] >> 8 & 0xFF);
        line[size_t(3 * x + 2)] += r.weight * (s[x] & 0xFF);
      }
    }
    uint32_t* d = dst + size_t(y) * size_t(dw);
    for (int x = 0; x < dw; ++x) {
      uint64_t c[3] = {0, 0, 0};
      for (const Tap& t : columns[size_t(x)])
        for (int k = 0; k < 3; ++k) c[k] += uint64_t(t.weight) * line[size_t(3 * t.source + k)];
      uint32_t px = 0xFF000000u;
      // The weights of one output pixel sum to total, so adding half of it rounds to nearest and a
      // channel stays within 255, never spilling into its neighbour.
      for (int k = 0; k < 3; ++k) px |= uint32_t((c[k] + total / 2) / total) << (16 - 8 * k);
      d[x] = px;
    }
  }
}

void PictureScaler::draw(SDL_Renderer* renderer, const uint32_t* pixels, bool changed,
                         const SDL_Rect& area) {
  if (!texture_ || area.w != w_ || area.h != h_) {
    release();
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 area.w, area.h);
    w_ = area.w, h_ = area.h;
    scaled_.assign(size_t(w_) * size_t(h_), 0);
    // A new texture holds no picture yet, so it must be filled even if the caller reports no
    // change.
    changed = true;
  }
  if (!texture_) return;
  if (changed) {
    average_scale(pixels, vga::kWidth, vga::kHeight, scaled_.data(), w_, h_);
    SDL_UpdateTexture(texture_, nullptr, scaled_.data(), w_ * 4);
  }
  SDL_RenderCopy(renderer, texture_, nullptr, &area);
}

void PictureScaler::release() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  w_ = h_ = 0;
}

}  // namespace platform::host
