// CUIAnime: a design node that plays a named animation of the common animation table on a sprite.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CBaseUI.h"

class CAnimeSlot;
class CDrawTex;

class CUIAnime : public CBaseUI {
 public:
  explicit CUIAnime(bool unscaled) : CBaseUI(unscaled) {}
  // Gives the pool slot back and releases the drawable.
  ~CUIAnime() override;

  // Texture file, position (scaled), animation name, scale (a decimal
  // fraction), colour. Takes a slot of the design table's animation pool;
  // with none free the node draws nothing.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  // Moves the sprite after the running offset, steps the animation and draws it while it is shown.
  void Update() override;

  CAnimeSlot* Slot() const { return slot_; }
  int SlotIndex() const { return slotIndex_; }
  CDrawTex* Drawable() const { return drawable_; }

 private:
  // The pool slot is still this node's: its "end" row frees it, and another
  // design may have taken it since.
  bool HoldsSlot() const;

  CDrawTex* drawable_ = nullptr;
  CAnimeSlot* slot_ = nullptr;
  int slotIndex_ = -1;
};
