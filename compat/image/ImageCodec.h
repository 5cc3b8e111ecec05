// Image decoding (PNG, BMP) into 32-bit ARGB pixels with a colour key, and PNG/BMP encoding for screenshots and fixtures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace compat::image {

// Pixels are 32-bit 0xAARRGGBB words, rows top to bottom, no padding.
struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

// Largest side the decoder accepts; a bigger header is refused before any
// pixel memory is taken.
inline constexpr uint32_t kMaxSide = 4096;

// Decodes a PNG or BMP image. False (with a reason in *error when given) for
// anything else, a damaged file or a side above kMaxSide.
bool Decode(std::span<const uint8_t> bytes, Image& out, std::string* error = nullptr);

// Reads the width and height from the header without decoding the pixels.
bool PeekSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height);

// Every pixel exactly equal to key becomes transparent black; key 0 means no key.
void ApplyColorKey(Image& image, uint32_t key);

// Encoders; false when the image is empty or inconsistent.
bool EncodePng(const Image& image, std::vector<uint8_t>& out);
// alpha: a 32-bit bitmap with an alpha mask; otherwise 24-bit (alpha dropped).
bool EncodeBmp(const Image& image, std::vector<uint8_t>& out, bool alpha);

// Writes bytes to a file; false (and one log line) when it cannot.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes);
bool WritePng(const std::string& path, const Image& image);

}  // namespace compat::image
