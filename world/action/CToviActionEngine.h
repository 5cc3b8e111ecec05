// CToviActionEngine: the battle modes' 512 actors moving on a tile map, pushed out of walls, touching each other, damaged, animated and drawn, with the modes' rules plugged in as callbacks.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/CUnitTblReader.h"

class CDrawTex;
class CMapChip;
class CToviActionEngine;

// One actor slot.
struct ActionActor {
  // Kind flags bits: no actor collisions, no tile collisions; the value
  // kDiesOnWall alone makes a shot that dies when it touches a wall.
  static constexpr int32_t kNoActorCollision = 1;
  static constexpr int32_t kNoTileCollision = 2;
  static constexpr int32_t kDiesOnWall = 4;
  // State 1 switches off tile and actor collisions.
  static constexpr int32_t kStateGhost = 1;

  uint8_t active = 0;
  uint32_t serial = 0;      // the engine's spawn count when it was spawned
  int32_t slotIndex = 0;
  ActionActor* parent = nullptr;  // the actor whose unit brought this one as a sub-actor
  int32_t hp = 0;
  int32_t pendingDamage = 0;  // added by the callbacks, taken off HP at the end of the sub-step
  cMovableNode* positionNode = nullptr;
  // Stepped like the position; only the tile probes add it to the position.
  cMovableNode* displacementNode = nullptr;
  float lift = 0.0f;    // raises the sprite by lift / 2
  float height = 0.0f;  // above the ground
  float facingX = 0.0f;
  float facingY = 0.0f;
  CDrawTex* drawable = nullptr;
  int32_t modeWordA = -1;
  int32_t stepCounter = 0;
  int32_t modeWordB = 0;
  int32_t team = 0;
  int32_t state = 0;
  int32_t kindFlags = 0;
  uint8_t animating = 0;
  uint32_t animTick = 0;
  uint32_t animFrame = 0;
  int32_t modeWordC = 0;
  int32_t modeWordD = 0;
  int32_t modeWordE = 0;
  int32_t countdown = 0;  // lowered by one per sub-step down to 0
  const UnitRecord* unit = nullptr;
  uint8_t jumping = 0;
  float gravity = 0.0f;        // taken off the vertical speed per sub-step while jumping
  float verticalSpeed = 0.0f;  // added to the height per sub-step while jumping
  int32_t hitMask = 0;
  UnitStats stats;
  int32_t cellX = -1;  // grid cell of the last sub-step, -1 outside the grid
  int32_t cellY = -1;
  int32_t modeWordF = 0;
  int32_t modeWordG = 0;
  int32_t modeWordH = -1;

  // Takes part in actor-versus-actor hits.
  bool Collidable() const { return (kindFlags & kNoActorCollision) == 0 && state != kStateGhost; }
};

// The engine calls what a battle plugs in; null slots are skipped. The
// arguments per slot: on-spawn (actor, null, 0); pre-move, post-move and
// landed (actor, the 512 actors, 512); draw filter, post-draw and death
// (actor, the 512 actors, spawn count); hit (actor, the other actor, -1).
// Only the draw filter's result counts: 0 keeps the actor from being drawn.
using ActorCallback = int (*)(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);

// About 450 kB with its grid and slots: keep it on the heap.
class CToviActionEngine {
 public:
  static constexpr int kMaxActors = 512;
  static constexpr int kGridSide = 8;
  static constexpr int kCells = kGridSide * kGridSide;
  // The drawables' pool group and the owner ids the battle modes set up with.
  static constexpr int kDrawGroup = 3;
  static constexpr uint32_t kKnightOwner = 0x20000;
  static constexpr uint32_t kPrincessOwner = 0x30000;
  static constexpr uint32_t kEvilLordOwner = 0x40000;
  // The minimap canvas (a 512 x 512 lockable texture) and the shadow sheet.
  static constexpr int32_t kMinimapTexture = 84;
  static constexpr int kMinimapCanvas = 512;
  static constexpr int32_t kShadowTexture = 70;
  // Tile pushes snap to this grid whatever the map's tile size.
  static constexpr int kPushGrid = 32;

  // Empty: callbacks null, not set up.
  CToviActionEngine();
  // Releases as Release does.
  virtual ~CToviActionEngine();
  CToviActionEngine(const CToviActionEngine&) = delete;
  CToviActionEngine& operator=(const CToviActionEngine&) = delete;

  // Clears the grid; when not yet set up, binds the map (not owned), readies
  // the 512 slots, restarts the spawn count and draws the minimap canvas.
  // False, with one log line, for a missing map (the engine stays unset).
  bool Setup(uint32_t ownerId, CMapChip* map);
  // Drops every actor drawable of the owner id and clears the set-up flag.
  void Release();

  // A new actor of the unit at (x, y) with its sub-actors; null without a
  // unit, a free slot or a drawable (or before Setup).
  ActionActor* Spawn(const UnitRecord* unit, float x, float y, float lift, int32_t team);
  // The parent unit's n-th sub-actor at (0, 0), or null.
  ActionActor* SpawnChild(ActionActor* parent, int n);
  // One actor of the unit beside every active actor whose unit has the
  // anchor id, at its position + (dx, dy) with its lift, team 4. Always 0.
  int SpawnAt(const UnitRecord* unit, int32_t anchorId, float dx, float dy);
  // Fills a slot from a unit: 1, or 0 when no drawable could be made (the slot stays free).
  int InitActor(ActionActor* actor, const UnitRecord* unit);

  // n sub-steps (at least one): file, move and touch, then damage.
  void Step(int n);
  // One actor's move in a sub-step; 1 when it landed from a jump.
  int MoveActor(ActionActor* actor);
  // One corner probe against the collision layer, pushing the actor out;
  // true when the corner lies in a tile that blocks the unit.
  bool CollideTiles(ActionActor* actor, int cornerX, int cornerY, int signX, int signY);

  // Animates and draws every active actor with a texture.
  void Draw();
  void DrawMinimap();
  // A square dot at the minimap point of map pixel (x, y).
  void DrawMinimapDot(uint32_t colour, float size, float x, float y);

  // The active actors at most radius from the point, in slot order; the first
  // 512 go to out when given. Returns how many there are.
  int FindInRadius(const Vec2& point, float radius, ActionActor** out);

  ActorCallback onSpawn = nullptr;
  ActorCallback onPreMove = nullptr;
  ActorCallback onPostMove = nullptr;
  ActorCallback onDrawFilter = nullptr;
  ActorCallback onPostDraw = nullptr;
  ActorCallback onHit = nullptr;
  ActorCallback onDeath = nullptr;
  ActorCallback onLanded = nullptr;
  // Added to every unit's texture index.
  int32_t textureBase = 0;
  // Where the minimap shows on screen.
  float minimapX = 380.0f;
  float minimapY = 8.0f;
  float minimapDepth = 100.0f;
  float minimapWidth = 96.0f;
  float minimapHeight = 96.0f;

  ActionActor* Actors() { return actors_; }
  ActionActor& Actor(int slot) { return actors_[slot]; }
  const ActionActor& Actor(int slot) const { return actors_[slot]; }
  // Never lowered but by Setup; every loop runs over the slots below min(spawn count, 512).
  uint32_t SpawnCount() const { return spawnCount_; }
  bool IsSetUp() const { return setUp_ != 0; }
  uint32_t OwnerId() const { return ownerId_; }
  CMapChip* Map() const { return map_; }
  int32_t MapWidth() const { return mapWidth_; }
  int32_t MapHeight() const { return mapHeight_; }
  float CellWidth() const { return cellWidth_; }
  float CellHeight() const { return cellHeight_; }
  // Actors filed in a grid cell in the last sub-step.
  int CellCount(int cell) const { return cellCounts_[cell]; }

 private:
  // The slots below min(spawn count, 512).
  int SlotBound() const;
  // The spawn count as the callbacks are given it.
  int CallbackCount() const;
  // Calls a plugged callback; 1 for an empty slot.
  int Call(ActorCallback callback, ActionActor* actor, ActionActor* others, int count);
  ActionActor* FreeSlot();
  // Stands the actor's node and sprite at (x, y).
  void Place(ActionActor* actor, float x, float y);
  void File(ActionActor* actor);
  void Touch(ActionActor* actor);
  void TakeDamage(ActionActor* actor);
  // Bit t of the unit's blocking mask; tiles past bit 31 block nothing.
  bool Blocks(const ActionActor* actor, int tileX, int tileY) const;
  void Animate(ActionActor* actor);
  void DrawActor(ActionActor* actor, float cameraX, float cameraY);
  void DrawMinimapCanvas();

  ActionActor* grid_[kCells][kMaxActors];
  int32_t cellCounts_[kCells] = {};
  float cellWidth_ = 0.0f;
  float cellHeight_ = 0.0f;
  uint32_t ownerId_ = 0;
  ActionActor actors_[kMaxActors];
  // The slots' two nodes each, held here so that nothing is allocated per slot.
  cMovableNode nodes_[kMaxActors][2];
  CMapChip* map_ = nullptr;
  uint8_t setUp_ = 0;
  uint32_t spawnCount_ = 0;
  int32_t mapWidth_ = 0;
  int32_t mapHeight_ = 0;
  // The sub-step's actors in slot order.
  ActionActor* stepList_[kMaxActors];
  int stepCount_ = 0;
};
