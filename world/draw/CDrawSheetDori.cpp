// CDrawSheetDori: the knight's and the princess's shared drawing straight from their sheets: field cells, the sheets' lifetime, previews and shadows.
#include "world/draw/CDrawSheetDori.h"

#include <string_view>

#include "platform/graphics/LookFlag.h"
#include "runtime/draw/CDrawTex.h"
#include "world/draw/CTextureBank.h"
#include "world/draw/DrawDoriRoot.h"
#include "world/draw/PartTextures.h"

CDrawSheetDori::CDrawSheetDori(uint32_t owner, const Layout& layout) : CDrawFixedDori(owner), layout_(layout) {
  // Several drawers of one set share its battle sheet: it is built with the
  // first and freed with the last.
  CTextureBank::HoldSet(layout_.setName, *layout_.holders);
}

CDrawSheetDori::~CDrawSheetDori() { CTextureBank::DropSet(layout_.setName, *layout_.holders); }

int32_t CDrawSheetDori::SheetId(int slot) const { return dori_parts::ResolveId(slot, layout_.setName); }

bool CDrawSheetDori::SwapFieldTexture(int slot, int32_t, int32_t, const char* name) {
  if (name == nullptr || std::string_view(name) != "base") return true;
  return dori_parts::BuildIfMissing(slot, layout_.setName);
}

void CDrawSheetDori::RebuildField(int, bool force) {
  if (!force && FieldCacheCurrent()) return;
  // A sheet that cannot be built leaves the picture blank until a forced rebuild.
  SwapFieldTexture(kSlotBodyField, 0, 0, "base");
  fieldCache_ = Parts();
}

void CDrawSheetDori::RebuildBattle(int, bool force) {
  if (!force && BattleCacheCurrent()) return;
  battleCache_ = Parts();
}

void CDrawSheetDori::SetFieldPicture(DrawPacket* packet, float atX, float atY, float atScale, int atDirection,
                                     int atFrame) {
  if (packet == nullptr) return;
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  const float cell = layout_.fieldCell;
  packet->textureId = SheetId(kSlotBodyField);
  // Rows up, right, down; left is the right row mirrored, frames 1 and 2 traded.
  if (atDirection == 3) {
    packet->SetSrc({MirroredColumn(atFrame) * cell, cell, -cell, cell});
  } else {
    packet->SetSrc({float(atFrame) * cell, float(atDirection) * cell, cell, cell});
  }
  packet->SetDest({0.0f, 0.0f, cell, cell});
  packet->x = atX + 32.0f - atScale * layout_.fieldHalfWidth;
  packet->y = atY - atScale * 64.0f + (IsClassicLook() ? 16.0f : 0.0f);
  packet->depth = PictureDepth(atY);
  AdjustGroundHeight(packet, atX, atY);
}

void CDrawSheetDori::PlacePreview(CDrawTex* drawable, float atX, float atY, float atScale, int atDirection,
                                  int atFrame, bool battle) {
  if (drawable == nullptr) return;
  DrawPacket& packet = drawable->packet;
  if (battle) {
    SetBattlePicture(&packet, atX, atY, atScale, atDirection, atFrame);
    if (IsClassicLook()) packet.y -= 32.0f;
    packet.depth = 100.0f;
    packet.width *= 0.5f;
    packet.height *= 0.5f;
  } else {
    SetFieldPicture(&packet, atX, atY, atScale, atDirection, atFrame);
    packet.depth = 8.0f;
  }
  packet.scaleX = atScale;
  packet.scaleY = atScale;
  drawable->Draw();
}

void CDrawSheetDori::DrawPictureShadow(float atX, float atY, uint32_t colour) {
  CDrawTex* picture = Picture();
  if (picture == nullptr) return;
  if (IsClassicLook()) {
    // The sheets stand on the ground: the hero's height is not taken off.
    if (colour == 0xFFFFFFFFu || battleMode != 0) return;
    SpawnClassicShadow(atX, atY + layout_.classicShadowY, layout_.classicShadowScale, colour, false);
    return;
  }
  const DrawPacket& packet = picture->packet;
  if (battleMode != 0) {
    SubmitFlatShadow(atX - layout_.shadowBattleX * packet.width, atY - 0.14f * packet.height);
    return;
  }
  const float shadowX = atX + 32.0f - layout_.fieldHalfWidth * packet.scaleX;
  const float shadowY =
      atY + 0.575f * packet.height - OwnHeroHeight() - (64.0f * packet.scaleY + layout_.shadowFieldLift);
  SubmitFlatShadow(shadowX, shadowY);
}
