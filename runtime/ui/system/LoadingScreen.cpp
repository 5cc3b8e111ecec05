// The loading screen and the loading label.
#include "runtime/ui/system/LoadingScreen.h"

#include <cstdio>

#include "compat/d3d9/D3D9Types.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureService.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/LargeLayoutScope.h"

namespace {

constexpr int kDrawGroup = 4;
constexpr int kLoadingLayer = 4;
constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenCentreY = 360.0f;
// The rotating element turns about this point, its top edge on it.
constexpr float kPivotX = 630.0f;
constexpr float kPivotY = 335.0f;

}  // namespace

namespace {

// Loaded loading screens, all on the default slot.
int g_loadedScreens = 0;

}  // namespace

// Raises the shared count once for each loaded screen, so Release has exactly one count to give
// back. A null drawable does not stop the load; Draw then leaves everything out.
void LoadingScreen::Load() {
  if (loaded_ != 0) return;
  drawable_ = CreateDrawTex(kDrawGroup, kOwnerId);
  if (drawable_ != nullptr) {
    drawable_->packet.textureId = DrawPacket::kNoTexture;
    drawable_->packet.kind = DrawPacket::kScreenSpriteCopy;
    drawable_->packet.blend = DrawPacket::kBlendAlpha;
  }
  dots_.Reset();
  // The comparison sees the count before it is raised: the first screen finds 0 and loads the
  // slot, a second finds 1 and only joins it.
  if (g_loadedScreens++ == 0) {
    Textures().LoadSlot(kPackPath, slot_);
    Textures().BuildAllCats(slot_);
  }
  loaded_ = 1;
}

void LoadingScreen::Update() {
  if (loaded_ != 0) dots_.Update(GetFrameRate());
}

// Takes the size from the texture itself and sends it through the one drawable that every part of
// the screen shares, so texture, size, colour and rotation are all set again for each draw.
bool LoadingScreen::DrawSubTexture(int index, float x, float y, float z, uint32_t colour, bool centred) {
  const int32_t id = MakeSubTextureId(slot_, index);
  compat::d3d9::SurfaceDesc desc;
  if (drawable_ == nullptr || !GetTextureDesc(id, &desc)) return false;
  const auto width = static_cast<float>(desc.width);
  const auto height = static_cast<float>(desc.height);
  DrawPacket& p = drawable_->packet;
  p.textureId = id;
  p.layer = kLoadingLayer;
  p.SetDest({0.0f, 0.0f, width, height});
  p.SetSrc({0.0f, 0.0f, width, height});
  p.SetColour(colour);
  // Draw leaves the spinning element's angle and absolute pivot in the shared packet; without this
  // reset the next frame's dots would be turned as well.
  p.rotation = 0.0f;
  p.pivotMode = DrawPacket::kPivotCentre;
  if (centred) {
    // Here x and y are offsets from the centred place: a texture 200 wide at x = 0 gets its left
    // edge at 640 - 100 = 540.
    x += kScreenCentreX - width / 2.0f;
    y += kScreenCentreY - height / 2.0f;
  }
  drawable_->DrawAt(x, y, z);
  return true;
}

void LoadingScreen::Draw(float x, float y, float z) {
  if (loaded_ == 0 || drawable_ == nullptr) return;
  // The scope gives the small layout back on every way out, the early return below included.
  LargeLayoutScope large;
  for (int i = LoadingDots::kDots - 1; i >= 0; --i) {
    const LoadingDots::Dot& dot = dots_.dots[i];
    if (dot.state == LoadingDots::kWaiting) continue;
    // The dot's alpha goes into the top byte over white: alpha 31 gives 0x1FFFFFFF.
    DrawSubTexture(kFirstDot + i, x, y, z, static_cast<uint32_t>(dot.alpha & 0xFF) << 24 | 0x00FFFFFFu, true);
  }
  DrawSubTexture(kBackground, x, y, z + 1.0f, colour::kWhite, true);

  const int32_t id = MakeSubTextureId(slot_, kRotating);
  compat::d3d9::SurfaceDesc desc;
  if (!GetTextureDesc(id, &desc)) return;
  DrawPacket& p = drawable_->packet;
  const auto width = static_cast<float>(desc.width);
  const auto height = static_cast<float>(desc.height);
  p.textureId = id;
  p.layer = kLoadingLayer;
  p.SetDest({0.0f, 0.0f, width, height});
  p.SetSrc({0.0f, 0.0f, width, height});
  p.SetColour(colour::kWhite);
  p.pivotMode = DrawPacket::kPivotAbsolute;
  // The offset goes into the pivot as well as the position, so a moved screen still turns the
  // element about its own top edge.
  p.pivotX = kPivotX + x;
  p.pivotY = kPivotY + y;
  p.rotation = dots_.angle;
  drawable_->DrawAt(kPivotX - width / 2.0f + x, kPivotY + y, z + 1.0f);
}

void LoadingScreen::DrawIfLoaded() {
  if (loaded_ != 0) Draw(0.0f, 0.0f, 0.0f);
}

void LoadingScreen::Release() {
  // Only its own drawable: another loading screen's has the same owner id.
  DeleteDrawTex(drawable_);
  // Testing loaded_ first keeps the count right when the destructor follows an explicit Release,
  // or when Load never ran.
  if (loaded_ != 0 && --g_loadedScreens == 0) ReleaseSlotCats(slot_);
  loaded_ = 0;
}

void LoadingScreen::DrawLabel(CDrawTex* icon, float x, float y, float z, int alignment) {
  char label[CFontDevice::kMaxTextBytes + 1];
  std::snprintf(label, sizeof label, "|%s|", GetTextById(kLabelText));
  // The text has to be in the slot before its width can be measured for the alignment.
  SetTextSlot(0, label, kLabelSlot, 0, 0.0f, 0);
  const float iconWidth = icon != nullptr ? icon->packet.width : 0.0f;
  const auto textWidth = static_cast<float>(GetTextSlotWidth(kLabelSlot));
  float left = x - (iconWidth + textWidth) / 2.0f;
  // Right alignment keeps 8 pixels free before x: with icon 64, text 200 and x = 1200 the label
  // starts at 928 and ends at 1192.
  if (alignment == 1) left = x - (iconWidth + textWidth + 8.0f);
  if (alignment == 2) left = x;
  if (icon != nullptr) {
    icon->packet.SetColour(colour::kWhite);
    icon->packet.scaleX = 1.0f;
    icon->packet.scaleY = 1.0f;
    icon->DrawAt(left, y - 32.0f, z);
  }
  DrawTextSlot(kLabelSlot, left + iconWidth, y - 32.0f, z, 1.0f, colour::kWhite);
}
