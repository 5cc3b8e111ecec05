// CatEntry: one sub-texture of a texture pack, built on demand and shared by reference count; "cat" entries are atlases of children.
#pragma once

#include <cstdint>
#include <vector>

#include "compat/d3d9/Texture.h"

struct CatEntry {
  char name[25] = {};  // the container entry's 24-byte name, always terminated
  char type[5] = {};   // "cat" for an atlas; "png" or "bmp" for an image
  uint32_t size = 0;
  const uint8_t* data = nullptr;  // inside the owning slot's pack buffer
  compat::d3d9::Texture* texture = nullptr;
  int32_t referenceCount = 0;  // builds not yet released
  compat::d3d9::Surface* surface = nullptr;  // only while an atlas is being composed
  bool rebuild = false;       // released for a device reset, to be built again
  int32_t rebuildCount = 0;   // the references it had then, given back by the rebuild
  std::vector<CatEntry> children;  // an atlas's images, in container order

  bool IsAtlas() const { return type[0] == 'c' && type[1] == 'a' && type[2] == 't' && type[3] == '\0'; }
};
