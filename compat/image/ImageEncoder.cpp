// PNG and BMP encoding through stb's writer, kept static to this file so no other user of stb can clash with it.
//
// The encoder only ever sees the game's own pictures (screenshots, fixtures,
// the sample data), so the sanitizer build compiles this file without its
// instrumentation (CMakeLists.txt): instrumented, the writer's match search
// made writing the sample data take a minute. The decoder reads outside files
// and stays instrumented in its own file.
#include "compat/image/ImageCodec.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop
// The library is in: its switches end here, not in the files built after this one.
#undef STB_IMAGE_WRITE_STATIC
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#undef STBI_WRITE_NO_STDIO

namespace compat::image {
namespace {

bool Consistent(const Image& image) {
  return image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide &&
         image.pixels.size() == size_t(image.width) * image.height;
}

// stb writes bytes in R, G, B, A order.
std::vector<uint8_t> ToRgba(const Image& image, int channels) {
  std::vector<uint8_t> bytes(image.pixels.size() * size_t(channels));
  uint8_t* out = bytes.data();
  for (uint32_t argb : image.pixels) {
    *out++ = uint8_t(argb >> 16);
    *out++ = uint8_t(argb >> 8);
    *out++ = uint8_t(argb);
    if (channels == 4) {
      *out++ = uint8_t(argb >> 24);
    }
  }
  return bytes;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* first = static_cast<const uint8_t*>(data);
  out->insert(out->end(), first, first + size);
}

}  // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>& out) {
  if (!Consistent(image)) {
    return false;
  }
  std::vector<uint8_t> rgba = ToRgba(image, 4);
  out.clear();
  // The sample data writes megabytes of flat placeholder art: the lightest
  // deflate the writer offers and one fixed row filter (no search over all
  // five per row) keep those files small and take a fraction of the time.
  stbi_write_png_compression_level = 1;
  stbi_write_force_png_filter = 1;
  return stbi_write_png_to_func(AppendBytes, &out, int(image.width), int(image.height), 4, rgba.data(),
                                int(image.width) * 4) != 0;
}

bool EncodeBmp(const Image& image, std::vector<uint8_t>& out, bool alpha) {
  if (!Consistent(image)) {
    return false;
  }
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> bytes = ToRgba(image, channels);
  out.clear();
  return stbi_write_bmp_to_func(AppendBytes, &out, int(image.width), int(image.height), channels, bytes.data()) != 0;
}

}  // namespace compat::image
