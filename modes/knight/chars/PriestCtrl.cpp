// The sage's control: her set-up, the state machine of her chant, walks, being led, lifted and carried off, requests and motions.
#include "modes/knight/chars/PriestCtrl.h"

#include <cmath>
#include <cstdio>

#include "modes/knight/battle/CKnightBattle.h"
#include "runtime/Global.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/WholeNumber.h"
#include "world/map/CMapChip.h"

namespace priestctrl {

constexpr int32_t kWalkFrames = 180;
// A state machine that hands over more often than this in one frame is looping.
constexpr int kMaxHandOvers = 24;
constexpr int32_t kMarkedTile = 1;
constexpr const char* kDirectionSuffix[4] = {"u", "r", "d", "l"};

float LifeRow() {
  const Global* global = Global::Existing();
  return BalanceTables::ModeRowValue(global != nullptr ? global->FindKnightBallance("PRIEST_LIFE") : nullptr, 0);
}

// Takes a pending request: true when there was one.
bool TakeRequest(PriestCtrl* sage) {
  if (sage->requestPending == 0) return false;
  sage->requestPending = 0;
  return true;
}

void Chant(PriestCtrl* sage) {
  sage->motionMode = 0;
  Priest_SetMotion(sage, "chant");
}

// She keeps HP once the engine has taken her pending damage.
bool Alive(const PriestCtrl* sage) {
  return sage->actor == nullptr || sage->actor->hp - sage->actor->pendingDamage > 0;
}

// Set free: collisions on, no grabber, on the ground, her refusals toggled back.
void EndCarriedOff(PriestCtrl* sage) {
  if (sage->actor != nullptr) {
    sage->actor->kindFlags = 0;
    sage->actor->targetActor = ActorHandle{};
    sage->actor->height = 0.0f;
  }
  sage->refusals ^= PriestCtrl::kAllRefusals;
}

// The end of being carried off hands over to the requested state (next
// frame) only when she lives; a dead sage stays in the end state.
bool HandOverAlive(PriestCtrl* sage) {
  if (Alive(sage)) sage->state = sage->requestedState;
  return false;
}

// One state's body: true when the next state runs in the same frame.
bool RunState(PriestCtrl* sage) {
  switch (sage->state) {
    case 0: sage->state = 1; return true;
    case 1:
      sage->timerSteps = 1;
      sage->state = sage->requestedState;
      return true;
    case 2:
    case 5: sage->state = sage->requestedState; return false;
    case 3:
      sage->walking = 0;
      sage->state = 4;
      return true;
    case 4:
      sage->timerSteps = 1;
      if (!TakeRequest(sage)) return false;
      sage->state = 5;
      return true;
    case 6:
      sage->walking = 1;
      if (sage->knight != nullptr && sage->knight->actor != nullptr && sage->knight->actor->positionNode != nullptr) {
        sage->destX = sage->knight->actor->positionNode->x;
        sage->destY = sage->knight->actor->positionNode->y;
      }
      sage->walkFrames = kWalkFrames;
      sage->state = 7;
      return true;
    case 7:
      if (!Priest_Walk(sage)) return false;
      sage->state = 8;
      return true;
    case 8:
      Chant(sage);
      sage->state = sage->requestedState;
      return false;
    case 9:
      sage->refusals |= PriestCtrl::kRefuseCome;
      sage->state = 10;
      return true;
    case 10:
      if (!TakeRequest(sage)) {
        Priest_WalkWithKnight(sage);
        return false;
      }
      sage->state = 11;
      return true;
    case 11:
      Chant(sage);
      sage->refusals ^= PriestCtrl::kRefuseCome;
      sage->state = sage->requestedState;
      return false;
    case 12:
      if (!Priest_Lift(sage)) return false;
      sage->state = 13;
      return true;
    case 13:
      if (!TakeRequest(sage)) {
        Priest_FollowKnight(sage);
        return false;
      }
      sage->state = 14;
      return true;
    case 14:
      if (Priest_SetDown(sage)) sage->state = sage->requestedState;
      return false;
    case 15:
      sage->refusals |= PriestCtrl::kAllRefusals;
      sage->state = 16;
      return true;
    case 16:
    case 17:
      sage->refusals ^= PriestCtrl::kAllRefusals;
      sage->state = sage->requestedState;
      return false;
    case PriestCtrl::kCarriedOff:
      if (sage->actor != nullptr) {
        sage->actor->stepCounter = 0;
        sage->actor->kindFlags = ActionActor::kNoActorCollision | ActionActor::kNoTileCollision;
      }
      sage->refusals |= PriestCtrl::kAllRefusals;
      sage->state = 19;
      return true;
    case 19:
      if (!Priest_CarriedOff(sage)) return false;
      sage->state = PriestCtrl::kCarriedOffEnd;
      EndCarriedOff(sage);
      return HandOverAlive(sage);
    case PriestCtrl::kCarriedOffEnd:
      // She died in its hands: she stays carried off, as the battle's defeat looks for.
      if (!Alive(sage)) return false;
      EndCarriedOff(sage);
      return HandOverAlive(sage);
    default: return false;  // a state no one sets: she stands still
  }
}

}  // namespace priestctrl

void Priest_Init(PriestCtrl* sage, ActionActor* actor, CKnightZemra* root, CUnitTblReader* units,
                 CToviActionEngine* engine, KnightCtrl* knight, CAnimeSlot* anim) {
  sage->actor = actor;
  sage->root = root;
  sage->unitTable = units;
  sage->engine = engine;
  sage->knight = knight;
  sage->anim = anim;
  if (actor != nullptr) actor->LinkController(sage);
  sage->walking = 0;
  sage->destX = sage->destY = 0.0f;
  sage->timerSteps = 1;
  sage->requestedState = PriestCtrl::kStand;
  sage->placed = 1;
  sage->requestPending = 0;
  sage->state = 0;
  sage->refusals = 0;
  if (anim != nullptr) anim->SetCallback(&Priest_OnAnimEvent, reinterpret_cast<uintptr_t>(sage));
  Priest_SetMotion(sage, "chant");
  sage->motionMode = 0;
  sage->lives = Whole(priestctrl::LifeRow());
  sage->invulnerable = 0;
}

void Priest_Update(PriestCtrl* sage) {
  sage->timerSteps = 0;
  for (int n = 0; n < priestctrl::kMaxHandOvers && priestctrl::RunState(sage); ++n) {
  }
  if (sage->timerSteps == 1 && sage->actor != nullptr && sage->actor->positionNode != nullptr) {
    // A marked tile under her doubles the chant.
    const cMovableNode& at = *sage->actor->positionNode;
    int32_t value = 0;
    if (Priest_TileAt(sage, CMapChip::kModeLayer1, at.x, at.y, &value) && value == priestctrl::kMarkedTile) {
      sage->timerSteps = 2;
    }
  }
  if (sage->invulnerable > 0) --sage->invulnerable;
}

bool Priest_TileAt(const PriestCtrl* sage, int layer, float px, float py, int32_t* value) {
  const CMapChip* map = sage->engine != nullptr ? sage->engine->Map() : nullptr;
  if (map == nullptr || !map->Loaded()) return false;
  const float size = static_cast<float>(CKnightBattle::kTileSize);
  const float column = std::floor(px / size);
  const float row = std::floor(py / size);
  if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(map->Width()) &&
        row < static_cast<float>(map->Height()))) {
    return false;
  }
  *value = map->GetChip(static_cast<int>(column), static_cast<int>(row), layer);
  return true;
}

void Priest_SetMotion(PriestCtrl* sage, const char* motion, bool keepIfRunning) {
  if (sage->anim == nullptr || sage->actor == nullptr || motion == nullptr) return;
  const int direction = GetDirection({sage->actor->facingX, sage->actor->facingY});
  if (direction < kDirUp || direction > kDirLeft) return;  // no facing, no motion
  char name[64];
  std::snprintf(name, sizeof name, "%s_%s", motion, priestctrl::kDirectionSuffix[direction]);
  sage->anim->SetAnime(name, keepIfRunning);
}

bool Priest_Request(PriestCtrl* sage, int32_t kind, int32_t state) {
  if (sage == nullptr || (sage->refusals & kind) != 0) return false;
  sage->requestedState = state;
  sage->requestPending = 1;
  return true;
}
