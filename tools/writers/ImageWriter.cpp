// Picture fixtures through the game's own PNG and BMP encoders.
#include "tools/writers/ImageWriter.h"

#include <algorithm>

namespace hgtools {

// Keeps one picture in memory as rows of colour words and encodes it on demand. The constructor
// sizes the pixels and Fill overwrites parts of them. Png and Bmp encode the current state into a
// new buffer, which WritePng and WriteBmp pass on to a file.
ImageWriter::ImageWriter(uint32_t width, uint32_t height, uint32_t argb) {
  image_.width = width;
  image_.height = height;
  image_.pixels.assign(size_t(width) * height, argb);
}

ImageWriter& ImageWriter::Fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  // The sum is 64-bit so that x + width cannot overflow. With x -2 and width 5, columns 0 to 2 are
  // filled; a zero or negative width fills none.
  const int64_t right = std::min<int64_t>(int64_t(x) + width, image_.width);
  const int64_t bottom = std::min<int64_t>(int64_t(y) + height, image_.height);
  for (int64_t row = top; row < bottom; ++row) {
    for (int64_t column = left; column < right; ++column) {
      image_.pixels[size_t(row) * image_.width + size_t(column)] = argb;
    }
  }
  return *this;
}

std::vector<uint8_t> ImageWriter::Png() const {
  std::vector<uint8_t> bytes;
  compat::image::EncodePng(image_, bytes);
  return bytes;
}

std::vector<uint8_t> ImageWriter::Bmp(bool alpha) const {
  std::vector<uint8_t> bytes;
  compat::image::EncodeBmp(image_, bytes, alpha);
  return bytes;
}

bool ImageWriter::WritePng(const std::string& path) const {
  const std::vector<uint8_t> bytes = Png();
  // An empty encoding returns false before any file is written.
  return !bytes.empty() && compat::image::WriteFile(path, bytes);
}

bool ImageWriter::WriteBmp(const std::string& path, bool alpha) const {
  const std::vector<uint8_t> bytes = Bmp(alpha);
  return !bytes.empty() && compat::image::WriteFile(path, bytes);
}

}  // namespace hgtools
