// Writes small PNG and BMP pictures (solid colours, rectangles, single pixels) for fixtures and sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/image/ImageCodec.h"

namespace hgtools {

class ImageWriter {
 public:
  // A width x height picture filled with one 0xAARRGGBB colour.
  ImageWriter(uint32_t width, uint32_t height, uint32_t argb = 0xFF000000u);

  // Rectangles are clipped to the picture.
  ImageWriter& Fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb);
  ImageWriter& Set(int32_t x, int32_t y, uint32_t argb) { return Fill(x, y, 1, 1, argb); }

  const compat::image::Image& Picture() const { return image_; }

  std::vector<uint8_t> Png() const;
  // alpha: 32-bit with an alpha mask; otherwise 24-bit, every pixel opaque.
  std::vector<uint8_t> Bmp(bool alpha = false) const;
  bool WritePng(const std::string& path) const;
  bool WriteBmp(const std::string& path, bool alpha = false) const;

 private:
  compat::image::Image image_;
};

}  // namespace hgtools
