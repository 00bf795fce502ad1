// The window's picture: its 4:3 area for window sizes, and the scaling into it, which gives
// every pixel row and column of the picture the same thickness; drawn through the software
// renderer (no display needed) as the window draws it.
#include "platform/host/window_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::host {
namespace {

TEST(WindowScale, PictureAreaForWindowSizes) {
  const struct {
    int w, h;
    SDL_Rect area;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       // the window as it opens
      {1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
      {800, 900, {0, 150, 800, 600}},     // tall: bars above and below
      {640, 350, {87, 0, 466, 350}},      // smaller than the picture's lines
      {1, 1, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const SDL_Rect a = picture_area(c.w, c.h);
    EXPECT_EQ(a.x, c.area.x) << c.w << "x" << c.h;
    EXPECT_EQ(a.y, c.area.y) << c.w << "x" << c.h;
    EXPECT_EQ(a.w, c.area.w) << c.w << "x" << c.h;
    EXPECT_EQ(a.h, c.area.h) << c.w << "x" << c.h;
  }
}

// The thickness of 50 picture rows (and of 50 columns) in a picture scaled to dw x dh: the green
// brightness, 255 a pixel, summed along the middle of each. Row 100 + k is white in columns
// 8k to 8k + 7 alone, column 450 + k in rows 7k to 7k + 6 alone, so one scaling shows them all.
struct Thicknesses {
  std::vector<int> rows, columns;
};
Thicknesses thicknesses(int dw, int dh) {
  std::vector<uint32_t> src(640 * 350, 0xFF000000u), dst(size_t(dw) * size_t(dh));
  for (int k = 0; k < 50; ++k) {
    for (int x = 8 * k; x < 8 * k + 8; ++x) src[size_t(100 + k) * 640 + size_t(x)] = 0xFFFFFFFFu;
    for (int y = 7 * k; y < 7 * k + 7; ++y) src[size_t(y) * 640 + size_t(450 + k)] = 0xFFFFFFFFu;
  }
  average_scale(src.data(), 640, 350, dst.data(), dw, dh);
  auto green = [&](int x, int y) { return int(dst[size_t(y) * size_t(dw) + size_t(x)] >> 8 & 0xFF); };
  Thicknesses t;
  for (int k = 0; k < 50; ++k) {
    const int x = (16 * k + 8) * dw / 1280, y = (14 * k + 7) * dh / 700;
    int row = 0, column = 0;
    for (int yy = 0; yy < dh; ++yy) row += green(x, yy);
    for (int xx = dw * 400 / 640 + 1; xx < dw; ++xx) column += green(xx, y);
    t.rows.push_back(row);
    t.columns.push_back(column);
  }
  return t;
}

TEST(WindowScale, EveryRowAndColumnComesOutEquallyThick) {
  const struct {
    int dw, dh;
  } windows[] = {{640, 480}, {1440, 1080}, {466, 350}, {320, 240}};
  for (const auto& w : windows) {
    // 35 rows make 48 lines at 480: a whole turn of the pattern, and more.
    const Thicknesses t = thicknesses(w.dw, w.dh);
    for (int k = 0; k < 50; ++k) {
      EXPECT_NEAR(t.rows[size_t(k)], 255 * w.dh / 350, 2) << w.dh << " lines, row " << 100 + k;
      EXPECT_NEAR(t.columns[size_t(k)], 255 * w.dw / 640, 2)
          << w.dw << " columns, column " << 450 + k;
    }
  }
}

TEST(WindowScale, TheWindowDrawsTheScaledPicture) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(surface) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer) << SDL_GetError();
  std::vector<uint32_t> picture(640 * 350);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | uint32_t(i * 2654435761u);
  const SDL_Rect area = picture_area(800, 600);
  std::vector<uint32_t> expected(size_t(area.w) * size_t(area.h));
  average_scale(picture.data(), 640, 350, expected.data(), area.w, area.h);
  {
    PictureScaler scaler;
    scaler.draw(renderer, picture.data(), true, area);
    SDL_RenderPresent(renderer);
    int wrong = 0;
    for (int y = 0; y < area.h; ++y)
      for (int x = 0; x < area.w; ++x) {
        const auto* line = static_cast<const uint32_t*>(surface->pixels) +
                           size_t(area.y + y) * size_t(surface->pitch / 4);
        wrong += line[area.x + x] != expected[size_t(y) * size_t(area.w) + size_t(x)];
      }
    EXPECT_EQ(wrong, 0);
    scaler.release();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace platform::host
