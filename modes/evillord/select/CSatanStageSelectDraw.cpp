// The evil-lord world map's drawing: the cursor's hop, the camera with its stick pan, the stage marks with their blinking "new" mark, the route dots and the system menu.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "modes/dori/root/FieldTokens.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/select/CSatanStageSelect.h"
#include "modes/evillord/select/SatanNeighbours.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/SatanSaveRecord.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"
#include "runtime/util/StringUtil.h"

namespace {

// Places the evil-lord map's camera and draws what lies on the map. Draw steps the cursor first,
// because UpdateCamera reads its position, and UpdateCamera must run before DrawMap, because
// DrawRoutes tests each dot against camera_. DrawMap passes over locked stages, so neither their
// marks nor the routes listed in their rows appear. The system menu is drawn last, when there is
// one.
constexpr float kMapStickRange = 1000.0f;
constexpr float kMapStickPush = 500.0f;
constexpr float kMapPanX = 272.0f;
constexpr float kMapPanY = 399.0f;
// Where the cursor sits in the view while the camera follows it.
constexpr float kMapCursorViewX = 112.0f;
constexpr float kMapCursorViewY = 135.0f;
// Half of the map height's slack: the bottom edge holds at 264.
constexpr float kMapLowestCameraY = 264.0f;

// A stage point is a mark's centre; marks and dots are drawn from 8 pixels up and left of it.
constexpr float kMapPointToCorner = 8.0f;
// A cell is 16 pixels square in the texture and drawn at twice that size.
constexpr float kMapCell = 16.0f;
constexpr float kMapCellDrawn = 32.0f;
constexpr int kMapMarkLayer = 2;
constexpr int kMapNewMarkLayer = 3;
constexpr float kMapMarkDepth = -10.0f;
constexpr float kMapNewMarkDepth = 90.0f;
// Out of 30 frames the "new" mark shows its first picture for 16 and its second for 14.
constexpr int kMapBlinkPeriod = 30;
constexpr int kMapBlinkShown = 16;
constexpr float kMapDotSpacing = 12.0f;
constexpr float kMapDotMargin = -32.0f;
constexpr float kMapDotRight = 480.0f;
constexpr float kMapDotBottom = 272.0f;

// One stick axis as its share of the pan: the push past the middle, either way.
float MapPanShare(float axis) {
  // An axis at 750 gives 0.5 and one at 1000 gives 1; -750 gives -0.5. At exactly 500 the share is
  // 0, so the pan starts without a jump.
  const float v = axis / kMapStickRange;
  if (v > 0.0f) return 2.0f * (v - 0.5f);
  if (v < 0.0f) return 2.0f * (v + 0.5f);
  return 0.0f;
}

void DrawMapCell(int layer, float x, float y, float depth, float u, float v, float w, float h, float width, float height) {
  DrawSprite(layer, CSatanStageSelect::kMarkTexture, x, y, depth, 0.0f, 0.0f, width, height, u, v, w, h, colour::kWhite,
             DrawPacket::kWorldSprite);
}

}  // namespace

Vec2 CSatanStageSelect::CameraFor(const Vec2& cursor, float stickX, float stickY) {
  Vec2 pan{};
  // One axis reaching 500 either way is enough to start the pan.
  const auto pushed = [](float v) { return v >= kMapStickPush || v <= -kMapStickPush; };
  if (pushed(stickX) || pushed(stickY)) pan = {kMapPanX * MapPanShare(stickX), kMapPanY * MapPanShare(stickY)};
  // With the stick at rest, a cursor at (500, 400) puts the camera at (388, 265).
  Vec2 camera{cursor.x - kMapCursorViewX + pan.x, cursor.y - kMapCursorViewY + pan.y};
  // The limits come after the pan, so the stick cannot carry the view past the map's left edge: a
  // cursor at x 50 would give -62 and is held at 0.
  if (camera.x < 0.0f) camera.x = 0.0f;
  if (camera.x + kViewWidth > kMapWidth) camera.x = kMapWidth - kViewWidth;
  if (camera.y < 0.0f) camera.y = 0.0f;
  if (camera.y + kViewHeight > kMapHeight) camera.y = kMapLowestCameraY;
  return camera;
}

void CSatanStageSelect::UpdateCamera() {
  float stickX = 0.0f;
  float stickY = 0.0f;
  // While a fade runs the stick counts as centred, and the camera stays with the cursor.
  if (!CPostSeq::FadeRunning()) {
    const CWin32Input& input = CWin32Input::Instance();
    stickX = input.GetRightX();
    stickY = input.GetRightY();
  }
  camera_ = CameraFor(GetCursorPos(), stickX, stickY);
  // camera_ is already set by now, so the dots' visibility test works even without a graphics
  // object.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(camera_.x, camera_.y);
}

int CSatanStageSelect::Draw() {
  cursor_.Update();
  UpdateCamera();
  DrawMap();
  if (systemMenu_ != nullptr) systemMenu_->Draw();
  return 0;
}

void CSatanStageSelect::DrawMap() const {
  if (progress_ == nullptr) return;
  for (int32_t j = 0; j < count_; ++j) {
    const SATAN_MAPSETTING* row = Row(j);
    const SatanStageProgress* stage = row != nullptr ? progress_->Stage(row->stage) : nullptr;
    // This also drops rows that are missing or name no stage in the progress record.
    if (stage == nullptr || stage->state == SatanStageProgress::kLocked) continue;
    const float x = static_cast<float>(row->pointX) - kMapPointToCorner;
    const float y = static_cast<float>(row->pointY) - kMapPointToCorner;
    DrawMapCell(kMapMarkLayer, x, y, kMapMarkDepth, 32.0f, 224.0f, kMapCell, kMapCell, kMapCellDrawn, kMapCellDrawn);
    if (stage->state == SatanStageProgress::kOpen) {
      // Frame 45 is 15 into its period and takes the picture at 65; frame 46 takes the one at 33.
      const float u = frameCount % kMapBlinkPeriod < kMapBlinkShown ? 65.0f : 33.0f;
      DrawMapCell(kMapNewMarkLayer, x, y - 10.0f, kMapNewMarkDepth, u, 241.0f, 30.0f, 14.0f, 30.0f, 14.0f);
    }
    DrawRoutes(j);
  }
}

void CSatanStageSelect::DrawRoutes(int32_t from) const {
  const SATAN_MAPSETTING* row = Row(from);
  if (row == nullptr) return;
  const FieldTokens tokens(row->neighbours, "|_");
  // "u_3|r_5" becomes u, 3, r, 5. A direction is read together with the token after it, so the
  // last token is never tried as a direction.
  for (int t = 0; t + 1 < tokens.Count(); ++t) {
    const char* token = tokens.Token(t);
    const bool direction = std::any_of(std::begin(satanmap::kLetters), std::end(satanmap::kLetters),
                                       [&](char letter) { return std::strchr(token, letter) != nullptr; });
    if (!direction) continue;
    // Each route is drawn once, from its lower stage number.
    const int32_t to = ParseInt32(tokens.Token(t + 1));
    // Row 2's "r_5" draws the route, row 5's "l_2" does not. A route listed only in the higher row
    // therefore gets no dots.
    const SATAN_MAPSETTING* next = to > from ? Row(to) : nullptr;
    const SatanStageProgress* stage = next != nullptr ? progress_->Stage(next->stage) : nullptr;
    if (stage == nullptr || stage->state == SatanStageProgress::kLocked) continue;
    const float x0 = static_cast<float>(row->pointX);
    const float y0 = static_cast<float>(row->pointY);
    const float dx = static_cast<float>(next->pointX) - x0;
    const float dy = static_cast<float>(next->pointY) - y0;
    // A distance of 60 gives 5, hence four dots at 12, 24, 36 and 48; the two end points stay free
    // for the stage marks.
    const float dots = std::floor(std::sqrt(dx * dx + dy * dy) / kMapDotSpacing);
    // Written as a negation so that a NaN is refused too. The upper bound keeps the cast and the
    // loop small when a row holds far-off points.
    if (!(dots >= 2.0f) || dots > kMapWidth + kMapHeight) continue;
    const int n = static_cast<int>(dots);
    for (int m = 1; m < n; ++m) {
      const float share = static_cast<float>(m) / dots;
      const float x = x0 - kMapPointToCorner + dx * share;
      const float y = y0 - kMapPointToCorner + dy * share;
      const float sx = x - camera_.x;
      const float sy = y - camera_.y;
      // The camera is taken off only for this test; the cell itself is drawn at its map position.
      // The margin of -32 is the drawn size, so a dot goes only once it is wholly past the left or
      // top edge.
      if (sx > kMapDotRight || sy > kMapDotBottom || sx < kMapDotMargin || sy < kMapDotMargin) continue;
      DrawMapCell(kMapMarkLayer, x, y, kMapMarkDepth, 48.0f, 224.0f, kMapCell, kMapCell, kMapCellDrawn, kMapCellDrawn);
    }
  }
}
