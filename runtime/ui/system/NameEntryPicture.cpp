// The name entries' portrait and their starting name.
#include "runtime/ui/system/NameEntryPicture.h"

#include <cstdio>
#include <cstring>

#include "runtime/draw/CDrawTex.h"
#include "runtime/save/SaveData.h"
#include "runtime/services/ServiceWrappers.h"

namespace nameentrypicture {

CDrawTex* Create(uint32_t owner, int32_t texture) {
  CDrawTex* picture = CreateDrawTexEx(kGroup, owner, texture);
  if (picture == nullptr) return nullptr;
  picture->SetSrcRect(kU, kV, kSize, kSize);
  // The destination stays at the cell's 32 pixels and the scale doubles it, giving 64 on the
  // screen.
  picture->SetDestRect(0.0f, 0.0f, kSize, kSize);
  picture->packet.scaleX = kScale;
  picture->packet.scaleY = kScale;
  return picture;
}

// Reads no further than the field's size, so a full field without an end is still taken whole; a
// null field gives an empty name.
std::string StoredName(const char* field) {
  return field != nullptr ? std::string(field, strnlen(field, SaveData::kNameSize)) : std::string();
}

void StoreName(char* field, const char* name) {
  // The end needs a byte too: in the 32-byte field a name of 31 bytes is stored and one of 32 is
  // refused, not cut.
  if (field == nullptr || name == nullptr || strnlen(name, SaveData::kNameSize) >= SaveData::kNameSize) return;
  std::snprintf(field, SaveData::kNameSize, "%s", name);
}

}  // namespace nameentrypicture
