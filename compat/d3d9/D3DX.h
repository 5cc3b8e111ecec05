// The helper library calls the game makes: textures from image files and memory, scaling matrices, sprites.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/Device.h"
#include "compat/d3d9/Texture.h"

namespace compat::d3dx {

using d3d9::HRESULT;

inline constexpr uint32_t kDefault = 0xFFFFFFFFu;
// Triangle filtering with mirroring: what the game asks for; the stand-in
// keeps every image at its exact size, so no filter ever runs.
inline constexpr uint32_t kFilterTriangleMirror = 0x70004;

// How an image becomes a texture. The texture always has the image's exact
// size and one level in 32-bit ARGB; pixels equal to colorKey (0: none)
// become transparent black.
struct TextureLoad {
  d3d9::Pool pool = d3d9::Pool::Managed;
  d3d9::Color colorKey = 0;
  uint32_t filter = kFilterTriangleMirror;
  uint32_t mipFilter = kFilterTriangleMirror;
};

// PNG or BMP from a file, read through the file reader below. kInvalidData
// for an image that does not decode, kNotAvailable for a file that cannot be read.
HRESULT CreateTextureFromFileEx(d3d9::Device* device, const char* path, const TextureLoad& load,
                                d3d9::Texture** texture);
HRESULT CreateTextureFromFileInMemoryEx(d3d9::Device* device, const void* data, uint32_t size,
                                        const TextureLoad& load, d3d9::Texture** texture);

// How file loads read a path; the default reads a game path under the game folder.
using FileReader = std::function<bool(const char* path, std::vector<uint8_t>& bytes)>;
void SetFileReader(FileReader reader);

d3d9::Matrix* MatrixScaling(d3d9::Matrix* out, float sx, float sy, float sz);

}  // namespace compat::d3dx
