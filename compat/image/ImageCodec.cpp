// PNG and BMP decoding through stb, kept static to this file so no other user of stb can clash with it.
#include "compat/image/ImageCodec.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "compat/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop
// The library is in: its switches end here, not in the files built after this one.
#undef STB_IMAGE_STATIC
#undef STB_IMAGE_IMPLEMENTATION
#undef STBI_ONLY_PNG
#undef STBI_ONLY_BMP
#undef STBI_NO_STDIO

namespace compat::image {
namespace {

// Decodes PNG and BMP bytes into ARGB words and writes finished bytes to disk. Decode reads the
// header through PeekSize and checks the limits before stb allocates pixels, and it fills the
// output image only once everything has succeeded. Failures come back as false, with a reason
// where the caller gave a string for it. WritePng encodes in memory first, so an image that cannot
// be encoded leaves no file behind.
bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) {
    *error = reason;
  }
  return false;
}

}  // namespace

bool PeekSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height) {
  // stb takes the length as an int, so a longer input would be cut or turn negative in the cast.
  if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max())) {
    return false;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) == 0 || w <= 0 || h <= 0) {
    return false;
  }
  width = uint32_t(w);
  height = uint32_t(h);
  return true;
}

bool Decode(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  uint32_t width = 0;
  uint32_t height = 0;
  if (!PeekSize(bytes, width, height)) {
    return Fail(error, "not a PNG or BMP image");
  }
  if (width > kMaxSide || height > kMaxSide) {
    return Fail(error, "image too large");
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the loop below relies on; channels
  // reports the file's own count.
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
  if (rgba == nullptr) {
    return Fail(error, stbi_failure_reason());
  }
  // The loop and the copy below use the size from the header, so the decoded buffer must have
  // exactly that size.
  if (uint32_t(w) != width || uint32_t(h) != height) {
    stbi_image_free(rgba);
    return Fail(error, "inconsistent image header");
  }
  // The bytes become ARGB words in stb's own buffer, which the pixels then
  // copy once: no zero-filled store that every pixel overwrites.
  const size_t count = size_t(width) * height;
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* in = rgba + 4 * i;
    // All four bytes are read before the word overwrites them in place. R 12, G 34, B 56, A FF
    // (hex) gives 0xFF123456.
    const uint32_t pixel = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    std::memcpy(rgba + 4 * i, &pixel, sizeof pixel);
  }
  const auto* words = reinterpret_cast<const uint32_t*>(rgba);
  out.width = width;
  out.height = height;
  out.pixels.assign(words, words + count);
  stbi_image_free(rgba);
  return true;
}

void ApplyColorKey(Image& image, uint32_t key) {
  if (key == 0) {
    return;
  }
  for (uint32_t& pixel : image.pixels) {
    // Alpha takes part in the comparison: the key 0xFF000000 clears opaque black but leaves
    // 0x80000000 alone.
    if (pixel == key) {
      pixel = 0;
    }
  }
}

bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    compat::LogLine("image: cannot write %s", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here first. The
  // file is closed after a short write too, and what was written stays.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) {
    compat::LogLine("image: short write to %s", path.c_str());
  }
  return ok && closed;
}

bool WritePng(const std::string& path, const Image& image) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, bytes)) {
    compat::LogLine("image: nothing to write to %s", path.c_str());
    return false;
  }
  return WriteFile(path, bytes);
}

}  // namespace compat::image
