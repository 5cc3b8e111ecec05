// The title menus' shared parts.
#include "frontend/TitleMenuParts.h"

#include "frontend/CTitleControl.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"

namespace titlemenu {
namespace {

constexpr int kNoAnswer = 4;
constexpr float kStandardLabelX = 94.0f;
constexpr float kLabelDepth = 40.0f;
constexpr float kLargeScale = 1.2f;
constexpr float kWidestLargeLabel = 510.0f;

uint32_t WithAlpha(uint32_t rgb, int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  return static_cast<uint32_t>(alpha) << 24 | (rgb & 0x00FFFFFFu);
}

}  // namespace

CTitleControl* CurrentTitleHost() {
  const CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr ? dynamic_cast<CTitleControl*>(layers->SceneOf(kRootLayer)) : nullptr;
}

CTitleControl* TakeTitleHost() {
  CTitleControl* host = CurrentTitleHost();
  if (host != nullptr) {
    host->mapShown = true;
    host->cloudsShown = true;
  }
  return host;
}

void OpenMessagePage(int page) {
  g_messageAnswer = kNoAnswer;
  scenes::RequestScene(kMessageLayer, kMessageScene, page);
}

bool FadeRunning() { return CPostSeq::FadeRunning(); }

int DescriptionSpacing() { return LookFlag() ? 2 : -8; }

bool StepOpen(int& openCount) {
  if (++openCount > kOpenFrames - 1) openCount = kOpenFrames;
  return openCount == kOpenFrames;
}

bool StepClose(int& openCount) {
  if (openCount > 0) --openCount;
  return openCount == 0;
}

bool MoveCursor(int& cursor, int rows, const Keys& keys) {
  if (keys.up) {
    cursor = cursor <= 0 ? rows - 1 : cursor - 1;
  } else if (keys.down) {
    cursor = cursor >= rows - 1 ? 0 : cursor + 1;
  } else {
    return false;
  }
  PlaySE(CSoundMgr::kCursor);
  return true;
}

void DrawClassicLabel(int slot, float frameX, float frameWidth, float y, uint32_t colour) {
  const float x = (frameWidth / 2.0f + frameX) - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f;
  DrawTextSlot(slot, x, y + 16.0f, kLabelDepth, 1.0f, colour);
}

void DrawClassicDescription(int slot, float cornerX, float cornerY, int openCount) {
  DrawTextSlotRec({slot, cornerX + 12.0f, cornerY + 12.0f, 1.0f, 1.0f, WithAlpha(kWhite, openCount * 255 / 8)});
}

void DrawStandardLabel(int slot, float y, bool selected, bool shrinkWide) {
  if (!selected) {
    DrawTextSlot(slot, kStandardLabelX, y - 24.0f, kLabelDepth, 1.0f, 0xA5E5E5E5u);
    return;
  }
  const bool large = !shrinkWide || kLargeScale * static_cast<float>(GetTextSlotWidth(slot)) <= kWidestLargeLabel;
  DrawTextSlot(slot, kStandardLabelX, large ? y - 28.8f : y - 24.0f, kLabelDepth, large ? kLargeScale : 1.0f,
               0xFFE5E5E5u);
}

void DrawStandardDescription(int slot, float t) {
  const float y = 298.0f - static_cast<float>(GetTextSlotHeight(slot)) / 2.0f;
  DrawTextSlotRec({slot, 676.0f, y, 1.0f, 1.0f, WithAlpha(0x010101u, static_cast<int>(t * 255.0f))});
}

}  // namespace titlemenu
