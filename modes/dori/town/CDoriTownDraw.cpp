// The town's frame on screen: the sky behind the street, the objects, the ground, the entry panel and the band.
#include <cmath>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/SkyBand.h"
#include "modes/dori/root/TimeColor.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/cMovableNode.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr float kLayoutScale = 0.375f;
constexpr float kScreenWidth = 1280.0f;
constexpr int kLayer = 0;
constexpr int kBandLayer = 4;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kFaded = 0x80FFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kShadow = 0x2F000000u;
constexpr int kDustEffect = 5;
constexpr int kGroundTexture = 64;

int32_t ShownRemain(CDoriZemra& root) { return CGameTimer::Round10(root.QuestTimer().shownRemaining); }

}  // namespace

int CDoriTown::Draw() {
  if (root_ == nullptr || town_ == nullptr) return 0;
  DrawBackLayers();
  DrawObjects();
  DrawGround();
  root_->DrawRemainTime();
  if (state_ < kStartLogView) DrawEntryPanel(0.0f, 40.0f);
  DrawBand(0.0f, ClassicLayout() ? 128.0f : 180.0f);
  CCharDori* hero = Hero();
  if (dustRequest_ && hero != nullptr && hero->GetNode()->IsMoving()) {
    EffectEntry(3, 3, hero->GetX() + 32.0f, hero->GetY() + 32.0f, 0.0f, kDustEffect, 3, 1.0f, 0.0f);
    dustRequest_ = 0;
  }
  root_->DrawHud();
  return 0;
}

void CDoriTown::DrawBackLayers() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  const sky::Picture picture = sky::PictureOf(*root_);
  const uint32_t colour = GetTimeColor(ShownRemain(*root_), 0);
  float width = 640.0f;
  float height = 172.0f;
  if (picture.found && picture.width > 0) {
    width = static_cast<float>(picture.width);
    height = picture.height > 384 && !compact_ ? 460.0f : 344.0f;
  }
  const float tileHeight = height * kScreenWidth / width;
  const float bottom = ClassicLayout() ? 344.0f : 460.0f;
  if (!picture.found) return;
  // The picture's bottom-left pixel fills whatever the tiles leave under them.
  if (bottom - tileHeight > 0.0f) {
    DrawSprite(kLayer, picture.textureId, 0.0f, tileHeight, 0.5f, 0.0f, 0.0f, kScreenWidth, bottom - tileHeight, 0.0f,
               height - 1.0f, 1.0f, 1.0f, colour, 0);
  }
  const sky::Band band = sky::BandAt(ShownRemain(*root_), sky::PeriodMs(), width, kScreenWidth, kScreenWidth);
  float x = band.firstX;
  for (int tile = 0; tile < band.tiles; ++tile, x += kScreenWidth) {
    DrawSprite(kLayer, picture.textureId, x, 0.0f, 0.5f, 0.0f, 0.0f, kScreenWidth, tileHeight, 0.0f, 0.0f, width,
               height, colour, 0);
  }
}

void CDoriTown::DrawObjects() {
  const uint32_t colour = GetTimeColor(ShownRemain(*root_), 1);
  for (int i = 0; i < objectCount_; ++i) {
    const TownObject& object = objects_[i];
    if (!object.shown || object.row->picture < 0 || !RowCounts(*object.row)) continue;
    const float x = object.x + object.offsetX + scroll_ / kLayoutScale;
    const float y = object.y + object.offsetY;
    const int32_t texture = object.highlighted ? object.highlightId : object.textureId;
    const TownPictureCell& cell = object.cell;
    if (!ClassicLayout() && object.prop) {
      // A flattened copy at the baseline.
      const float lift = object.row->picture == 73 ? 10.0f : 0.0f;
      const float shadowHeight = object.sourceHeight * kLayoutScale;
      DrawSprite(kLayer, texture, x, object.y + object.sourceHeight - shadowHeight - lift, object.z - 0.5f, 0.0f, 0.0f,
                 object.sourceWidth, shadowHeight, static_cast<float>(cell.sourceX), static_cast<float>(cell.sourceY),
                 static_cast<float>(cell.width), static_cast<float>(cell.height), kShadow, 0);
    }
    DrawSprite(kLayer, texture, x, y, object.z, 0.0f, 0.0f, object.sourceWidth, object.sourceHeight,
               static_cast<float>(cell.sourceX), static_cast<float>(cell.sourceY), static_cast<float>(cell.width),
               static_cast<float>(cell.height), colour, 0);
  }
}

void CDoriTown::DrawGround() {
  if (!ClassicLayout()) {
    DrawRect(kLayer, 0.0f, 460.0f, kScreenWidth, 260.0f, -100.0f, 0, kBlack);
    return;
  }
  for (int row = 0; row < 8; ++row) {
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(173 - 7 * row) << 16 |
                            static_cast<uint32_t>(115 - 10 * row) << 8 | static_cast<uint32_t>(75 - 5 * row);
    for (int tile = 0; tile < 21; ++tile) {
      DrawSprite(kLayer, kGroundTexture, static_cast<float>(tile * 64), static_cast<float>(row * 64 + 256), -100.0f,
                 0.0f, 0.0f, 64.0f, 64.0f, 0.0f, 384.0f, 32.0f, 32.0f, colour, 0);
    }
  }
}

void CDoriTown::DrawEntryPanel(float x, float y) {
  if (!panelShown_ || !root_->QuestFlagOn(CDoriZemra::kQuestTimerOn) || root_->onlinePauseMenu != nullptr) return;
  const int32_t quest = root_->State().questState;
  if ((quest >= CDoriZemra::kQuestPauseOpen && quest <= CDoriZemra::kQuestPauseClose) ||
      (quest >= CDoriZemra::kQuestStatusOpen && quest <= CDoriZemra::kQuestStatusClose) || root_->IsEventRunning()) {
    return;
  }
  if (!refresh_) return;
  // Each entry's label and price on its own row, faded while it cannot be afforded.
  for (int entry = 0; entry < kEntries; ++entry) {
    const TownEntryView& view = views_[entry];
    if (view.kind == kEntryNone && view.label[0] == '\0') continue;
    const uint32_t colour = view.enabled ? kWhite : kFaded;
    const float rowY = ClassicLayout() ? (y + 32.0f * static_cast<float>(entry)) / kLayoutScale
                                       : 590.0f + 32.0f * static_cast<float>(entry);
    const float left = ClassicLayout() ? x / kLayoutScale + 64.0f : 700.0f;
    DrawTextSlot(entry * 2, left, rowY, 200.0f, 1.0f, colour);
    if (view.priceLength > 0) {
      // Right-aligned in a field of six characters.
      const float priceX = ClassicLayout()
                               ? (x + static_cast<float>((6 - view.priceLength) * 16 + 216)) / kLayoutScale
                               : left + 300.0f;
      DrawTextSlot(entry * 2 + 1, priceX, rowY, 200.0f, 1.0f, colour);
    }
  }
}

void CDoriTown::DrawBand(float x, float y) {
  if (!bandShown_) return;
  const float top = y / kLayoutScale;
  const float height = 85.333336f;
  DrawRect(kBandLayer, x / kLayoutScale, top, 2560.0f, height, 0.0f, 0, kBlack);
  DrawRectGradient(kBandLayer, x / kLayoutScale, top + height, 2560.0f, 32.0f, 0.0f, kBlack, kBlack, 0, 0);
}
