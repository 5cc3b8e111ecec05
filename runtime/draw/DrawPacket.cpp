// Draw packet filling helpers.
#include "runtime/draw/DrawPacket.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "runtime/draw/CDrawMgr.h"

namespace {

// Fills draw packets for ground sprites, shadows and turned rectangles, and enters black outline
// copies. Setup gives a packet its full set of drawing values, while the other fillers write only
// the fields they deal with and leave the rest to the caller. EntryRect and EntryPacketOutline
// also pass packets on to the manager.
constexpr int32_t kShadowSheet = 70;
constexpr uint32_t kShadowColour = 0xC8FFFFFFu;
constexpr uint32_t kOutlineBlack = 0xFF000000u;
constexpr float kOutlineDepthStep = 0.001f;

}  // namespace

void DrawPacket::Setup(DrawPacket* p, int kind, int layer, int32_t textureId, float x, float y, float depth,
                       float offsetX, float offsetY, float width, float height, float srcU, float srcV, float srcW,
                       float srcH, float scaleX, float scaleY, float rotation, uint32_t colourTL, uint32_t colourTR,
                       uint32_t colourBL, uint32_t colourBR) {
  // Clears the header, which sets outline, pivot mode, blend and the classic bit to 0. The sort
  // key keeps its old value until EntryPacket computes it.
  std::memset(p, 0, offsetof(DrawPacket, sortKey));
  p->enabled = 1;
  p->kind = static_cast<uint8_t>(kind & 7);
  p->layer = static_cast<uint8_t>(layer & 15);
  p->pivotX = p->pivotY = 0.0f;
  p->textureId = textureId;
  p->x = x;
  p->y = y;
  p->depth = depth;
  p->offsetX = offsetX;
  p->offsetY = offsetY;
  p->width = width;
  p->height = height;
  p->srcU = srcU;
  p->srcV = srcV;
  p->srcW = srcW;
  p->srcH = srcH;
  p->scaleX = scaleX;
  p->scaleY = scaleY;
  p->rotation = rotation;
  p->colour[0] = colourTL;
  p->colour[1] = colourTR;
  p->colour[2] = colourBL;
  p->colour[3] = colourBR;
}

void DrawPacket::SetGroundPos(DrawPacket* p, float x, float y, float lift, float height, float z) {
  p->x = x;
  // Ground y 200 with lift 20 and height 30 gives screen y 200 - 10 - 30 = 160.
  p->y = static_cast<float>(y - lift * 0.5 - height);
  // The ground y, not the lifted one, decides the order.
  p->depth = static_cast<float>(height + y * 0.1 + z * 0.0002 + x * 0.001);
}

void DrawPacket::SetShadow(DrawPacket* p, float width, float height, float scale) {
  p->textureId = kShadowSheet;
  p->SetColour(kShadowColour);
  // A sprite 100 wide at height 0 and scale 1 gives s = 70, an ellipse 140 wide and 70 high; at
  // height 250 s is halved to 35.
  auto s = static_cast<float>((1.0 - height / 500.0) * (width * 0.7) * scale);
  p->offsetX = -s;
  p->offsetY = -s * 0.25f;
  p->width = 2.0f * s;
  p->height = s;
  p->SetSrc({128.0f, 208.0f, 32.0f, 16.0f});  // the ellipse cell of the shadow sheet
}

void DrawPacket::SetPivotOffset(const Vec2& offset, const TexRect& rect, DrawPacket* p, float angle) {
  SetPivotOffsetCosSin(offset, rect, p, std::cos(angle), std::sin(angle));
}

void DrawPacket::SetPivotOffsetCosSin(const Vec2& offset, const TexRect& rect, DrawPacket* p, float c, float s) {
  // The rectangle's centre turned about the position, as the quad list turns vertices.
  float cx = offset.x + rect.width / 2.0f;
  float cy = offset.y + rect.height / 2.0f;
  // Half the size is taken off to get from the turned centre back to the corner. A 40 by 20
  // rectangle at offset (0, 0) has its centre at (20, 10); with c = 0 and s = 1 the centre moves
  // to (10, -20) and the corner to (-10, -30).
  p->offsetX = s * cy + c * cx - rect.width / 2.0f;
  p->offsetY = c * cy - s * cx - rect.height / 2.0f;
}

bool DrawPacket::EntryRect(const RectF& rect, DrawPacket* p, const Vec2& point, CDrawMgr* manager, float height) {
  p->SetDest({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
  SetGroundPos(p, point.x, point.y, 0.0f, height, 0.0f);
  return manager != nullptr && manager->EntryPacket(p);
}

void EntryPacketOutline(CDrawMgr* manager, const DrawPacket* packet) {
  if (manager == nullptr || packet == nullptr) return;
  // Half a source texel as drawn: 32 texels shown 64 wide at scale 1 give a step of 1. A source
  // without width gives 0 instead of a division by zero.
  float stepX = packet->srcW > 0.0f ? 0.5f * std::fabs(packet->scaleX) * packet->width / packet->srcW : 0.0f;
  float stepY = packet->srcH > 0.0f ? 0.5f * std::fabs(packet->scaleY) * packet->height / packet->srcH : 0.0f;
  const float shifts[8][2] = {{stepX, 0.0f},   {-stepX, 0.0f},  {0.0f, stepY},   {0.0f, -stepY},
                              {stepX, stepY},  {-stepX, stepY}, {-stepX, -stepY}, {stepX, -stepY}};
  for (const auto& shift : shifts) {
    DrawPacket copy;
    DrawPacket::Copy(&copy, packet);
    copy.SetColour(kOutlineBlack);
    copy.x += shift[0];
    copy.y += shift[1];
    // About 10 steps of the sort key, which counts depth in 1/10000 of a unit, so the copies sort
    // just before the packet.
    copy.depth -= kOutlineDepthStep;
    manager->EntryPacket(&copy);
  }
}
