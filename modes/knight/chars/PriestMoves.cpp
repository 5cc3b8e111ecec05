// The sage's moves: walking to a called point around walls, walking hand in hand, being carried, lifted, set down and carried off.
#include <cmath>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/util/Geometry.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

namespace priestmoves {

// Moves the sage by writing to her position node, either as timed moves or by copying another
// actor's node outright. The update's state machine calls one of these bodies per frame, and a
// true result lets it go on to the next state. Free walking picks a new leg whenever the last one
// has ended, while the hand-in-hand, lifted and carried-off bodies take their position from the
// knight or the grabber. Facing and motion mode are shared by them all and decide when an
// animation restarts.
constexpr float kArrivedDistance = 32.0f;
constexpr int32_t kLegFrames = 20;
constexpr float kHandDistance = 16.0f;
// Must stay below kHandDistance: after a pull to 15 px she counts as close enough and can chant,
// instead of being pulled again at once.
constexpr float kHandGap = 15.0f;
constexpr int32_t kHandFrames = 3;
constexpr float kLiftedHeight = 24.0f;
// Divides the lifted height evenly, so six steps go from 0 to 24 and six more come back to exactly
// 0.
constexpr float kLiftStep = 4.0f;
constexpr float kCarriedBelow = 32.0f;
constexpr int32_t kCarriedFrames = 60;
// Up, right, down, left.
constexpr Vec2 kCardinal[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 Unit(Vec2 v) {
  const float length = Length(v);
  // A zero vector stays zero instead of dividing by zero.
  return length > 0.0f ? Vec2{v.x / length, v.y / length} : Vec2{};
}

// One box corner test: blocked outside the map or on a collision tile her terrain mask names.
bool CornerBlocked(const PriestCtrl* sage, float x, float y) {
  int32_t tile = 0;
  if (!Priest_TileAt(sage, CMapChip::kCollision, x, y, &tile)) return true;
  const int32_t mask = sage->actor->unit != nullptr ? sage->actor->unit->terrainMask : 0;
  // Bit number tile of the mask decides: with mask 6, tile 2 blocks and tile 3 does not. Tiles
  // outside 0 to 31 have no bit and never block, and the range test also keeps the shift valid.
  return tile >= 0 && tile < 32 && (static_cast<uint32_t>(mask) >> tile & 1u) != 0;
}

// Whether her box stands free with her position at p.
bool BoxFree(const PriestCtrl* sage, Vec2 p) {
  const UnitBox box = sage->actor->unit != nullptr ? sage->actor->unit->box : UnitBox{};
  // The box edges are offsets from her position, so the four corners are tested around p.
  const float xs[2] = {p.x + box.left, p.x + box.right};
  const float ys[2] = {p.y + box.top, p.y + box.bottom};
  for (float x : xs) {
    for (float y : ys) {
      if (CornerBlocked(sage, x, y)) return false;
    }
  }
  return true;
}

// The leg of a walk: straight on when free, else the best cardinal step.
Vec2 ChooseLeg(const PriestCtrl* sage, Vec2 at, Vec2 destination, float speed) {
  const Vec2 straight = Unit({destination.x - at.x, destination.y - at.y});
  // A leg is the way she covers in 20 frames: at speed 2 towards a point due right it is (40, 0).
  // It is not shortened near the destination, so it can overshoot; the arrival radius in
  // Priest_Walk absorbs small overshoots.
  const Vec2 leg{straight.x * speed * kLegFrames, straight.y * speed * kLegFrames};
  const Vec2 blockedEnd{at.x + leg.x, at.y + leg.y};
  if (BoxFree(sage, blockedEnd)) return leg;
  int direction = GetDirection({sage->actor->facingX, sage->actor->facingY});
  if (direction < kDirUp || direction > kDirLeft) direction = kDirUp;
  // Adding 3 modulo 4 is one step back, so from up the order is up, left, down, right; with 1 it
  // is up, right, down, left.
  const int turn = leg.x > 0.0f ? 1 : 3;  // clockwise, else counter-clockwise
  bool found = false;
  // Stays the answer when all four cardinal ends are blocked.
  Vec2 best = leg;
  float bestScore = 0.0f;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const Vec2& c = kCardinal[(direction + attempt * turn) % 4];
    const Vec2 step{c.x * speed * kLegFrames, c.y * speed * kLegFrames};
    const Vec2 end{at.x + step.x, at.y + step.y};
    if (!BoxFree(sage, end)) continue;
    // The way she already faces wins without scoring, which keeps her going along a wall rather
    // than turning at each leg.
    if (attempt == 0) return step;
    // Lower is better: near both the blocked end and the destination. From (0, 0) to (100, 0) with
    // a 40 px leg, down scores about 57 + 108 = 165 and left 80 + 140 = 220, so down wins. Up ties
    // with down, and the strict comparison keeps the one tried first.
    const float score =
        Length({end.x - blockedEnd.x, end.y - blockedEnd.y}) + Length({end.x - destination.x, end.y - destination.y});
    if (!found || score < bestScore) {
      found = true;
      best = step;
      bestScore = score;
    }
  }
  return best;
}

// Her facing becomes the vector; the motion restarts when she was not in
// that motion mode or her cardinal direction changed.
void Face(PriestCtrl* sage, Vec2 facing, int32_t mode, const char* motion) {
  ActionActor& actor = *sage->actor;
  // Read before the facing is overwritten, or a turn could not be noticed.
  const int before = GetDirection({actor.facingX, actor.facingY});
  actor.facingX = facing.x;
  actor.facingY = facing.y;
  if (sage->motionMode == mode && GetDirection(facing) == before) return;
  sage->motionMode = mode;
  Priest_SetMotion(sage, motion);
}

cMovableNode* KnightNode(const PriestCtrl* sage) {
  if (sage->knight == nullptr || sage->knight->actor == nullptr) return nullptr;
  return sage->knight->actor->positionNode;
}

}  // namespace priestmoves

bool Priest_Walk(PriestCtrl* sage) {
  if (!scenes::LayerHolds(2, CKnightBattle::kSceneId)) return true;
  if (sage->actor == nullptr || sage->actor->positionNode == nullptr) return true;
  cMovableNode& node = *sage->actor->positionNode;
  // Counts on every call, also while a leg is under way, so the 180 frames limit the whole walk
  // and she cannot hang on an unreachable point.
  --sage->walkFrames;
  const Vec2 at{node.x, node.y};
  const Vec2 destination{sage->destX, sage->destY};
  if (sage->walkFrames <= 0 ||
      priestmoves::Length({destination.x - at.x, destination.y - at.y}) < priestmoves::kArrivedDistance) {
    sage->walking = 0;
    // Arrival or time-out overrides a request made meanwhile: she goes to stand, and the pending
    // flag is dropped so that standing does not consume it.
    sage->requestedState = PriestCtrl::kStand;
    sage->requestPending = 0;
    return true;
  }
  if (node.IsMoving()) return false;  // a leg is under way
  const float speed = sage->actor->unit != nullptr ? UnitFloat(*sage->actor->unit, knightunit::kSpeed) : 0.0f;
  const Vec2 leg = priestmoves::ChooseLeg(sage, at, destination, speed);
  node.MoveByVec(leg, priestmoves::kLegFrames);
  if (leg.x != 0.0f || leg.y != 0.0f) priestmoves::Face(sage, priestmoves::Unit(leg), 1, "walk");
  // Reached only when a new leg has just been set, so a request waits for the current leg to end.
  // Its requestedState is left alone, and state 8 hands over to it.
  if (sage->requestPending == 0) return false;
  sage->requestPending = 0;
  return true;
}

void Priest_WalkWithKnight(PriestCtrl* sage) {
  const cMovableNode* knight = priestmoves::KnightNode(sage);
  if (sage->actor == nullptr || sage->actor->positionNode == nullptr || knight == nullptr) return;
  cMovableNode& node = *sage->actor->positionNode;
  const Vec2 v{node.x - knight->x, node.y - knight->y};
  const float r = priestmoves::Length(v);
  // Also guards the divisions by r below, which is above 16 here. With the knight at (100, 100)
  // and her at (130, 100), r is 30, her target is (115, 100) and she faces (-1, 0), towards him.
  if (r > priestmoves::kHandDistance) {
    node.MoveToVec({knight->x + priestmoves::kHandGap * v.x / r, knight->y + priestmoves::kHandGap * v.y / r},
                   priestmoves::kHandFrames);
    priestmoves::Face(sage, {-v.x / r, -v.y / r}, 1, "walkwithkisi");
    return;
  }
  if (sage->motionMode != 0) {
    sage->motionMode = 0;
    Priest_SetMotion(sage, "chant");
  }
  // Priest_Update clears this each frame, so the chant stands still while she is being pulled
  // along, and it doubles this 1 on a marked tile.
  sage->timerSteps = 1;
}

void Priest_FollowKnight(PriestCtrl* sage) {
  const cMovableNode* knight = priestmoves::KnightNode(sage);
  if (sage->actor == nullptr || sage->actor->positionNode == nullptr || knight == nullptr) return;
  cMovableNode& node = *sage->actor->positionNode;
  node.prevX = node.x;
  node.prevY = node.y;
  // First put at rest on his position; only a moving knight gives her a target and a velocity
  // again below.
  node.x = node.targetX = knight->x;
  node.y = node.targetY = knight->y;
  node.framesLeft = 0;
  node.velocityX = node.velocityY = 0.0f;
  if (knight->IsMoving()) {
    node.framesLeft = knight->framesLeft;
    node.targetX = knight->targetX;
    node.targetY = knight->targetY;
    // A move without end has no frames to share the way out: it takes his speed.
    const bool timed = knight->framesLeft > 0;
    const float frames = static_cast<float>(knight->framesLeft);
    // Spreads the rest of his way over his remaining frames: 20 px with 10 frames left gives 2 px
    // a frame, so both arrive together.
    node.velocityX = timed ? (node.targetX - node.x) / frames : knight->velocityX;
    node.velocityY = timed ? (node.targetY - node.y) / frames : knight->velocityY;
  }
  ActionActor& actor = *sage->actor;
  const int before = GetDirection({actor.facingX, actor.facingY});
  // The knight and his actor are known to exist here, since KnightNode gave a node.
  actor.facingX = sage->knight->actor->facingX;
  actor.facingY = sage->knight->actor->facingY;
  // Her motion mode stays what it was, so the carried motion is asked for
  // every frame: one that runs already goes on rather than starting over.
  if (sage->motionMode != 2 || GetDirection({actor.facingX, actor.facingY}) != before) {
    Priest_SetMotion(sage, "lmu", true);
  }
}

bool Priest_Lift(PriestCtrl* sage) {
  if (sage->actor == nullptr) return true;
  // From the ground, six calls raise her and the seventh finishes, so the knight stays busy until
  // she is fully up.
  if (sage->actor->height < priestmoves::kLiftedHeight) {
    sage->actor->height += priestmoves::kLiftStep;
    Priest_FollowKnight(sage);
    return false;
  }
  if (sage->knight != nullptr) sage->knight->actionBits &= ~KnightCtrl::kBusy;
  sage->refusals |= PriestCtrl::kRefuseCome;
  sage->actor->height = priestmoves::kLiftedHeight;
  if (sage->actor->drawable != nullptr) sage->actor->drawable->SetSrcRect(160.0f, 128.0f, 32.0f, 32.0f);
  return true;
}

bool Priest_SetDown(PriestCtrl* sage) {
  if (sage->actor == nullptr) return true;
  // Runs on the finishing call too, so she ends up on the knight's own position.
  Priest_FollowKnight(sage);
  if (sage->actor->height > 0.0f) {
    sage->actor->height -= priestmoves::kLiftStep;
    return false;
  }
  // A toggle, not a clear: it relies on Priest_Lift having set the bit, and would set it if it
  // were clear.
  sage->refusals ^= PriestCtrl::kRefuseCome;
  sage->actor->height = 0.0f;
  sage->motionMode = 0;
  Priest_SetMotion(sage, "chant");
  return true;
}

bool Priest_CarriedOff(PriestCtrl* sage) {
  ActionActor* actor = sage->actor;
  if (actor == nullptr) return true;
  const ActionActor* grabber = sage->engine != nullptr ? sage->engine->Resolve(actor->targetActor) : nullptr;
  // When the grabber no longer resolves she stays where she is, but the frame count below still
  // runs out.
  if (grabber != nullptr && grabber->positionNode != nullptr && actor->positionNode != nullptr) {
    cMovableNode& node = *actor->positionNode;
    node.x = node.targetX = grabber->positionNode->x;
    node.y = node.targetY = grabber->positionNode->y;
    node.framesLeft = 0;
    // She hangs 32 px below it: a grabber at height 40 puts her at 8.
    actor->height = grabber->height - priestmoves::kCarriedBelow;
  }
  // State 18 zeroes the counter before the first call, so an old count cannot end this early.
  if (actor->stepCounter < priestmoves::kCarriedFrames) return false;
  // Leaves nothing of her HP, so HandOverAlive finds her dead and keeps her in the end state.
  actor->pendingDamage = actor->hp;
  return true;
}
