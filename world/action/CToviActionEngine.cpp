// The action engine: slots, spawning, the sub-step (filing, moves with tile push-out, touches, damage) and drawing.
#include "world/action/CToviActionEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "compat/Log.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"
#include "world/map/CMapChip.h"
#include "world/map/MinimapCanvas.h"

namespace {

// Runs a fixed pool of actors over a tile map. Setup wires each slot to its two nodes and Spawn
// fills free slots. A sub-step works in passes over one list: nodes advance and actors are filed
// in a grid, then each is moved, pushed out of walls and tested for touches, and last the pending
// damage is taken. Callbacks run in between and may release the engine, so a count of running
// operations delays the release and the loops recheck IsSetUp.
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// The frame advances once the tick passes this.
constexpr uint32_t kTicksPerFrame = 15;
constexpr int kMaskBits = 32;
constexpr int32_t kSpawnAtTeam = 4;

// Colour-table entries of the minimap canvas: clear, floor, wall.
constexpr int kCanvasClear = 255;
constexpr int kCanvasFloor = 0;
constexpr int kCanvasWall = 1;

// The corners a move probes, by the signs of its motion: (x code, y code),
// x code 1 the box's left edge, y code 1 its top edge.
struct Probe {
  int8_t x;
  int8_t y;
};
struct ProbeSet {
  int count;
  Probe probes[3];
};
// Indexed by (sign x + 1) * 3 + sign y + 1.
constexpr ProbeSet kProbeSets[9] = {
    {3, {{1, 1}, {0, 1}, {1, 0}}},  // left and up
    {2, {{1, 1}, {1, 0}}},          // left
    {3, {{1, 0}, {1, 1}, {0, 0}}},  // left and down
    {2, {{1, 1}, {0, 1}}},          // up
    {0, {}},                        // still
    {2, {{1, 0}, {0, 0}}},          // down
    {3, {{0, 1}, {1, 1}, {0, 0}}},  // right and up
    {2, {{0, 1}, {0, 0}}},          // right
    {3, {{0, 0}, {0, 1}, {1, 0}}},  // right and down
};

int Sign(float value) { return value > 0.0f ? 1 : value < 0.0f ? -1 : 0; }

// The grid cell of a coordinate, truncated toward zero; -1 outside the
// eight cells or without a cell size (a map of no width or height).
int CellOf(float position, float cellSize) {
  if (!(cellSize > 0.0f)) return -1;
  // With 320-pixel cells, 700 gives cell 2, while -100 truncates to 0 and still counts as inside;
  // the cell turns negative only from -320 on.
  const float cell = std::trunc(position / cellSize);
  return cell >= 0.0f && cell < float(CToviActionEngine::kGridSide) ? static_cast<int>(cell) : -1;
}

}  // namespace

void ActionActor::AttachController(std::unique_ptr<ActorController> controller) {
  ownedController_ = std::move(controller);
  controller_ = ownedController_.get();
}

// Borrows a controller that someone else owns and must keep alive while it is linked. The one the
// actor owned is destroyed here, so that one must not be passed in.
void ActionActor::LinkController(ActorController* controller) {
  ownedController_.reset();
  controller_ = controller;
}

void ActionActor::DropController() {
  ownedController_.reset();
  controller_ = nullptr;
}

// Counts nested engine operations. When the outermost scope closes with a release pending, it
// carries the release out, so a callback can call Release while the loops around it still hold
// actor pointers.
class CToviActionEngine::RunScope {
 public:
  explicit RunScope(CToviActionEngine& engine) : engine_(engine) { ++engine_.running_; }
  ~RunScope() {
    if (--engine_.running_ == 0 && engine_.releasePending_ != 0) engine_.ReleaseNow();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  CToviActionEngine& engine_;
};

CToviActionEngine::CToviActionEngine() {
  for (int i = 0; i < kMaxActors; ++i) actors_[i].slotIndex = i;
}

CToviActionEngine::~CToviActionEngine() { Release(); }

bool CToviActionEngine::Setup(uint32_t ownerId, CMapChip* map) {
  if (running_ > 0) {
    compat::LogLine("action engine: set up from inside a callback; refused");
    return false;
  }
  std::fill(&grid_[0][0], &grid_[0][0] + kCells * kMaxActors, nullptr);
  std::fill(std::begin(cellCounts_), std::end(cellCounts_), 0);
  // An engine already set up has its grid cleared and returns true, ignoring the new owner and
  // map; Release must come first to change them.
  if (IsSetUp()) return true;
  if (map == nullptr) {
    compat::LogLine("action engine: set up without a tile map; refused");
    return false;
  }
  setUp_ = 1;
  map_ = map;
  for (int i = 0; i < kMaxActors; ++i) {
    ActionActor& actor = actors_[i];
    actor.slotIndex = i;
    actor.active = 0;
    nodes_[i][0].Reset();
    nodes_[i][1].Reset();
    actor.positionNode = &nodes_[i][0];
    actor.displacementNode = &nodes_[i][1];
    actor.drawable = nullptr;
  }
  ownerId_ = ownerId;
  spawnCount_ = 0;
  mapWidth_ = map->Width();
  mapHeight_ = map->Height();
  DrawMinimapCanvas();
  // An eighth of the map in pixels, to match the eight cells per side: 80 tiles of 32 pixels give
  // 320.
  cellWidth_ = static_cast<float>(mapWidth_ * map->TileWidth()) * 0.125f;
  cellHeight_ = static_cast<float>(mapHeight_ * map->TileHeight()) * 0.125f;
  return true;
}

void CToviActionEngine::DrawMinimapCanvas() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  graphics->ColorTableEntry(kCanvasClear) = 0xFFFFFFFFu;
  graphics->FillTextureCells(0, 0, kMinimapCanvas, kMinimapCanvas, kCanvasClear);
  graphics->ColorTableEntry(kCanvasFloor) = 0xA0808080u;
  graphics->ColorTableEntry(kCanvasWall) = 0xA0404040u;
  // A map past the canvas shows its top-left 512 x 512.
  FillMinimapCanvas(*graphics, std::min(mapWidth_, kMinimapCanvas), std::min(mapHeight_, kMinimapCanvas),
                    [this](int x, int y) {
                      return map_->GetChip(x, y, CMapChip::kCollision) != 0 ? kCanvasWall : kCanvasFloor;
                    });
}

void CToviActionEngine::Release() {
  if (setUp_ == 0) return;
  if (running_ > 0) {
    // The running operation still holds actors: it stops and releases on its way out.
    releasePending_ = 1;
    return;
  }
  ReleaseNow();
}

void CToviActionEngine::ReleaseNow() {
  // Cleared first, so a Release reached from a controller's destructor below returns at once.
  setUp_ = 0;
  releasePending_ = 0;
  for (int i = 0; i < kMaxActors; ++i) {
    ActionActor& actor = actors_[i];
    actor.displacementNode = nullptr;
    actor.positionNode = nullptr;
    actor.DropController();
    // Only the actors' own drawables: others may share the owner id.
    DeleteDrawTex(actor.drawable);
  }
}

// A handle pairs a slot with the serial given at spawn. Slots are reused, so a handle to serial 7
// in slot 3 gives null once that slot holds serial 12.
ActionActor* CToviActionEngine::Resolve(const ActorHandle& handle) {
  if (!IsSetUp() || handle.slot < 0 || handle.slot >= kMaxActors) return nullptr;
  ActionActor& actor = actors_[handle.slot];
  return actor.active != 0 && actor.serial == handle.serial ? &actor : nullptr;
}

// FreeSlot picks the lowest free slot, so spawned actors cannot lie past the spawn count: after 5
// spawns, looking at slots 0 to 4 is enough.
int CToviActionEngine::SlotBound() const { return static_cast<int>(std::min<uint32_t>(spawnCount_, kMaxActors)); }

int CToviActionEngine::CallbackCount() const {
  return static_cast<int>(std::min<uint32_t>(spawnCount_, std::numeric_limits<int32_t>::max()));
}

int CToviActionEngine::Call(ActorCallback callback, ActionActor* actor, ActionActor* others, int count) {
  return callback != nullptr ? callback(this, actor, others, count) : 1;
}

ActionActor* CToviActionEngine::FreeSlot() {
  for (ActionActor& actor : actors_) {
    if (actor.active == 0) return &actor;
  }
  return nullptr;
}

// Fills a slot from its unit and switches it on. It returns 0 before touching the actor's state
// when input is missing or no drawable can be made. Position, team, lift and serial are left to
// the caller.
int CToviActionEngine::InitActor(ActionActor* actor, const UnitRecord* unit) {
  if (!IsSetUp() || actor == nullptr || unit == nullptr) return 0;
  // A slot keeps its drawable from one actor to the next, so shots and
  // spawns in steady play take nothing from the heap.
  if (DrawTexAlive(actor->drawable)) {
    actor->drawable->ResetTemplate();
  } else {
    actor->drawable = CreateDrawTex(kDrawGroup, ownerId_);
    if (actor->drawable == nullptr) return 0;
  }

  actor->unit = unit;
  actor->parent = nullptr;
  actor->hp = unit->maxHp;
  cMovableNode& node = *actor->positionNode;
  node.SetBox(unit->box.left, unit->box.top, unit->box.right, unit->box.bottom);
  node.SetBounds(0.0f, 0.0f, static_cast<float>(mapWidth_ * map_->TileWidth()),
                 static_cast<float>(mapHeight_ * map_->TileHeight()));
  // A new actor carries no displacement left from the slot's last one.
  actor->displacementNode->Reset();
  actor->height = unit->height;

  const float s = static_cast<float>(unit->cellSize);
  DrawPacket& sprite = actor->drawable->packet;
  // Wrapping, like the 32-bit sum it is: a texture index from data cannot overflow it.
  sprite.textureId = static_cast<int32_t>(static_cast<uint32_t>(textureBase) + static_cast<uint32_t>(unit->texture));
  sprite.x = 0.0f;
  sprite.y = 0.0f;
  sprite.SetDest({-s * 0.5f, -0.6666f * s, s, s});
  sprite.SetSrc({static_cast<float>(unit->sheetU), static_cast<float>(unit->sheetV), s, s});
  sprite.scaleX = 2.0f;
  sprite.scaleY = 2.0f;
  sprite.kind = DrawPacket::kDrawTexSprite;
  sprite.SetColour(0xFFFFFFFFu);

  actor->pendingDamage = 0;
  actor->aiState = 0;
  actor->stepCounter = 0;
  actor->animating = 1;
  actor->animTick = 0;
  actor->animFrame = 0;
  actor->facingX = 0.0f;
  actor->facingY = 1.0f;
  actor->signalWord = 0;
  actor->target = {};
  actor->targetActor = {};
  actor->gravity = 0.0f;
  actor->verticalSpeed = 0.0f;
  actor->state = 0;
  actor->kindFlags = 0;
  actor->triggerCounter = 0;
  actor->countdown = 0;
  actor->jumping = 0;
  actor->recruitable = 0;
  actor->flashFrames = 0;
  actor->DropController();
  actor->lastTargetIndex = -1;
  // A slot freed and refilled within one sub-step is still in that step's list; -1 keeps the new
  // actor from starting touch tests before File gives it a cell.
  actor->cellX = -1;
  actor->cellY = -1;
  actor->hitMask = unit->hitMask;
  actor->stats = unit->actorParams;
  actor->active = 1;
  // By terrain, an empty hit mask and an empty terrain mask each switch off their own kind of
  // collision; otherwise an empty hit mask switches off both.
  if (collisionRule == CollisionRule::kByTerrain) {
    if (unit->hitMask == 0) actor->kindFlags |= ActionActor::kNoActorCollision;
    if (unit->terrainMask == 0) actor->kindFlags |= ActionActor::kNoTileCollision;
  } else if (unit->hitMask == 0) {
    // A unit that hits nothing touches neither walls nor actors.
    actor->kindFlags = ActionActor::kNoActorCollision | ActionActor::kNoTileCollision;
  }
  return 1;
}

void CToviActionEngine::Place(ActionActor* actor, float x, float y) {
  cMovableNode& node = *actor->positionNode;
  node.prevX = node.x;
  node.prevY = node.y;
  node.framesLeft = 0;
  node.x = node.targetX = x;
  node.y = node.targetY = y;
  actor->drawable->packet.x = x;
  actor->drawable->packet.y = y;
}

// Spawns the unit, then its children, one slot each. A child runs onSpawn before it gets its
// parent, place, team and lift here, so that callback sees it at 0, 0 without a parent. The
// parent's own onSpawn runs last, when the children are in place. Null means bad input, no free
// slot or an engine released by a callback.
ActionActor* CToviActionEngine::Spawn(const UnitRecord* unit, float x, float y, float lift, int32_t team) {
  if (!IsSetUp() || unit == nullptr) return nullptr;
  RunScope scope(*this);
  ActionActor* actor = FreeSlot();
  if (actor == nullptr || !InitActor(actor, unit)) return nullptr;
  Place(actor, x, y);
  actor->team = team;
  actor->lift = lift;
  actor->serial = spawnCount_++;
  for (int n = 0; n < unit->ChildCount(); ++n) {
    ActionActor* child = SpawnChild(actor, n);
    // A child's spawn callback may have released the engine.
    if (!IsSetUp()) return nullptr;
    if (child == nullptr) continue;
    child->parent = actor;
    Place(child, x, y);
    child->team = team;
    child->lift = lift;
  }
  Call(onSpawn, actor, nullptr, 0);
  return IsSetUp() ? actor : nullptr;
}

ActionActor* CToviActionEngine::SpawnChild(ActionActor* parent, int n) {
  if (!IsSetUp() || parent == nullptr || parent->unit == nullptr) return nullptr;
  RunScope scope(*this);
  const UnitRecord* unit = parent->unit->Child(n);
  if (unit == nullptr) return nullptr;
  ActionActor* actor = FreeSlot();
  if (actor == nullptr || !InitActor(actor, unit)) return nullptr;
  Place(actor, 0.0f, 0.0f);
  actor->serial = spawnCount_++;
  Call(onSpawn, actor, nullptr, 0);
  return IsSetUp() ? actor : nullptr;
}

// Spawns the unit at an offset from each active actor whose unit has the anchor id. If the new
// unit has that id too, copies in later slots spawn again, until the slots run out. The result is
// 0 whatever was spawned.
int CToviActionEngine::SpawnAt(const UnitRecord* unit, int32_t anchorId, float dx, float dy) {
  if (!IsSetUp() || unit == nullptr) return 0;
  RunScope scope(*this);
  // Every slot in order: actors spawned here are anchors too once their slot comes.
  for (ActionActor& anchor : actors_) {
    if (!IsSetUp()) break;
    if (anchor.active == 0 || anchor.unit == nullptr || anchor.unit->id != anchorId) continue;
    Spawn(unit, anchor.positionNode->x + dx, anchor.positionNode->y + dy, anchor.lift, kSpawnAtTeam);
  }
  return 0;
}

// Runs n sub-steps, at least one. Damage has its own pass, so what callbacks add to pendingDamage
// during the moves changes hp only after the whole list has moved, whatever the slot order.
void CToviActionEngine::Step(int n) {
  if (!IsSetUp()) return;
  RunScope scope(*this);
  // IsSetUp turns false when a callback releases the engine: nothing after that call touches an actor.
  for (int step = 0, steps = std::max(n, 1); step < steps && IsSetUp(); ++step) {
    std::fill(std::begin(cellCounts_), std::end(cellCounts_), 0);
    stepCount_ = 0;
    for (int i = 0, bound = SlotBound(); i < bound; ++i) {
      ActionActor& actor = actors_[i];
      // A slot a callback switched on without spawning it has no unit to move by.
      if (actor.active != 1 || actor.unit == nullptr) continue;
      actor.positionNode->Update();
      actor.displacementNode->Update();
      stepList_[stepCount_++] = &actor;
      File(&actor);
    }
    for (int k = 0; k < stepCount_ && IsSetUp(); ++k) {
      ActionActor* actor = stepList_[k];
      const int landed = MoveActor(actor);
      if (!IsSetUp()) break;
      if (actor->animating != 0) ++actor->animTick;
      if (onHit != nullptr && actor->Collidable() && actor->cellX >= 0) Touch(actor);
      if (landed > 0 && IsSetUp()) Call(onLanded, actor, actors_, kMaxActors);
    }
    for (int k = 0; k < stepCount_ && IsSetUp(); ++k) TakeDamage(stepList_[k]);
  }
}

// Puts the actor in the cell of its position: column 2, row 3 becomes index 2 + 3 * 8 = 26. Off
// the grid it gets -1 and stays out of the lists, so it neither looks for touches nor is found. A
// cell has room for kMaxActors entries, so even a full pool in one cell fits.
void CToviActionEngine::File(ActionActor* actor) {
  const int cx = CellOf(actor->positionNode->x, cellWidth_);
  const int cy = CellOf(actor->positionNode->y, cellHeight_);
  if (cx < 0 || cy < 0) {
    actor->cellX = actor->cellY = -1;
    return;
  }
  actor->cellX = cx;
  actor->cellY = cy;
  const int cell = cx + cy * kGridSide;
  grid_[cell][cellCounts_[cell]++] = actor;
}

// Tests the actor against the 3 x 3 block around its filed cell. Each actor of the list searches
// for itself, so an overlapping pair can be reported from both sides. Cells date from the start of
// the sub-step while positions are read live, so actors later in the list are tested before their
// own push-out.
void CToviActionEngine::Touch(ActionActor* actor) {
  const UnitBox& box = actor->unit->box;
  const float x = actor->positionNode->x;
  const float y = actor->positionNode->y;
  for (int row = actor->cellY + 1; row >= actor->cellY - 1; --row) {
    if (row < 0 || row >= kGridSide) continue;
    for (int column = actor->cellX + 1; column >= actor->cellX - 1; --column) {
      if (column < 0 || column >= kGridSide) continue;
      const int cell = column + row * kGridSide;
      for (int j = 0; j < cellCounts_[cell]; ++j) {
        if (!IsSetUp()) return;
        ActionActor* other = grid_[cell][j];
        if (other == actor || !other->Collidable()) continue;
        const UnitBox& otherBox = other->unit->box;
        const float ox = other->positionNode->x;
        const float oy = other->positionNode->y;
        if (!RectsOverlap(x + box.left, y + box.top, x + box.right, y + box.bottom, ox + otherBox.left,
                          oy + otherBox.top, ox + otherBox.right, oy + otherBox.bottom)) {
          continue;
        }
        // Height ranges must overlap strictly: one standing on the other does not touch.
        if (other->height + otherBox.high > actor->height + box.low &&
            actor->height + box.high > other->height + otherBox.low) {
          Call(onHit, actor, other, -1);
        }
      }
    }
  }
}

void CToviActionEngine::TakeDamage(ActionActor* actor) {
  // An actor already at 0 is skipped, so onDeath does not fire again in later sub-steps while it
  // stays there.
  if (actor->hp <= 0) return;
  // Taken in 64 bits because negative damage raises hp and could pass the 32-bit range. With hp 10
  // and damage 15, left is -5 and hp becomes 0.
  const int64_t left = int64_t(actor->hp) - int64_t(actor->pendingDamage);
  actor->pendingDamage = 0;
  if (left > 0) {
    actor->hp = static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
    return;
  }
  actor->hp = 0;
  Call(onDeath, actor, actors_, CallbackCount());
}

// Advances a jump and corrects the motion that the node's Update made in Step, with a callback
// before and after. Returns 1 in the sub-step where a jump ends on the ground, otherwise 0.
int CToviActionEngine::MoveActor(ActionActor* actor) {
  if (!IsSetUp() || actor == nullptr || actor->unit == nullptr) return 0;
  RunScope scope(*this);
  Call(onPreMove, actor, actors_, kMaxActors);
  if (!IsSetUp()) return 0;
  int landed = 0;
  if (actor->jumping != 0) {
    // Height moves before the speed drops: from the ground with speed 5 and gravity 1 it goes 5,
    // 9, 12, 14, 15, 15 and then falls.
    actor->height += actor->verticalSpeed;
    actor->verticalSpeed -= actor->gravity;
    if (actor->height < 0.0f) {
      actor->height = 0.0f;
      actor->jumping = 0;
      landed = 1;
    }
  }
  if ((actor->kindFlags & ActionActor::kNoTileCollision) == 0 && actor->state != ActionActor::kStateGhost) {
    const cMovableNode& node = *actor->positionNode;
    const int signX = Sign(node.x - node.prevX);
    const int signY = Sign(node.y - node.prevY);
    // The signs are read before the probes, because a push-out rewrites prevX and prevY. Left and
    // down gives -1 and 1, so index 0 * 3 + 1 + 1 = 2.
    const ProbeSet& set = kProbeSets[(signX + 1) * 3 + signY + 1];
    bool wall = false;
    for (int p = 0; p < set.count; ++p) {
      // This form probes the remaining corners even after a hit, each from the position the last
      // probe left.
      wall |= CollideTiles(actor, set.probes[p].x, set.probes[p].y, signX, signY);
    }
    // The whole flag word must equal kDiesOnWall. Damage equal to hp lets TakeDamage end the actor
    // later in the sub-step instead of in the middle of its move.
    if (wall && actor->kindFlags == ActionActor::kDiesOnWall) actor->pendingDamage = actor->hp;
  }
  Call(onPostMove, actor, actors_, kMaxActors);
  if (!IsSetUp()) return 0;
  ++actor->stepCounter;
  if (actor->countdown > 0) --actor->countdown;
  return landed;
}

// The tile number picks a bit of the unit's terrain mask: mask 5 blocks on tiles 0 and 2. Numbers
// outside 0 to 31 never block, which also keeps the shift in range.
bool CToviActionEngine::Blocks(const ActionActor* actor, int tileX, int tileY) const {
  const int tile = map_->GetChip(tileX, tileY, CMapChip::kCollision);
  if (tile < 0 || tile >= kMaskBits) return false;
  return (static_cast<uint32_t>(actor->unit->terrainMask) >> tile & 1u) != 0;
}

// Tests one corner of the box and, when it lies in a blocking tile, pushes the actor back along
// one axis. A hit returns true even if neither axis could be resolved and the position is
// unchanged.
bool CToviActionEngine::CollideTiles(ActionActor* actor, int cornerX, int cornerY, int signX, int signY) {
  if (!IsSetUp() || actor == nullptr || actor->unit == nullptr) return false;
  const int tileWidth = map_->TileWidth();
  const int tileHeight = map_->TileHeight();
  // A map without a tile size has no tiles to run into.
  if (tileWidth <= 0 || tileHeight <= 0) return false;

  cMovableNode& node = *actor->positionNode;
  const RectF* box = node.GetBox();
  const RectF noBox{};
  if (box == nullptr) box = &noBox;
  const float edgeX = cornerX == 1 ? box->left : box->right;
  const float edgeY = cornerY == 1 ? box->top : box->bottom;
  const float cornerPosX = node.x + actor->displacementNode->x + edgeX;
  const float cornerPosY = node.y + actor->displacementNode->y + edgeY;
  const int tx = Whole(cornerPosX);
  const int ty = Whole(cornerPosY);
  if (!Blocks(actor, tx / tileWidth, ty / tileHeight)) return false;

  // Out to the near side of the wall's 32-pixel cell, half a pixel clear.
  const int snapX = tx / kPushGrid * kPushGrid;
  const int snapY = ty / kPushGrid * kPushGrid;
  // With a left edge at -10 and the corner at 70, the wall cell starts at 64, so newX is 64 + 32 +
  // 10 = 106, then 106.5 with the half pixel: the edge ends at 96.5, just right of the cell.
  float newX = static_cast<float>(snapX + (cornerX == 1 ? kPushGrid : 0)) - edgeX;
  float newY = static_cast<float>(snapY + (cornerY == 1 ? kPushGrid : 0)) - edgeY;
  const float measureX = newX - cornerPosX;
  const float measureY = newY - cornerPosY;
  // An axis can be resolved only when the cell the actor came from along it is free.
  const bool freeX = signX != 0 && !Blocks(actor, (snapX - kPushGrid * signX) / tileWidth, ty / tileHeight);
  const bool freeY = signY != 0 && !Blocks(actor, tx / tileWidth, (snapY - kPushGrid * signY) / tileHeight);
  newX += cornerX == 1 ? 0.5f : -0.5f;
  newY += cornerY == 1 ? 0.5f : -0.5f;

  const bool resolveY = freeY && (!freeX || std::fabs(measureY) <= std::fabs(measureX));
  const bool resolveX = freeX && !resolveY;
  if (resolveX || resolveY) {
    node.prevX = node.x;
    node.prevY = node.y;
  }
  if (resolveX) {
    node.x = newX;
    // With framesLeft negative, the velocity on this axis is zeroed; otherwise the move is set
    // again with newX as its target, so it does not carry on into the wall. The y target and the
    // frames left are kept.
    if (node.framesLeft < 0) {
      node.velocityX = 0.0f;
    } else {
      node.MoveTo(newX, node.targetY, node.framesLeft);
    }
  } else if (resolveY) {
    node.y = newY;
    if (node.framesLeft < 0) {
      node.velocityY = 0.0f;
    } else {
      node.MoveTo(node.targetX, newY, node.framesLeft);
    }
  }
  return true;
}

void CToviActionEngine::Draw() {
  if (!IsSetUp()) return;
  RunScope scope(*this);
  float cameraX = 0.0f;
  float cameraY = 0.0f;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(cameraX, cameraY);
  for (int i = 0, bound = SlotBound(); i < bound && IsSetUp(); ++i) {
    ActionActor& actor = actors_[i];
    if (actor.active == 0 || actor.unit == nullptr || actor.unit->texture == UnitRecord::kNoTexture) continue;
    const int drawn = Call(onDrawFilter, &actor, actors_, CallbackCount());
    if (!IsSetUp()) break;
    if (drawn != 0) DrawActor(&actor, cameraX, cameraY);
    // Runs for filtered and off-screen actors too; those without a texture were skipped before
    // either callback.
    Call(onPostDraw, &actor, actors_, CallbackCount());
  }
}

// Called after DrawActor's screen test, so an actor off screen keeps its frame, and a play-once
// actor stays active until it is drawn again. animTick grows once a sub-step, so a frame changes
// at tick 16 at the earliest.
void CToviActionEngine::Animate(ActionActor* actor) {
  const UnitRecord& unit = *actor->unit;
  const int32_t frames = unit.frameCount;
  if (actor->animTick <= kTicksPerFrame || frames == 0) return;
  switch (unit.animMode) {
    case 0:  // loop
      actor->animFrame = (actor->animFrame + 1) % static_cast<uint32_t>(frames);
      actor->animTick = 0;
      break;
    case 1:  // once, then gone
      ++actor->animFrame;
      actor->animTick = 0;
      if (actor->animFrame >= static_cast<uint32_t>(frames)) {
        // The slot is free for reuse from here on; animFrame returns to 0 so the draw still under
        // way stays within the unit's frames.
        actor->active = 0;
        actor->animFrame = 0;
      }
      break;
    case 2: {  // by HP: the last frame at 0 HP
      actor->animTick = 0;
      const int32_t last = frames - 1;
      // Fewer than two frames, or less HP than steps, has no band to show.
      if (last < 1 || unit.maxHp < last) {
        actor->animFrame = 0;
        break;
      }
      // With 5 frames and 100 max HP a band is 100 / 4 = 25 HP: at 60 HP the frame is 4 - 2 = 2.
      // The clamp catches hp above the maximum or below 0.
      const int64_t frame = int64_t(last) - int64_t(actor->hp) / (unit.maxHp / last);
      actor->animFrame = static_cast<uint32_t>(std::clamp<int64_t>(frame, 0, last));
      break;
    }
    case 3:  // hold
      actor->animTick = 0;
      actor->animFrame = 0;
      break;
    default:
      break;
  }
}

void CToviActionEngine::DrawActor(ActionActor* actor, float cameraX, float cameraY) {
  if (actor->drawable == nullptr) return;
  const UnitRecord& unit = *actor->unit;
  const float x = actor->positionNode->x;
  const float y = actor->positionNode->y;
  const float s = static_cast<float>(unit.cellSize);
  // The margins match the sprite's reach at scale 2: 2 * 0.5 cells sideways and about 2 * 0.6666
  // upwards. The negated test also skips a NaN position.
  if (!(cameraX - s <= x && x <= cameraX + kScreenWidth + s && cameraY - 1.334f * s <= y &&
        y <= cameraY + kScreenHeight + 1.334f * s)) {
    return;
  }
  Animate(actor);

  float u = static_cast<float>(unit.sheetU);
  float v = static_cast<float>(unit.sheetV);
  if (unit.noDirection == 0) {
    int direction = GetDirection({actor->facingX, actor->facingY});
    if (direction == kDirNone) direction = kDirDown;
    // The sheet has a row per direction and a column per frame: direction 2, frame 3 and 32-pixel
    // cells add 64 to v and 96 to u.
    v += static_cast<float>(direction) * s;
  }
  u += static_cast<float>(actor->animFrame) * s;
  actor->drawable->SetSrcRect(u, v, s, s);

  if (actor->hp > 0 && unit.shadow > 0 && actor->height <= 200.0f) {
    // The shadow shrinks with height: a 32-pixel cell gives 22 on the ground, 11 at height 100 and
    // 0 at 200.
    const float w = static_cast<float>(Whole(0.7f * s * (1.0f - actor->height / 200.0f)));
    DrawSprite(2, kShadowTexture, x, y, 0.0f, -w, -w * 0.25f, 2.0f * w, w, 128.0f, 208.0f, 32.0f, 16.0f, 0xC8FFFFFFu,
               DrawPacket::kDrawTexSprite);
  }
  // y weighs most, then height, then x: y 300 and x 200 on the ground give 30 + 0.2 = 30.2.
  const float depth = actor->height / 100.0f + y / 10.0f + x / 1000.0f;
  actor->drawable->DrawAt(x, y - actor->lift * 0.5f - actor->height, depth);
}

void CToviActionEngine::DrawMinimap() {
  if (!IsSetUp() || mapWidth_ <= 0 || mapHeight_ <= 0) return;
  const float width = static_cast<float>(mapWidth_);
  const float height = static_cast<float>(mapHeight_);
  DrawSprite(4, kMinimapTexture, 0.0f, 0.0f, minimapDepth, minimapX, minimapY, minimapWidth,
             minimapHeight * height / width, 0.0f, 0.0f, width, height, 0xFFFFFFFFu, DrawPacket::kScreenSpriteCopy);
}

void CToviActionEngine::DrawMinimapDot(uint32_t colour, float size, float x, float y) {
  if (!IsSetUp() || mapWidth_ <= 0) return;
  // Minimap units per tile, used for both axes: a 100-tile map drawn 200 wide gives 2, so x 320,
  // which is tile 10, lands 20 right of minimapX.
  const float scale = minimapWidth / static_cast<float>(mapWidth_);
  const float tile = static_cast<float>(kPushGrid);
  DrawRect(4, minimapX + x / tile * scale, minimapY + y / tile * scale, size, size, minimapDepth + 1.0f,
           DrawPacket::kScreenSpriteCopy, colour);
}

// Counts active actors within the radius, rim included, measured to their positions and not their
// boxes. A null out only counts; otherwise out gets them in slot order and needs room for up to
// kMaxActors pointers.
int CToviActionEngine::FindInRadius(const Vec2& point, float radius, ActionActor** out) {
  if (!IsSetUp()) return 0;
  int count = 0;
  for (int i = 0, bound = SlotBound(); i < bound; ++i) {
    ActionActor& actor = actors_[i];
    if (actor.active == 0) continue;
    if (radius >= GetDistance(point, {actor.positionNode->x, actor.positionNode->y})) {
      if (out != nullptr && count < kMaxActors) out[count] = &actor;
      ++count;
    }
  }
  return count;
}
