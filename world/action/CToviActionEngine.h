// CToviActionEngine: the battle modes' 512 actors moving on a tile map, pushed out of walls, touching each other, damaged, animated and drawn, with the modes' rules plugged in as callbacks.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/util/Geometry.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/CUnitTblReader.h"

class CDrawTex;
class CMapChip;
class CToviActionEngine;

// What a battle hangs on an actor to steer it (the knight, the sage, a
// big foe). The engine deletes an owned one when its slot is reused or
// the engine is released; a linked one stays its battle's.
class ActorController {
 public:
  virtual ~ActorController() = default;
};

// Names an actor across frames: the slot and the spawn it was. A slot that has
// been freed and spawned again no longer matches (CToviActionEngine::Resolve).
struct ActorHandle {
  static constexpr int32_t kNone = -1;
  int32_t slot = kNone;
  uint32_t serial = 0;

  bool IsNone() const { return slot < 0; }
};

// One actor slot.
//
// The battles' own fields, all set by Spawn (InitActor) and never read by
// the engine but to reset them:
//
//   field            type            at spawn   meaning
//   parent           ActionActor*    null       the owner: the actor that spawned
//                                               or threw this one (sub-actors get it
//                                               from the engine)
//   target           ActorHandle     none       the actor chosen as target
//   targetActor      ActorHandle     none       a second actor it is tied to: the
//                                               bell luring it, the one carrying it
//   lastTargetIndex  int32           -1         the slot of the target before it
//   aiState          int32           0          the battle's behaviour state
//   signalWord       uint32          0          flag bits the battles signal with
//                                               (asleep, outside the commander's
//                                               range, a bell being rung, ...)
//   triggerCounter   int32           0          counts for map triggers; a restore
//                                               point's meter
//   recruitable      uint8           0          may be recruited by the commander
//   flashFrames      int32           0          frames left of the hurt flash
//   countdown        int32           0          lowered by one per sub-step (the
//                                               sleep immunity, a cool-down)
//   controller       ActorController null       the object steering the actor,
//                                               owned or linked (AttachController,
//                                               LinkController)
//
// `state` is the engine's: its value 1 switches collisions off, so it is no
// behaviour state.
struct ActionActor {
  // Kind flags bits: no actor collisions, no tile collisions; the value
  // kDiesOnWall alone makes a shot that dies when it touches a wall.
  static constexpr int32_t kNoActorCollision = 1;
  static constexpr int32_t kNoTileCollision = 2;
  static constexpr int32_t kDiesOnWall = 4;
  // State 1 switches off tile and actor collisions.
  static constexpr int32_t kStateGhost = 1;

  ActionActor() = default;
  ActionActor(const ActionActor&) = delete;
  ActionActor& operator=(const ActionActor&) = delete;

  uint8_t active = 0;
  uint32_t serial = 0;      // the engine's spawn count when it was spawned
  int32_t slotIndex = 0;
  ActionActor* parent = nullptr;  // the owner (see above)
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
  ActorHandle target;
  ActorHandle targetActor;
  int32_t stepCounter = 0;
  int32_t aiState = 0;
  int32_t team = 0;
  int32_t state = 0;
  int32_t kindFlags = 0;
  uint8_t animating = 0;
  uint32_t animTick = 0;
  uint32_t animFrame = 0;
  uint32_t signalWord = 0;
  int32_t triggerCounter = 0;
  uint8_t recruitable = 0;
  int32_t flashFrames = 0;
  int32_t countdown = 0;  // lowered by one per sub-step down to 0
  const UnitRecord* unit = nullptr;
  uint8_t jumping = 0;
  float gravity = 0.0f;        // taken off the vertical speed per sub-step while jumping
  float verticalSpeed = 0.0f;  // added to the height per sub-step while jumping
  int32_t hitMask = 0;
  UnitStats stats;
  int32_t cellX = -1;  // grid cell of the last sub-step, -1 outside the grid
  int32_t cellY = -1;
  int32_t lastTargetIndex = -1;

  // Takes part in actor-versus-actor hits.
  bool Collidable() const { return (kindFlags & kNoActorCollision) == 0 && state != kStateGhost; }
  // This actor as a handle for other actors to keep.
  ActorHandle Handle() const { return {slotIndex, serial}; }

  ActorController* Controller() const { return controller_; }
  // The actor owns it from now on; a controller it held before goes.
  void AttachController(std::unique_ptr<ActorController> controller);
  // The actor uses it but its battle keeps it; a controller it owned goes.
  void LinkController(ActorController* controller);
  // Deletes an owned controller; afterwards none.
  void DropController();

 private:
  ActorController* controller_ = nullptr;
  std::unique_ptr<ActorController> ownedController_;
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
  // The engine gives back only the drawables its actors hold, never every
  // drawable of its owner id: the modes' character drawers use the same ids.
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
  // Releases as Release does. A battle ending inside a callback releases the
  // engine there and deletes it afterwards, never from inside the callback.
  virtual ~CToviActionEngine();
  CToviActionEngine(const CToviActionEngine&) = delete;
  CToviActionEngine& operator=(const CToviActionEngine&) = delete;

  // Clears the grid; when not yet set up, binds the map (not owned), readies
  // the 512 slots, restarts the spawn count and draws the minimap canvas.
  // False, with one log line, for a missing map (the engine stays unset).
  bool Setup(uint32_t ownerId, CMapChip* map);
  // Gives back the actors' drawables and owned controllers and clears the
  // set-up flag. Called from inside a callback it takes effect once the
  // engine's running operation returns: the engine stops that operation at
  // once and touches no actor after the callback, and refuses new spawns.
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

  // The active actor the handle names, or null once it is gone (freed, or the
  // slot spawned again) or for none.
  ActionActor* Resolve(const ActorHandle& handle);

  // How a unit's masks switch an actor's collisions at spawn.
  enum class CollisionRule {
    // A unit that hits nothing (hit mask 0) touches neither walls nor actors.
    kByHitMask,
    // For a table without hit flags: only units with a hit mask touch
    // actors, and walls stop every unit that its terrain mask says they block.
    kByTerrain,
  };
  CollisionRule collisionRule = CollisionRule::kByHitMask;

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
  // False as soon as a release is asked for, even from inside a callback.
  bool IsSetUp() const { return setUp_ != 0 && releasePending_ == 0; }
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
  // Held while an operation that calls callbacks runs; a release asked for
  // meanwhile happens when the outermost one ends.
  class RunScope;
  void ReleaseNow();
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
  uint8_t releasePending_ = 0;
  int running_ = 0;
  uint32_t spawnCount_ = 0;
  int32_t mapWidth_ = 0;
  int32_t mapHeight_ = 0;
  // The sub-step's actors in slot order.
  ActionActor* stepList_[kMaxActors];
  int stepCount_ = 0;
};
