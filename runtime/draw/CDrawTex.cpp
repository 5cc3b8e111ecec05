// Persistent drawables.
#include "runtime/draw/CDrawTex.h"

#include "runtime/draw/CDrawMgr.h"

// Holds a packet template that can be submitted again frame after frame. The single draws all end
// in DrawEx, which writes its arguments into the template, runs the callback and enters the
// template, so a position passed in stays for later draws. Tiled draws run the callback first and
// enter a grid of altered copies instead. The manager creates drawables, and the destructor gives
// the slot back to it.
CDrawTex::CDrawTex(CDrawMgr* manager, int slot, uint32_t ownerId) : slot_(slot), manager_(manager), ownerId_(ownerId) {
  ResetTemplate();
}

void CDrawTex::ResetTemplate() {
  callback_ = nullptr;
  userData_ = 0;
  tileCount = kDefaultTileCount;
  DrawPacket::Setup(&packet, DrawPacket::kDrawTexSprite, 0, DrawPacket::kNoTexture, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                    0xFFFFFFFFu);
}

CDrawTex::~CDrawTex() {
  if (manager_ != nullptr) manager_->FreeSlot(slot_);
  manager_ = nullptr;
}

void CDrawTex::RunCallback() {
  if (callback_ != nullptr) callback_(this, userData_);
}

bool CDrawTex::Submit() { return manager_ != nullptr && manager_->EntryPacket(&packet); }

bool CDrawTex::DrawEx(const TexRect& src, const TexRect& dest, float x, float y, float z, float scaleX, float scaleY,
                      float rotation) {
  packet.x = x;
  packet.y = y;
  packet.depth = z;
  packet.SetDest(dest);
  packet.SetSrc(src);
  packet.scaleX = scaleX;
  packet.scaleY = scaleY;
  packet.rotation = rotation;
  // Runs after the fields are written, so the callback sees the new values and can still change
  // what is entered.
  RunCallback();
  return Submit();
}

bool CDrawTex::Draw() {
  return DrawEx({packet.srcU, packet.srcV, packet.srcW, packet.srcH},
                {packet.offsetX, packet.offsetY, packet.width, packet.height}, packet.x, packet.y, packet.depth,
                packet.scaleX, packet.scaleY, packet.rotation);
}

bool CDrawTex::DrawAt(float x, float y, float z) {
  packet.x = x;
  packet.y = y;
  packet.depth = z;
  return Draw();
}

bool CDrawTex::DrawAtVec(const Vec3& point) { return DrawAt(point.x, point.y, point.z); }

bool CDrawTex::DrawAtXY(float x, float y) { return DrawAt(x, y, packet.depth); }

void CDrawTex::SetPosVec(const Vec3& point) {
  packet.x = point.x;
  packet.y = point.y;
  packet.depth = point.z;
}

bool CDrawTex::DrawTile() {
  RunCallback();
  // Read after the callback, which may have changed the tile count.
  const int n = tileCount;
  if (n < 1) return false;
  const float fn = static_cast<float>(n);
  const DrawPacket& base = packet;
  bool result = false;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      DrawPacket tile;
      DrawPacket::Copy(&tile, &base);
      // With a tile count of 2, x 100 and width 64, the columns start at 100 and 132, each 32
      // wide, and the source is cut the same way.
      tile.x = base.x + static_cast<float>(i) * base.width / fn;
      tile.y = base.y + static_cast<float>(j) * base.height / fn;
      tile.width = base.width / fn;
      tile.height = base.height / fn;
      tile.srcU = base.srcU + static_cast<float>(i) * base.srcW / fn;
      tile.srcV = base.srcV + static_cast<float>(j) * base.srcH / fn;
      tile.srcW = base.srcW / fn;
      tile.srcH = base.srcH / fn;
      // Overwritten by each tile, so the return value is the answer for the last one.
      result = manager_ != nullptr && manager_->EntryPacket(&tile);
    }
  }
  return result;
}

bool CDrawTex::DrawTileAt(const Vec3& point) {
  SetPosVec(point);
  return DrawTile();
}
