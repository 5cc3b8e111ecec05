// Animation nodes of the designs.
#include "runtime/ui/design/CUIAnime.h"

#include <cstdlib>

#include "runtime/Global.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"

// Plays an animation through a slot borrowed from the manager's pool on a drawable the node itself
// creates and deletes. Parse sets up both, and Update moves the sprite, steps the slot and draws.
// The slot can end and go to another taker meanwhile, so Update and the destructor check HoldsSlot
// before they touch it.
CUIAnime::~CUIAnime() {
  // The slot is cleared while its drawable still exists, and not at all once someone else has it.
  if (Manager() != nullptr && HoldsSlot()) Manager()->ClearAnimeSlot(slotIndex_);
  DeleteDrawTex(drawable_);
}

bool CUIAnime::HoldsSlot() const {
  // Flags alone would only show that the slot is in use; the drawable tells whose use it is.
  return slot_ != nullptr && slot_->GetFlags() != 0 && slot_->Drawable() == drawable_;
}

void CUIAnime::Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) {
  const int32_t textureId = GetTextureIdByFile(Param(0));
  Global* global = Global::Existing();
  if (global != nullptr && global->drawMgr != nullptr) {
    drawable_ = global->drawMgr->CreateDrawTexEx(CUITex::kDrawGroup, CUITex::kOwnerId, textureId);
  }
  position_ = ParsePosition(1);
  if (drawable_ != nullptr && Manager() != nullptr) {
    drawable_->packet.kind = DrawPacket::kScreenSpriteCopy;
    slotIndex_ = Manager()->TakeAnimeSlot(Name(), drawable_, &slot_);
  }
  if (slot_ != nullptr) {
    slot_->highDefinition = unscaled_ != 0;
    if (slot_->SetAnime(Param(2)) && slot_->GetAnime() != nullptr) slot_->SetFrame(slot_->GetAnime());
  }
  if (drawable_ != nullptr) {
    // Text that does not start with a number reads as 0, which scales the sprite to nothing.
    const float scale = std::strtof(Param(3), nullptr);
    drawable_->packet.scaleX = scale;
    drawable_->packet.scaleY = scale;
    drawable_->packet.SetColour(ParseColour(4));
  }
  ScalePosition(position_);
}

void CUIAnime::Update() {
  const Vec3 run = RunOffset();
  // Done ahead of the early return, so GetDrawPosition follows the running offset even when
  // nothing is drawn.
  drawPos_ = {run.x + position_.x, run.y + position_.y, run.z + position_.z};
  if (slot_ != nullptr && !HoldsSlot()) {
    // Its animation ended: the slot is the pool's again.
    slot_ = nullptr;
    // Only the references are dropped; clearing the slot here could stop another node's animation.
    slotIndex_ = -1;
  }
  if (drawable_ == nullptr || slot_ == nullptr) return;
  drawable_->SetPosVec(drawPos_);
  slot_->Step();
  // Read after Step, so drawing goes by the state this step left.
  const uint32_t flags = slot_->GetFlags();
  if ((flags & CAnimeSlot::kDrawn) != 0 && (flags & CAnimeSlot::kHidden) == 0) drawable_->Draw();
}
