// NameEntryPicture: what the classic modes' name entries share: the portrait beside the name (a 32-pixel cell of the mode's sheet at twice its size) and the stored name the keyboard starts from.
#pragma once

#include <cstdint>
#include <string>

class CDrawTex;

namespace nameentrypicture {

inline constexpr int kGroup = 4;
inline constexpr float kU = 0.0f;
inline constexpr float kV = 64.0f;
inline constexpr float kSize = 32.0f;
inline constexpr float kScale = 2.0f;

// The portrait drawable of the owner on that texture, or null when the draw manager has no room.
CDrawTex* Create(uint32_t owner, int32_t texture);
// A save block's name field, which may fill its 32 bytes without an end.
std::string StoredName(const char* field);
// The entered name written into the 32-byte field with its end; a name too
// long for it leaves the stored one as it was.
void StoreName(char* field, const char* name);

}  // namespace nameentrypicture
