// OptionPicturePage: what the how-to and controls pages share: their state's end, leaving through cancel, and the full-screen pictures they place centred and release together.
#pragma once

#include <cstdint>

#include "frontend/EmbeddablePage.h"

class CDrawTex;

class OptionPicturePage : public EmbeddablePage {
 public:
  // Both pages count their states up to this one and stop there.
  static constexpr int32_t kFinishedState = 4;
  // Every drawable of the two pages belongs to this owner and goes at Exit.
  static constexpr uint32_t kOwnerId = 255;
  // The texture slots the game loads the pictures into at start-up.
  static constexpr int kHowtoSlot = 88;
  static constexpr int kControlsSlot = 89;
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 720;
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;

  bool IsFinished() override { return state_ == kFinishedState; }
  int PostDraw() override { return 0; }

  int32_t CurrentState() const { return state_; }
  // The scene asked for on layer 3 once the page runs as a scene: 1 (none)
  // until cancel, then the options menu.
  int32_t NextId() const { return nextId_; }

 protected:
  explicit OptionPicturePage(uint8_t embedded) : EmbeddablePage(embedded) {}

  // Cancel pressed this frame: then the page leaves towards the options menu
  // through the given state, with the cancel sound. Whether it was.
  bool TakeCancel(int32_t nextState);
  // The finished state's frame: as a scene, the options menu again on
  // layer 3 (every frame until it comes); embedded, nothing.
  void LeaveWhenFinished() { LeaveAsScene(nextId_); }
  // The pages' end: text slots 0 to 3 emptied and every drawable of the owner
  // released.
  static void ReleaseAll();

  // An untextured screen-space drawable of that size and colour at that depth
  // (null when the pool is full; the pages cope with that).
  static CDrawTex* CreatePicture(float width, float height, uint32_t colour, float depth);
  // Builds sub-texture index of slot (one more reference) and gives it to the
  // drawable at the texture's own size, centred on the screen. When the pack
  // lacks it, the drawable shows nothing and the answer is false.
  static bool Place(CDrawTex* drawable, int slot, int index);
  // Where the placed picture sits when centred, and its width.
  static int CentredX(const CDrawTex& drawable);
  static int CentredY(const CDrawTex& drawable);
  static int Width(const CDrawTex& drawable);
  // The picture drawn at x, its y centred (nothing without a drawable).
  static void DrawAtX(CDrawTex* drawable, int x);
  // One reference of the sub-texture fewer (nothing when it was never built).
  static void Release(int slot, int index);

  int32_t state_ = 0;
  int32_t nextId_ = 1;
};
