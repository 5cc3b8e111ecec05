// The princess map controller: loading, the eased camera and view, the trip's progress and turn, spawning from the map's layers, the tint and the draw.
#include "modes/princess/map/CPrincessMapCtr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "compat/Log.h"
#include "modes/dori/root/TimeColor.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/Global.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/tables/TextureFiles.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/CUnitTblReader.h"

namespace {

constexpr int kMaxNameLength = 255;
constexpr int kFirstUnitTile = 2;
constexpr int kLastUnitTile = 254;
constexpr float kSpawnFootX = 16.0f;
constexpr float kSpawnFootY = 24.0f;
constexpr int kLeastShownMs = 17;

// The stage row's map name, ended inside a copy: the file need not end it.
struct PrincessMapFileName {
  explicit PrincessMapFileName(const PRINCESS_MAPSETTING& row) {
    std::memcpy(text, row.mapFile, sizeof row.mapFile);
    text[sizeof row.mapFile] = '\0';
  }
  char text[sizeof PRINCESS_MAPSETTING::mapFile + 1];
};

// Value n (counted from 1) of a balance row, or the default without the row.
float PrincessMapBalance(const uint8_t* row, int n, float fallback) {
  if (row == nullptr || n < 1 || n > 8) return fallback;
  PrincessBalanceRow values;
  std::memcpy(&values, row, sizeof values);
  return values.values[n - 1];
}

// Moves p towards t by a share of the gap plus a fixed step, never past t.
float EaseTowards(float p, float t, float factor, float step) {
  if (p < t) return std::min(t, p + ((t - p) * factor + step));
  if (p > t) return std::max(t, p + ((t - p) * factor - step));
  return p;
}

// When along a move (0 at its start, 1 at its end) a box side [lo, hi]
// strictly overlaps [rectLo, rectHi] on one axis: from *entry to *exit.
// False when a still axis never overlaps.
bool PrincessSlab(float lo, float hi, float rectLo, float rectHi, float d, float* entry, float* exit) {
  if (d == 0.0f) {
    *entry = -std::numeric_limits<float>::infinity();
    *exit = std::numeric_limits<float>::infinity();
    return lo < rectHi && hi > rectLo;
  }
  *entry = d > 0.0f ? (rectLo - hi) / d : (rectHi - lo) / d;
  *exit = d > 0.0f ? (rectHi - lo) / d : (rectLo - hi) / d;
  return true;
}

}  // namespace

bool PushBoxOutOfRect(const PrincessBox& box, const Vec2& position, const RectF& rect, Vec2& displacement) {
  return PushBoxOutOfRectReaching(box, position, rect, displacement, Vec2{});
}

bool PushBoxOutOfRectReaching(const PrincessBox& box, const Vec2& position, const RectF& rect, Vec2& displacement,
                              const Vec2& reach) {
  // Swept, not tested at the end only: a long move cannot hop over the rectangle.
  float entryX = 0.0f, exitX = 0.0f, entryY = 0.0f, exitY = 0.0f;
  if (!PrincessSlab(position.x + box.left, position.x + box.right, rect.left, rect.right, displacement.x, &entryX,
                    &exitX) ||
      !PrincessSlab(position.y + box.top, position.y + box.bottom, rect.top, rect.bottom, displacement.y, &entryY,
                    &exitY)) {
    return false;
  }
  const float entry = std::max(entryX, entryY);
  const float exit = std::min(exitX, exitY);
  if (!(entry < exit && entry < 1.0f && exit > 0.0f)) return false;
  if (entry < 0.0f) {
    // Already inside. A box no deeper in than this move (and what it has
    // already come) reaches came in during it: a long move swept tile by tile
    // steps a tile at a time. It goes back out the side it entered by; one
    // deeper in is left free to leave.
    const float left = position.x + box.left, right = position.x + box.right;
    const float top = position.y + box.top, bottom = position.y + box.bottom;
    const float depthX = displacement.x > 0.0f ? right - rect.left : rect.right - left;
    const float depthY = displacement.y > 0.0f ? bottom - rect.top : rect.bottom - top;
    const bool backX = displacement.x != 0.0f && depthX <= std::abs(displacement.x) + std::abs(reach.x);
    const bool backY = displacement.y != 0.0f && depthY <= std::abs(displacement.y) + std::abs(reach.y);
    if (backX && (!backY || depthX <= depthY)) {
      displacement.x = displacement.x > 0.0f ? -depthX : depthX;
    } else if (backY) {
      displacement.y = displacement.y > 0.0f ? -depthY : depthY;
    }
    return true;
  }
  // The axis entered last is the one whose side the box meets; it stops there.
  if (entryX >= entryY) {
    displacement.x *= entryX;
  } else {
    displacement.y *= entryY;
  }
  return true;
}

CPrincessMapCtr::CPrincessMapCtr() {
  map_.Init(CMapChip::kStyleBattle);
  const Global* global = Global::Existing();
  const uint8_t* row = global != nullptr ? global->FindPrincessBallance(kEaseRow) : nullptr;
  easeFactor_ = PrincessMapBalance(row, 1, kDefaultEaseFactor);
  easeStep_ = PrincessMapBalance(row, 2, kDefaultEaseStep);
  EnterPrincessRegistry(&PrincessRegistry::map, this);
  SetPrincessMapView(this);
}

CPrincessMapCtr::~CPrincessMapCtr() {
  LeavePrincessRegistry(&PrincessRegistry::map, this);
  ClearPrincessMapView(this);
  map_.Release();
}

bool CPrincessMapCtr::LoadStage() {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->currentStage == nullptr) {
    compat::LogLine("princess map: no stage setting to load a map from");
    return false;
  }
  const PrincessMapFileName name(*root->currentStage);
  return Load(name.text, root->currentStage->scrollDirection);
}

bool CPrincessMapCtr::Load(const char* fileName, int32_t scrollDirection) {
  if (fileName == nullptr || std::strlen(fileName) > kMaxNameLength) {
    compat::LogLine("princess map: the map name is missing or longer than %d characters", kMaxNameLength);
    return false;
  }
  char path[sizeof "res/mapdata/oujoMap/" + kMaxNameLength];
  std::snprintf(path, sizeof path, "%s%s", kMapFolder, fileName);
  if (!map_.Load(path, kTileSize, kTileSize, CMapChip::kPrincess, kGroundSheet, kObjectSheet)) {
    compat::LogLine("princess map: \"%s\" cannot be read; the stage has no map", path);
    return false;
  }
  LoadTextureFile(kGroundSheetFile, kGroundSheet);
  LoadTextureFile(kObjectSheetFile, kObjectSheet);

  tilesWide_ = static_cast<int16_t>(std::min(map_.Width(), int{INT16_MAX}));
  tilesHigh_ = static_cast<int16_t>(std::min(map_.Height(), int{INT16_MAX}));
  mapWidth_ = static_cast<float>(tilesWide_ * kTileSize);
  mapHeight_ = static_cast<float>(tilesHigh_ * kTileSize);
  narrowX_ = tilesWide_ <= kNarrowTiles;
  narrowY_ = tilesHigh_ <= kNarrowTiles;
  wideX_ = !narrowX_;
  wideY_ = !narrowY_;
  // A map that fits the view on an axis keeps the camera on its middle there.
  centre_.left = wideX_ ? kHalfViewX : mapWidth_ / 2.0f;
  centre_.right = wideX_ ? mapWidth_ - kHalfViewX : mapWidth_ / 2.0f;
  centre_.top = wideY_ ? kHalfViewY : mapHeight_ / 2.0f;
  centre_.bottom = wideY_ ? mapHeight_ - kHalfViewY : mapHeight_ / 2.0f;

  direction_ = scrollDirection;
  switch (scrollDirection) {
    case PRINCESS_MAPSETTING::kRight:
    case PRINCESS_MAPSETTING::kLeft:
      tripLength_ = static_cast<int32_t>(centre_.right - centre_.left);
      break;
    case PRINCESS_MAPSETTING::kDown:
    case PRINCESS_MAPSETTING::kUp:
      tripLength_ = static_cast<int32_t>(centre_.bottom - centre_.top);
      break;
    default:
      tripLength_ = kUnmeasured;
      break;
  }
  remaining_ = tripLength_;
  reversed_ = 0;
  tint_ = 0xFFFFFFFFu;
  return true;
}

int32_t CPrincessMapCtr::DistanceToEnd() const {
  if (direction_ < 0 || direction_ > 3) return kUnmeasured;
  // Outward the trip heads for the end its direction names; the return trip
  // heads for the opposite one.
  switch ((reversed_ ? 0 : 1) ^ direction_) {
    case 0: return static_cast<int32_t>(camera_.x - centre_.left);
    case 1: return static_cast<int32_t>(centre_.right - camera_.x);
    case 2: return static_cast<int32_t>(camera_.y - centre_.top);
    default: return static_cast<int32_t>(centre_.bottom - camera_.y);
  }
}

void CPrincessMapCtr::UpdateScroll() {
  offsetNow_ = {offsetX.Current(), offsetY.Current()};
  const Vec2 before = camera_;
  const Vec2 target = eventScroll ? eventTarget : scrollTarget;
  scroll_.x = EaseTowards(scroll_.x, target.x, easeFactor_, easeStep_);
  scroll_.y = EaseTowards(scroll_.y, target.y, easeFactor_, easeStep_);
  camera_.x = std::clamp(offsetNow_.x + scroll_.x, centre_.left, std::max(centre_.left, centre_.right));
  camera_.y = std::clamp(offsetNow_.y + scroll_.y, centre_.top, std::max(centre_.top, centre_.bottom));
  if (map_.Loaded()) SetCameraInMap(map_.Extent(), true, camera_.x, camera_.y, kHalfViewX, kHalfViewY);
  view_ = {camera_.x - kHalfViewX, camera_.y - kHalfViewY, camera_.x + kHalfViewX, camera_.y + kHalfViewY};
  scrollStep_ = {camera_.x - before.x, camera_.y - before.y};

  // Progress and the turn wait for a frame the princess is hers to steer, so
  // a script running at the goal finishes on the outward measure.
  if (idleTest == nullptr || !idleTest()) return;
  remaining_ = std::min(remaining_, DistanceToEnd());
  if (!reversed_ && TestPrincessFlag(kGoalFlag)) {
    reversed_ = 1;
    remaining_ = tripLength_;
    const CPrincessZemra* root = CPrincessZemra::GetCurrent();
    SpawnLayer(root != nullptr ? root->unitTable.get() : nullptr, kReturnLayer);
  }
}

void CPrincessMapCtr::Submit(const CGameTimer* timer) {
  int shown = timer != nullptr ? timer->GetRemain() : CGameTimer::kLimitMs;
  shown = std::max(shown, kLeastShownMs);
  tint_ = GetTimeColor(shown, kTimeColorPale);
  if (map_.Loaded()) map_.Draw(tint_, 0);  // in the map's own draw style
}

void CPrincessMapCtr::SpawnLayer(CUnitTblReader* table, int layer) {
  unitTable_ = table;
  if (table == nullptr || !map_.Loaded()) return;
  for (int c = 0; c < tilesWide_; ++c) {
    for (int r = 0; r < tilesHigh_; ++r) {
      const int id = map_.GetChip(c, r, layer);
      if (id < kFirstUnitTile || id > kLastUnitTile) continue;
      SpawnUnitById(id, kSpawnFootX + static_cast<float>(kTileSize * c),
                    kSpawnFootY + static_cast<float>(kTileSize * r));
    }
  }
}

ActionActor* CPrincessMapCtr::SpawnUnitById(int32_t unitId, float x, float y) {
  if (unitTable_ == nullptr) return nullptr;
  const UnitRecord* unit = unitTable_->FindUnit(unitId);
  if (unit == nullptr) return nullptr;
  const size_t handlers = std::min(categoryHandlers.size(), size_t{kCategories});
  if (unit->category >= 0 && static_cast<size_t>(unit->category) < handlers) {
    if (PrincessCategoryHandler handler = categoryHandlers[static_cast<size_t>(unit->category)]) {
      if (!handler(CPrincessBattle::GetCurrent(), *unit, x, y)) return nullptr;
    }
  }
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->engine == nullptr) return nullptr;
  return root->engine->Spawn(unit, x, y, 0.0f, unit->category);
}

bool CPrincessMapCtr::TestTile(int column, int row, const Vec2& position, const PrincessBox& box, uint32_t mask,
                               Vec2& displacement) const {
  return TestTileReaching(column, row, position, box, mask, displacement, Vec2{});
}

bool CPrincessMapCtr::TestTileReaching(int column, int row, const Vec2& position, const PrincessBox& box,
                                       uint32_t mask, Vec2& displacement, const Vec2& reach) const {
  if (!map_.Loaded()) return false;
  column = std::clamp(column, 0, std::max(0, tilesWide_ - 1));
  row = std::clamp(row, 0, std::max(0, tilesHigh_ - 1));
  const int tile = map_.GetChip(column, row, CMapChip::kCollision);
  if ((princessterrain::BitOf(static_cast<uint32_t>(tile)) & mask) == 0) return false;
  const RectF square{static_cast<float>(column * kTileSize), static_cast<float>(row * kTileSize),
                     static_cast<float>(column * kTileSize + kTileSize),
                     static_cast<float>(row * kTileSize + kTileSize)};
  return PushBoxOutOfRectReaching(box, position, square, displacement, reach);
}

uint32_t CPrincessMapCtr::CollisionTile(int column, int row) const {
  if (!map_.Loaded() || column < 0 || row < 0 || column >= tilesWide_ || row >= tilesHigh_) return 0;
  return static_cast<uint32_t>(map_.GetChip(column, row, CMapChip::kCollision));
}

uint32_t CPrincessMapCtr::TerrainBitAt(float x, float y) const {
  if (!map_.Loaded()) return 0;
  const int tile = map_.GetChipAtPixel(CMapChip::kCollision, x, y);
  return princessterrain::BitOf(static_cast<uint32_t>(tile));
}

uint32_t GetTerrainBitAt(const CPrincessMapCtr* map, float x, float y) {
  return map != nullptr ? map->TerrainBitAt(x, y) : 0;
}
