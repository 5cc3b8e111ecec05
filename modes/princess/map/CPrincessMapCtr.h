// CPrincessMapCtr: the princess stage's tile map and camera, the trip's progress and turn, the map's spawns and the tile sweep the knights move by.
#pragma once

#include <climits>
#include <cstdint>
#include <span>

#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/root/PrincessRecords.h"
#include "runtime/util/Geometry.h"
#include "world/map/CMapChip.h"

struct ActionActor;
class CGameTimer;
class CPrincessBattle;
class CUnitTblReader;
struct UnitRecord;

// A camera offset another part of the mode may drive: five values, the first
// the one in effect; a fresh record holds zeros and leaves the camera alone.
struct PrincessCameraOffset {
  float values[5] = {};
  float Current() const { return values[0]; }
};

// A collision box as offsets from its owner's position.
struct PrincessBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// Shortens the displacement so that the box at the position does not enter
// the rectangle; true on contact. A box already inside by no more than the
// move's length on a moving axis is sent back out the side it came in by; one
// deeper inside is left alone.
bool PushBoxOutOfRect(const PrincessBox& box, const Vec2& position, const RectF& rect, Vec2& displacement);
// The same for a box that has already come `reach` (per axis, unsigned)
// towards the position within the same move: it may be that much deeper in
// and still be sent back.
bool PushBoxOutOfRectReaching(const PrincessBox& box, const Vec2& position, const RectF& rect, Vec2& displacement,
                              const Vec2& reach);

// A unit category's spawn handler: false when it has made the object itself.
using PrincessCategoryHandler = bool (*)(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
// Whether the princess can be steered this frame (no automatic move, no demo,
// the control set idle).
using PrincessIdleTest = bool (*)();

// It is also the view the rest of the battle's objects test against while it exists.
class CPrincessMapCtr : public PrincessMapView {
 public:
  static constexpr int kTileSize = 32;
  static constexpr float kHalfViewX = 240.0f;
  static constexpr float kHalfViewY = 135.0f;
  static constexpr int kNarrowTiles = 16;  // a map this small on an axis keeps the camera centred there
  static constexpr int kGroundSheet = 22;
  static constexpr int kObjectSheet = 23;
  static constexpr int kCategories = 13;
  static constexpr int kGoalFlag = 199;
  static constexpr int kReturnLayer = CMapChip::kModeLayer1;
  static constexpr int kStartLayer = CMapChip::kPlacement;
  static constexpr int32_t kUnmeasured = INT32_MAX;
  static constexpr const char* kMapFolder = "res/mapdata/oujoMap/";
  static constexpr const char* kGroundSheetFile = "res/texture/commonTex/mapchips/oujo_ground.bmp";
  static constexpr const char* kObjectSheetFile = "res/texture/commonTex/mapchips/oujo_objectl.bmp";
  static constexpr const char* kEaseRow = "EventScroll";
  static constexpr float kDefaultEaseFactor = 0.2f;
  static constexpr float kDefaultEaseStep = 1.0f;

  // Offsets at rest, everything at 0, nothing measured; registers with the root.
  CPrincessMapCtr();
  virtual ~CPrincessMapCtr();
  CPrincessMapCtr(const CPrincessMapCtr&) = delete;
  CPrincessMapCtr& operator=(const CPrincessMapCtr&) = delete;

  // The map of the running stage: the root's current setting names it and
  // gives the direction. False (one log line) without a setting or a map.
  bool LoadStage();
  // The map file under the princess map folder and its two sheets; the
  // direction is the outward trip's (0 right, 1 left, 2 down, 3 up). False
  // (one log line) for a name too long or a map that cannot be read; the trip
  // then stays unmeasured.
  bool Load(const char* fileName, int32_t scrollDirection);

  // Once per frame from the princess: eases the camera, keeps the view and,
  // on a steerable frame, the trip's progress and its turn at the goal.
  void UpdateScroll();
  // The scroll target and the eased position both put at the point at once.
  void JumpScrollTo(const Vec2& at) { scrollTarget = at, scroll_ = at; }
  // Once per frame before the battle's update: the remaining-time tint, then the map drawn.
  void Submit(const CGameTimer* timer);

  // Every tile of the layer holding a unit id (2 to 254) spawns that unit at
  // the tile's foot; remembers the table.
  void SpawnLayer(CUnitTblReader* table, int layer);
  // The unit's category handler when it has one, else an actor of the root's
  // engine; null for an unknown unit, a declining handler or no engine.
  ActionActor* SpawnUnitById(int32_t unitId, float x, float y);

  // Clamps the cell into the map and, when its terrain is in the mask, keeps
  // the box out of the tile's square by shortening the displacement.
  bool TestTile(int column, int row, const Vec2& position, const PrincessBox& box, uint32_t mask,
                Vec2& displacement) const;
  // TestTile for a box that has already come `reach` within the move (see
  // PushBoxOutOfRectReaching); the sweep's later tiles use it.
  bool TestTileReaching(int column, int row, const Vec2& position, const PrincessBox& box, uint32_t mask,
                        Vec2& displacement, const Vec2& reach) const;
  // The terrain bit of the collision tile under a world point.
  uint32_t TerrainBitAt(float x, float y) const;

  // ---- the view the battle's objects test against ----
  RectF ViewRect() const override { return view_; }
  int WidthInTiles() const override { return tilesWide_; }
  int HeightInTiles() const override { return tilesHigh_; }
  uint32_t CollisionTile(int column, int row) const override;
  int ScrollDirection() const override { return direction_; }
  bool OnReturnTrip() const override { return reversed_ != 0; }
  Vec2 CameraCentre() const override { return camera_; }
  Vec2 ScrollStep() const override { return scrollStep_; }

  CMapChip& Map() { return map_; }
  const CMapChip& Map() const { return map_; }
  CUnitTblReader* UnitTable() const { return unitTable_; }
  float MapWidth() const { return mapWidth_; }
  float MapHeight() const { return mapHeight_; }
  int TilesWide() const { return tilesWide_; }
  int TilesHigh() const { return tilesHigh_; }
  Vec2 Camera() const { return camera_; }
  Vec2 ScrollPosition() const { return scroll_; }
  const RectF& View() const { return view_; }
  const RectF& CentreLimits() const { return centre_; }
  float EaseFactor() const { return easeFactor_; }
  float EaseStep() const { return easeStep_; }
  bool NarrowX() const { return narrowX_ != 0; }
  bool NarrowY() const { return narrowY_ != 0; }
  bool Reversed() const { return reversed_ != 0; }
  int32_t RemainingDistance() const { return remaining_; }
  int32_t TripLength() const { return tripLength_; }
  int32_t Direction() const { return direction_; }
  uint32_t Tint() const { return tint_; }

  // ---- written by the rest of the mode ----
  PrincessCameraOffset offsetX;
  PrincessCameraOffset offsetY;
  Vec2 scrollTarget;         // where the princess's scroll wants the camera
  Vec2 eventTarget;          // used instead while eventScroll is set
  uint8_t eventScroll = 0;   // set by the event commands
  // The category handlers (13 at most; a null entry has none); empty: every
  // unit is an actor.
  std::span<const PrincessCategoryHandler> categoryHandlers;
  // Asked before the trip's progress is measured; null: never steerable.
  PrincessIdleTest idleTest = nullptr;

 private:
  // The distance left to the end the trip is heading for.
  int32_t DistanceToEnd() const;

  CMapChip map_;
  CUnitTblReader* unitTable_ = nullptr;
  float mapWidth_ = 0.0f;
  float mapHeight_ = 0.0f;
  Vec2 offsetNow_;
  Vec2 camera_;
  Vec2 scrollStep_;  // how far the camera moved in the last scroll update
  Vec2 scroll_;
  RectF view_;
  RectF centre_;  // the camera centre's limits: min x, min y, max x, max y
  float easeFactor_ = kDefaultEaseFactor;
  float easeStep_ = kDefaultEaseStep;
  int16_t tilesWide_ = 0;
  int16_t tilesHigh_ = 0;
  uint8_t narrowX_ = 0;
  uint8_t narrowY_ = 0;
  uint8_t wideX_ = 0;
  uint8_t wideY_ = 0;
  uint8_t reversed_ = 0;
  int32_t remaining_ = kUnmeasured;
  int32_t tripLength_ = kUnmeasured;
  int32_t direction_ = 0;
  uint32_t tint_ = 0xFFFFFFFFu;
};

// Moves a box by the displacement over the map in 32-pixel steps, shortening
// it at every tile whose terrain is in the mask (and, with edges, at the map's
// borders); true when anything was hit. A long move is swept tile by tile, so
// it cannot pass through a one-tile wall.
bool SweepBoxOnMap(const CPrincessMapCtr& map, const Vec2& position, const PrincessBox& box, uint32_t mask,
                   Vec2& displacement, bool withEdges);

// The terrain bit under a world point; 0 without a map controller.
uint32_t GetTerrainBitAt(const CPrincessMapCtr* map, float x, float y);
