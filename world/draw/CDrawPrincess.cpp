// CDrawPrincess: the princess's sheet measures and her battle cells (one column of frames in the classic look).
#include "world/draw/CDrawPrincess.h"

#include "platform/graphics/LookFlag.h"

namespace {

int g_livePrincesses = 0;

constexpr CDrawSheetDori::Layout kPrincessLayout{CDrawPrincess::kSetName, 192.0f, 96.0f, 0.44f, 12.0f, 72.0f, 2.0f,
                                                 &g_livePrincesses};

}  // namespace

CDrawPrincess::CDrawPrincess() : CDrawSheetDori(kOwnerId, kPrincessLayout) {}

void CDrawPrincess::SetBattlePicture(DrawPacket* packet, float atX, float atY, float, int atDirection,
                                     int atFrame) {
  if (packet == nullptr) return;
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  packet->textureId = SheetId(kSlotBodyBattle);
  const int mirrored = atDirection >= 2 ? 1 : 0;
  const float width = mirrored != 0 ? -384.0f : 384.0f;
  if (IsClassicLook()) {
    packet->SetSrc({float(mirrored * 384), float(atFrame * 256), width, 256.0f});
    packet->SetDest({0.0f, 0.0f, 384.0f, 256.0f});
    packet->y = atY + 64.0f;
  } else {
    packet->SetSrc(NewLookBattleCell(atFrame, atDirection, 384.0f, 360.0f));
    packet->SetDest({0.0f, 0.0f, 384.0f, 360.0f});
    packet->y = atY;
  }
  packet->x = atX;
  // Her battle picture keeps one depth in every scene.
  packet->depth = 10.0f;
}
