// OptionPicture: the full-screen pictures of the how-to and controls pages: their drawables, placing a sub-texture centred, and releasing them together.
#pragma once

#include <cstdint>

class CDrawTex;

namespace optionpicture {

// Every drawable of the two picture pages belongs to this owner and goes at Exit.
constexpr uint32_t kOwnerId = 255;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The texture slots the game loads the pictures into at start-up.
constexpr int kHowtoSlot = 88;
constexpr int kControlsSlot = 89;

// An untextured screen-space drawable of that size and colour at that depth
// (null when the pool is full; every user copes with that).
CDrawTex* Create(float width, float height, uint32_t colour, float depth);

// Builds sub-texture index of slot (one more reference) and gives it to the
// drawable at the texture's own size, centred on the screen. When the pack
// lacks it, the drawable shows nothing and the answer is false.
bool Place(CDrawTex* drawable, int slot, int index);
// Where the placed picture sits when centred.
int CentredX(const CDrawTex& drawable);
int CentredY(const CDrawTex& drawable);
int Width(const CDrawTex& drawable);

// One reference of the sub-texture fewer (nothing when it was never built).
void Release(int slot, int index);
// The pages' end: text slots 0 to 3 emptied and every drawable of the owner
// released.
void ReleaseAll();

}  // namespace optionpicture
