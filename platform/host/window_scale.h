// How the window shows the 640 x 350 picture: in the largest 4:3 area of the window, centred,
// each output pixel the average of the picture's pixels under it, so that every pixel row and
// column comes out equally thick (a plain stretch by 480/350 draws every third row twice as
// thick; smoothing by interpolation still makes some rows a third thicker than others).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::host {

// The 4:3 area of a window whose renderer has w x h output pixels (at least 1 x 1).
SDL_Rect picture_area(int w, int h);

// Scales sw x sh ARGB pixels to dw x dh: each output pixel the average of the source area it
// covers (the alpha channel comes out opaque).
void average_scale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh);

// Draws the picture into an area through a texture of the area's size, scaled anew when the
// picture or the area's size changed.
class PictureScaler {
 public:
  PictureScaler() = default;
  ~PictureScaler() { release(); }
  PictureScaler(const PictureScaler&) = delete;
  PictureScaler& operator=(const PictureScaler&) = delete;

  // pixels: the 640 x 350 picture; changed: it differs from the last one drawn.
  void draw(SDL_Renderer* renderer, const uint32_t* pixels, bool changed, const SDL_Rect& area);
  // Gives the texture back (before its renderer goes).
  void release();

 private:
  SDL_Texture* texture_ = nullptr;
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> scaled_;
};

}  // namespace platform::host
