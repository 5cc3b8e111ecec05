// Sprite nodes of the designs.
#include "runtime/ui/design/CUITex.h"

#include <cstdio>

#include "platform/graphics/CWin32Font.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"

// Draws a sprite through a drawable that Parse obtains and the destructor gives back. ReadRects
// takes the authored values from the record, ScaleRects turns them into drawn sizes, and Update
// adds the running offset and chooses between one draw and tiles. Reparse repeats the read before
// the scaling, because scaling values already scaled would enlarge them again. Without a drawable
// the node still keeps its draw position up to date.
CUITex::~CUITex() { DeleteDrawTex(drawable_); }

void CUITex::Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) {
  textureId_ = GetTextureIdByFile(Param(0));
  Global* global = Global::Existing();
  if (global != nullptr && global->drawMgr != nullptr) {
    drawable_ = global->drawMgr->CreateDrawTexEx(kDrawGroup, kOwnerId, textureId_);
  }
  if (drawable_ != nullptr) drawable_->packet.kind = DrawPacket::kScreenSpriteCopy;
  char line[256];
  std::snprintf(line, sizeof line, "[%s:%d] , %s ,  TexID %d", Param(0), textureId_, Name(), textureId_);
  DispPrintf(line);
  ReadRects();
  ScaleRects();
}

void CUITex::ReadRects() {
  position_ = ParsePosition(1);
  dest_ = ParseRect(2);
  src_ = ParseRect(3);
  colour_ = ParseColour(4);
  if (drawable_ != nullptr) {
    drawable_->packet.SetColour(colour_);
    drawable_->packet.scaleX = 1.0f;
    drawable_->packet.scaleY = 1.0f;
  }
}

void CUITex::ScaleRects() {
  authoredDest_ = dest_;
  if (unscaled_ != 0) return;
  ScalePosition(position_);
  // An untextured rectangle follows the layout; a texture is drawn at twice
  // its half-size sheet units.
  const float factor = textureId_ == DrawPacket::kNoTexture ? 1.0f / kLayoutScale : 2.0f;
  // A textured 64 by 32 destination becomes 128 by 64.
  dest_ = {dest_.x * factor, dest_.y * factor, dest_.width * factor, dest_.height * factor};
  ScaleForTexture();
}

void CUITex::ScaleForTexture() {
  float factor = 1.0f;
  if (textureId_ == 23 || textureId_ == 64) factor = 2.0f;
  if (textureId_ == 62) factor = 4.0f;
  // Only the source changes here: for texture 62, a source at (10, 20) moves to (40, 80) while
  // dest_ stays as it is.
  src_ = {src_.x * factor, src_.y * factor, src_.width * factor, src_.height * factor};
}

void CUITex::Reparse() {
  ReadRects();
  // An unscaled node keeps its current texture and offset_. A scaled one looks its file up again,
  // and must do so before ScaleRects, whose factors depend on textureId_.
  if (unscaled_ == 0) {
    offset_ = {};
    textureId_ = GetTextureIdByFile(Param(0));
    if (drawable_ != nullptr) drawable_->packet.textureId = textureId_;
  }
  ScaleRects();
}

void CUITex::SetPicture(int32_t textureId, const TexRect& src, const TexRect& dest) {
  // Both rectangles are taken as given, with no scaling, so they must already be in drawn units.
  src_ = src;
  dest_ = dest;
  SetTexture(textureId);
}

void CUITex::SetTexture(int32_t textureId) {
  textureId_ = textureId;
  if (drawable_ != nullptr) drawable_->packet.textureId = textureId;
}

void CUITex::Place(float x, float y, float z) {
  // Needs a drawable; Update calls this only after testing for one.
  DrawPacket& packet = drawable_->packet;
  packet.x = x;
  packet.y = y;
  packet.depth = z;
  packet.SetDest(dest_);
  packet.SetSrc(src_);
}

void CUITex::Update() {
  const Vec3 run = RunOffset();
  float x = run.x + position_.x + offset_.x;
  const float y = run.y + position_.y + offset_.y;
  const float z = run.z + position_.z;
  if (drawable_ != nullptr) {
    const float limit = unscaled_ != 0 ? kUnscaledLimit : kScaledLimit;
    DrawPacket& packet = drawable_->packet;
    // Both sides must fit: unscaled, 128 by 128 is drawn whole, but 129 by 10 goes on to the tile
    // modes.
    if (dest_.width <= limit && dest_.height <= limit) {
      drawable_->DrawEx(src_, dest_, x, y, z, packet.scaleX, packet.scaleY, packet.rotation);
    } else if (tileMode == kTileAcross) {
      int tiles = 0;
      // The first tile is drawn wherever x starts. From x = 0, tiles 300 wide are drawn at 0, 300,
      // 600, 900 and 1200, then 1500 ends the loop; narrow tiles stop after ten.
      do {
        Place(x, y, z);
        drawable_->DrawTile();
        x += dest_.width;
      } while (x < kScreenWidth && ++tiles < kMaxTilesAcross);
    } else if (tileMode >= 1 && tileMode <= 3) {
      Place(x, y, z);
    } else {
      Place(x, y, z);
      drawable_->DrawTile();
    }
  }
  drawPos_ = {x, y, z};
}
