// Image loading into textures, and matrices.
#include "compat/d3d9/D3DX.h"

#include <utility>

#include "compat/image/ImageCodec.h"
#include "compat/win32/File.h"

namespace compat::d3dx {
namespace {

// Turns encoded image bytes into textures and builds scaling matrices. The file route fetches the
// bytes through a replaceable reader and passes them to the memory route, which decodes them,
// applies the colour key and moves the pixels into the device. Both routes clear the caller's
// pointer before doing any work, so a failed load leaves null there. The reader is one setting
// shared by all loads.
bool ReadGameFile(const char* path, std::vector<uint8_t>& bytes) { return compat::ReadWholeFile(path, bytes); }

// The static lives inside the function so that it is built on first use, whatever the order of
// static initialisation.
FileReader& Reader() {
  static FileReader reader = ReadGameFile;
  return reader;
}

}  // namespace

// An empty function restores the default, so Reader() always yields something callable; calling an
// empty std::function would throw.
void SetFileReader(FileReader reader) { Reader() = reader ? std::move(reader) : FileReader(ReadGameFile); }

HRESULT CreateTextureFromFileInMemoryEx(d3d9::Device* device, const void* data, uint32_t size,
                                        const TextureLoad& load, d3d9::Texture** texture) {
  if (texture == nullptr) {
    return d3d9::kInvalidCall;
  }
  *texture = nullptr;
  if (device == nullptr || data == nullptr || size == 0) {
    return d3d9::kInvalidCall;
  }
  compat::image::Image image;
  if (!compat::image::Decode({static_cast<const uint8_t*>(data), size}, image)) {
    return d3d9::kInvalidData;
  }
  // Has to happen before the move below, which gives the pixels away.
  compat::image::ApplyColorKey(image, load.colorKey);
  return device->CreateTextureFromPicture(std::move(image), load.pool, texture);
}

HRESULT CreateTextureFromFileEx(d3d9::Device* device, const char* path, const TextureLoad& load,
                                d3d9::Texture** texture) {
  if (texture == nullptr) {
    return d3d9::kInvalidCall;
  }
  *texture = nullptr;
  if (path == nullptr) {
    return d3d9::kInvalidCall;
  }
  std::vector<uint8_t> bytes;
  // An empty file counts as one that cannot be read.
  if (!Reader()(path, bytes) || bytes.empty()) {
    return d3d9::kNotAvailable;
  }
  // The memory route takes a 32-bit size; without this check a file of 0x100000010 bytes would be
  // passed on as 16.
  if (bytes.size() > 0xFFFFFFFFu) {
    return d3d9::kInvalidData;
  }
  return CreateTextureFromFileInMemoryEx(device, bytes.data(), uint32_t(bytes.size()), load, texture);
}

d3d9::Matrix* MatrixScaling(d3d9::Matrix* out, float sx, float sy, float sz) {
  *out = d3d9::Matrix{};
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

}  // namespace compat::d3dx
