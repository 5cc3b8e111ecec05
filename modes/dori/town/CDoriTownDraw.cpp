// The town's frame on screen: the sky behind the street, the objects, the ground, the entry panel and the band.
#include <cmath>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/menu/GamePauseLog.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/SkyBand.h"
#include "modes/dori/root/TimeColor.h"
#include "modes/dori/town/CDoriTown.h"

#include "modes/dori/menu/GamePauseLog.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/cMovableNode.h"
#include "world/effect/EffectPool.h"

namespace {

using dori::kLayoutScale;
using dori::kScreenWidth;
constexpr int kTownBandLayer = 4;
using dori::kBlack;
// Black at alpha 0x2F, 47 of 255, so a shadow darkens the street by about 18 percent.
constexpr uint32_t kObjectShadow = 0x2F000000u;
constexpr int kDustEffect = 5;
constexpr int kGroundTexture = 64;
// The sky lies behind the front picture, both behind every object.
constexpr float kBackDepth = -200.0f;
constexpr float kFrontDepth = -150.0f;

// The sky's position and both tints start from this one value, so they move together with the
// remaining time.
int32_t ShownRemain(CDoriZemra& root) { return CGameTimer::Round10(root.QuestTimer().shownRemaining); }

}  // namespace

// Everything here depends on the order of the calls: DrawObjects sets the hidden flag of each news
// marker before the pool's update acts on it, and the town's quads are flushed before the HUD and
// the log page are drawn over them.
int CDoriTown::Draw() {
  if (root_ == nullptr || town_ == nullptr) return 0;
  DrawBackLayers();
  DrawObjects();
  DrawGround();
  root_->DrawRemainTime();
  // States 9 to 11 belong to the log view, which takes the panel's place; kSaving (12) still
  // reaches the panel call.
  if (state_ < kStartLogView || state_ > kEndLogView) DrawEntryPanel(0.0f, 40.0f);
  DrawBand(0.0f, ClassicLayout() ? 128.0f : 180.0f);
  animePool_.Update();
  CCharDori* hero = Hero();
  // A dust request waits until the hero moves, then makes one effect at his centre and is cleared.
  if (dustRequest_ && hero != nullptr && hero->GetNode()->IsMoving()) {
    EffectEntry(3, 3, hero->GetX() + 32.0f, hero->GetY() + 32.0f, 0.0f, kDustEffect, 3, 1.0f, 0.0f);
    dustRequest_ = 0;
  }
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  root_->DrawHud();
  if (logPage_) logPage_->Draw();
  return 0;
}

void CDoriTown::DrawBackLayers() {
  // The result draws the backdrop even before a quest root is there to time it.
  if (root_ == nullptr) return;
  const uint32_t colour = GetTimeColor(ShownRemain(*root_), 0);
  compat::d3d9::SurfaceDesc desc{};
  // The width test also protects the division below; without a usable texture the default size of
  // 640 by 172 stands in.
  const bool found = backTexture_ >= 0 && GetTextureDesc(backTexture_, &desc) && desc.width > 0;
  float width = 640.0f;
  float height = 172.0f;
  if (found) {
    width = static_cast<float>(desc.width);
    // Only the upper part of the texture is used: 460 rows when it is taller than 384 and the
    // layout is not compact, otherwise 344.
    height = desc.height > 384 && !compact_ ? 460.0f : 344.0f;
  }
  // The picture is fitted to the screen's width with its proportions kept, so one half as wide as
  // the screen is drawn at twice its height.
  const float tileHeight = height * kScreenWidth / width;
  const float bottom = ClassicLayout() ? 344.0f : 460.0f;
  if (found) {
    // The picture's bottom-left pixel fills whatever the tiles leave under them.
    if (bottom - tileHeight > 0.0f) {
      DrawSprite(kDrawLayer, backTexture_, 0.0f, tileHeight, kBackDepth, 0.0f, 0.0f, kScreenWidth, bottom - tileHeight,
                 0.0f, height - 1.0f, 1.0f, 1.0f, colour, 0);
    }
    // Each tile is one screen wide, so the step in the loop must stay equal to the width drawn or
    // gaps appear.
    const sky::Band band = sky::BandAt(ShownRemain(*root_), sky::PeriodMs(), width, kScreenWidth, kScreenWidth);
    float x = band.firstX;
    for (int tile = 0; tile < band.tiles; ++tile, x += kScreenWidth) {
      DrawSprite(kDrawLayer, backTexture_, x, 0.0f, kBackDepth, 0.0f, 0.0f, kScreenWidth, tileHeight, 0.0f, 0.0f, width,
                 height, colour, 0);
    }
  }
  if (frontTexture_ >= 0 && GetTextureDesc(frontTexture_, &desc)) {
    DrawSprite(kDrawLayer, frontTexture_, 0.0f, 0.0f, kFrontDepth, 0.0f, 0.0f, kScreenWidth, frontHeight_, 0.0f, 0.0f,
               static_cast<float>(desc.width), static_cast<float>(desc.height), colour, 0);
  }
}

void CDoriTown::DrawObjects() {
  const uint32_t colour = GetTimeColor(ShownRemain(*root_), 1);
  for (int i = 0; i < objectCount_; ++i) {
    const TownObject& object = objects_[i];
    CAnimeSlot* marker = object.markerSlot >= 0 ? animePool_.Slot(object.markerSlot) : nullptr;
    const bool counts = RowCounts(*object.row);
    // This comes before the skip below, so a row that stops counting hides its marker too. Only
    // the hidden bit changes; the slot's other flags are kept.
    if (marker != nullptr) {
      const uint32_t flags = marker->GetFlags() & ~CAnimeSlot::kHidden;
      marker->SetFlags(counts && markersShown_ ? flags : flags | CAnimeSlot::kHidden);
    }
    if (!object.shown || object.row->picture < 0 || !counts) continue;
    const float x = object.x + object.offsetX + scroll_ / kLayoutScale;
    const float y = object.y + object.offsetY;
    const int32_t texture = object.highlighted ? object.highlightId : object.textureId;
    if (!ClassicLayout() && object.prop) {
      // A flattened copy at the baseline.
      const float lift = object.row->picture == 73 ? 10.0f : 0.0f;
      // The shadow's lower edge stays at object.y + sourceHeight, less the lift. It leaves out
      // offsetY, so it remains on the ground while the prop bounces, and sits half a unit deeper
      // to fall behind it.
      const float shadowHeight = object.sourceHeight * kLayoutScale;
      DrawSprite(kDrawLayer, texture, x, object.y + object.sourceHeight - shadowHeight - lift, object.z - 0.5f, 0.0f,
                 0.0f, object.sourceWidth, shadowHeight, object.cellU, object.cellV, object.cellW, object.cellH,
                 kObjectShadow, 0);
    }
    DrawSprite(kDrawLayer, texture, x, y, object.z, 0.0f, 0.0f, object.sourceWidth, object.sourceHeight, object.cellU,
               object.cellV, object.cellW, object.cellH, colour, 0);
  }
}

void CDoriTown::DrawGround() {
  if (!ClassicLayout()) {
    // Starts at 460, where the backdrop ends in this look, and reaches down to 720.
    DrawRect(kDrawLayer, 0.0f, 460.0f, kScreenWidth, 260.0f, -100.0f, 0, kBlack);
    return;
  }
  for (int row = 0; row < 8; ++row) {
    // Rows darken downwards, from (173, 115, 75) in row 0 to (124, 45, 40) in row 7. No channel
    // drops below zero, which would spoil its neighbours in the packed colour; more rows would
    // need smaller steps.
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(173 - 7 * row) << 16 |
                            static_cast<uint32_t>(115 - 10 * row) << 8 | static_cast<uint32_t>(75 - 5 * row);
    for (int tile = 0; tile < 21; ++tile) {
      DrawSprite(kDrawLayer, kGroundTexture, static_cast<float>(tile * 64), static_cast<float>(row * 64 + 256), -100.0f,
                 0.0f, 0.0f, 64.0f, 64.0f, 0.0f, 384.0f, 32.0f, 32.0f, colour, 0);
    }
  }
}

void CDoriTown::DrawBand(float x, float y) {
  if (!bandShown_) return;
  // Only the position is divided by the layout scale; width and heights are already in drawing
  // units.
  const float top = y / kLayoutScale;
  const float height = 85.333336f;
  DrawRect(kTownBandLayer, x / kLayoutScale, top, 2560.0f, height, 0.0f, 0, kBlack);
  // Begins exactly where the solid part ends and fades from black to nothing over 32 units.
  DrawRectGradient(kTownBandLayer, x / kLayoutScale, top + height, 2560.0f, 32.0f, 0.0f, kBlack, kBlack, 0, 0);
}
