// CUITex: a design node that draws a sprite from a texture file, whole or tiled.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/ui/design/CBaseUI.h"

class CDrawTex;

class CUITex : public CBaseUI {
 public:
  static constexpr int kDrawGroup = 4;
  static constexpr uint32_t kOwnerId = 0xE0000000u;
  // Tiling modes, set by the node's users.
  static constexpr int kTileAcross = 4;  // tiles repeated to the right edge of the screen
  static constexpr int kDefaultTileMode = 5;
  // Sprites larger than this on either side are drawn as tiles.
  static constexpr float kUnscaledLimit = 128.0f;
  static constexpr float kScaledLimit = 256.0f;
  static constexpr float kScreenWidth = 1280.0f;
  static constexpr int kMaxTilesAcross = 10;

  explicit CUITex(bool unscaled) : CBaseUI(unscaled) {}
  ~CUITex() override;

  // Texture file, position, destination and source rectangles, colour.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  void Update() override;
  // Reads position, rectangles and colour again from the record.
  void Reparse() override;
  Vec3 GetDrawPosition() const override { return position_; }
  void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }
  // Shows another picture: its texture, source rectangle and drawn size.
  void SetPicture(int32_t textureId, const TexRect& src, const TexRect& dest);
  // The sheets drawn at double (23, 64) or four times (62) their stored size take their source scaled alike.
  virtual void ScaleForTexture();

  CDrawTex* Drawable() const { return drawable_; }
  int32_t TextureId() const { return textureId_; }
  const TexRect& Dest() const { return dest_; }
  const TexRect& Src() const { return src_; }
  const TexRect& AuthoredDest() const { return authoredDest_; }

  int tileMode = kDefaultTileMode;

 private:
  void ReadRects();
  void ScaleRects();
  // Places the drawable at (x, y, z) with the node's rectangles, without submitting it.
  void Place(float x, float y, float z);

  CDrawTex* drawable_ = nullptr;
  int32_t textureId_ = DrawPacket::kNoTexture;
  TexRect dest_;
  TexRect src_;
  TexRect authoredDest_;
  uint32_t colour_ = 0xFFFFFFFFu;
};
