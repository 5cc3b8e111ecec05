// World sprite drawing.
#include "runtime/draw/SpriteObject.h"

#include <cmath>
#include <numbers>

#include "runtime/draw/CDrawMgr.h"

// Fills the caller's packets from a sprite record and enters them with the draw manager. Draw is
// the entry point: it hands over to the sprite's callback if there is one, otherwise enters the
// shadow first and then runs the three packet helpers before entering the sprite. The helpers
// write only to the packet and leave the sprite unchanged.
void SpriteObject::SetPacketPos(const SpriteObject* sprite, DrawPacket* packet) {
  DrawPacket::SetGroundPos(packet, sprite->x, sprite->y, 0.0f, sprite->height, sprite->z);
}

void SpriteObject::SetPacketRect(DrawPacket* packet, const SpriteObject* sprite) {
  packet->textureId = sprite->textureId;
  // The shift moves only the corner of the source: x 0 with a shift of 64 reads from 64, at the
  // same width.
  packet->SetSrc({sprite->src.x + sprite->srcShiftU, sprite->src.y + sprite->srcShiftV, sprite->src.width,
                  sprite->src.height});
  packet->offsetX = sprite->offset.x;
  packet->offsetY = sprite->offset.y;
  packet->width = sprite->src.width;
  packet->height = sprite->src.height;
}

void SpriteObject::SetPacketRotation(const Vec2& offset, const Vec2& direction, DrawPacket* packet,
                                     const TexRect& rect, bool rotateOffset) {
  float angle = 0.0f;
  // A direction along +x, or a zero one, keeps the angle at exactly 0. (-1, 0) gives pi, which the
  // next step turns into -pi.
  if (direction.y != 0.0f || direction.x < 0.0f) {
    angle = std::atan2(direction.y, direction.x);
    if (angle >= std::numbers::pi_v<float>) angle -= 2.0f * std::numbers::pi_v<float>;
  }
  packet->rotation = angle;
  if (!rotateOffset) return;
  // The direction is the turn's (cos, sin) already.
  DrawPacket::SetPivotOffsetCosSin(offset, rect, packet, direction.x, direction.y);
}

bool SpriteObject::Draw(DrawPacket* shadow, CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet) {
  if (sprite == nullptr) return false;
  // The callback comes before the visible and manager checks, so it has to deal with a hidden
  // sprite or a null manager itself.
  if (sprite->drawCallback != nullptr) return sprite->drawCallback(manager, sprite, packet, shadow);
  if (sprite->visible == 0 || manager == nullptr) return false;
  bool result = false;
  if (shadow != nullptr) {
    DrawPacket::SetShadow(shadow, sprite->src.width, sprite->height, sprite->shadowScale);
    shadow->x = sprite->x;
    shadow->y = sprite->y;
    shadow->depth = 0.0f;
    result = manager->EntryPacket(shadow);
  }
  if (packet == nullptr) return result;
  // This writes the unturned offset, so it has to run before SetPacketRotation, which may turn it.
  SetPacketRect(packet, sprite);
  packet->scaleX = (sprite->flags & kMirrorX) != 0 ? -sprite->scale : sprite->scale;
  packet->scaleY = (sprite->flags & kMirrorY) != 0 ? -sprite->scale : sprite->scale;
  SetPacketRotation(sprite->offset, sprite->direction, packet, sprite->src, (sprite->flags & kRotateOffset) != 0);
  SetPacketPos(sprite, packet);
  if ((sprite->flags & kOutline) != 0) EntryPacketOutline(manager, packet);
  return manager->EntryPacket(packet);
}
