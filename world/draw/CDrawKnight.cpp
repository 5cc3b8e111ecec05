// CDrawKnight: the knight's sheet measures and his battle cells.
#include "world/draw/CDrawKnight.h"

#include "platform/graphics/LookFlag.h"

namespace {

// Counts the live knights for the base class, which reaches it through the layout's holders
// pointer.
int g_liveKnights = 0;

// Must have static storage: the base class keeps a reference to it, not a copy.
constexpr CDrawSheetDori::Layout kKnightLayout{CDrawKnight::kSetName, 128.0f, 64.0f, 0.55f, 0.0f, 32.0f, 1.0f,
                                               &g_liveKnights};

}  // namespace

CDrawKnight::CDrawKnight() : CDrawSheetDori(kOwnerId, kKnightLayout) {}

void CDrawKnight::SetBattlePicture(DrawPacket* packet, float atX, float atY, float, int atDirection, int atFrame) {
  if (packet == nullptr) return;
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  packet->textureId = SheetId(kSlotBodyBattle);
  const int mirrored = atDirection >= 2 ? 1 : 0;
  const float width = mirrored != 0 ? -256.0f : 256.0f;
  if (IsClassicLook()) {
    // A negative width reads leftwards, so the start moves to the cell's right edge: frame 1
    // mirrored starts at 512 and runs back to 256.
    packet->SetSrc({float((atFrame + mirrored) * 256), 0.0f, width, 256.0f});
  } else {
    packet->SetSrc(NewLookBattleCell(atFrame, atDirection, 256.0f, 256.0f));
  }
  packet->SetDest({0.0f, 0.0f, 256.0f, 256.0f});
  packet->x = atX;
  packet->y = atY + 64.0f;
  packet->depth = PictureDepth(atY);
}
