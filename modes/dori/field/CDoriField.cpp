// The field scene's lifetime, its frame (states, the field tick, the step reader, the respawn drop), the battle request and the minimap.
#include "modes/dori/field/CDoriField.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>

#include "compat/Log.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/FieldTokens.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CRideObject.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

// Runs one visit to the overworld map, from placing the hero to handing over to a battle. Init
// lets the entry reason settle the saved place, facing and first state, and only then moves the
// hero there. Each frame, Update steps a state machine whose walking state reads input, runs tile
// events, starts steps and rolls encounters. Encounters and online meetings do not change scene at
// once: they leave a pending battle or a sync kind in the shared members, and PostUpdate acts on
// it after drawing. Exit stores the hero's place and facing in the root, from where the next Init
// takes them.
float CDoriField::landingX = 0.0f;
float CDoriField::landingY = 0.0f;
// The kLift state writes these three landing values before it raises the hero, and kDrop and kLand
// read them. Entering kDrop without kLift would drop the hero towards an old place.
int32_t CDoriField::landingDirection = 0;
int32_t CDoriField::updateRepeat = 1;

namespace {

using dori::kBlack;
constexpr int kPassKeys[4] = {0, 2, 1, 3};  // up, left, down, right: the first held wins
constexpr int kKeyDirection[4] = {0, 3, 2, 1};

// Key states 0 and 1 both count as held. ReadStepInput tests the hostile key for state 0 alone.
bool KeyDown(int key) { return CWin32Input::Instance().GetKeyState(key) < 2; }

// Truncation towards zero to the tile's corner.
float SnapToGrid(float v) { return static_cast<float>(static_cast<int>(v / CDoriField::kGrid)) * CDoriField::kGrid; }

// The camera back at the map's corner; on entry also at its normal zoom.
void ResetView(bool zoom) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  graphics->SetCameraOffset(0.0f, 0.0f);
  if (zoom) graphics->SetZoom(0.0f, 0.0f, 1.0f);
}

}  // namespace

void CDoriField::SetEventFlag(int flag, bool on) {
  Global* global = Global::Existing();
  if (global == nullptr || global->eventFlags == nullptr) return;
  // The flag set refuses (and logs) a number outside its 720 flags.
  global->eventFlags->Set(flag, on ? 1 : 0);
}

bool CDoriField::EventFlagOn(int flag) {
  const Global* global = Global::Existing();
  return global != nullptr && global->eventFlags != nullptr && global->eventFlags->Test(flag);
}

bool CDoriField::ReadNumber(const char* text, int32_t* value) {
  if (text == nullptr) return false;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  // An empty text and a lone "-" both end here, so at least one digit is required.
  if (*p == '\0') return false;
  int64_t n = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
    // Checking after each digit keeps the 64-bit sum far from overflow however long the text is.
    // The limit applies before the sign, so -2147483647 is the lowest number accepted and
    // -2147483648 is refused.
    if (n > INT32_MAX) return false;
  }
  *value = static_cast<int32_t>(negative ? -n : n);
  return true;
}

CDoriField::CDoriField() {
  root = CDoriZemra::Running();
  if (root == nullptr) return;
  if (CCharDori* hero = Hero()) hero->sceneId = kSceneId;
  // The tile flash lives in the root's state and outlasts this scene, so it is cleared on both
  // creation and destruction to keep one visit's flash out of the next.
  if (root->State().tileFlash != nullptr) *root->State().tileFlash = CTileFlash{};
}

CDoriField::~CDoriField() {
  if (root != nullptr && root->State().tileFlash != nullptr) *root->State().tileFlash = CTileFlash{};
}

CCharDori* CDoriField::Hero() const { return root != nullptr ? root->State().ownHero : nullptr; }

CMapChip* CDoriField::Map() const { return root != nullptr ? root->CurrentMap() : nullptr; }

bool CDoriField::Online() const { return root != nullptr && root->State().online; }

void CDoriField::CentreCamera(float x, float y) {
  // Without a map the camera stays where it is.
  if (const CMapChip* map = Map()) SetCameraInMap(map->Extent(), false, x, y, kScreenOffsetX, kScreenOffsetY);
}

int CDoriField::Init(int reason, const char* text) {
  if (root == nullptr) return 0;
  CCharDori* hero = Hero();
  ResetView(true);
  minimapRebuild = 1;
  if (Global* global = Global::Existing()) {
    global->countdown = 0;
    global->countdownReload = 0;
  }
  if (hero != nullptr) {
    hero->safetyCount = 0;
    hero->hitFlash = 0;
  }
  // The stage's tables may have been loaded again since the last visit.
  ForgetTileIndex();
  skyLookedUp_ = false;
  // Several reasons rewrite the saved position and facing, so this runs before those values are
  // applied to the hero below.
  EnterWithReason(reason, text != nullptr ? text : "");

  DoriRootState& shared = root->State();
  if (hero != nullptr) {
    hero->GetNode()->SetPos(shared.fieldX, shared.fieldY);
    hero->SetDirection(root->savedFieldDir);
    hero->SetScale(2.0f);
  }
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
  // Input stays off until CheckEncounter finds the hero standing still. That tick only turns it
  // on, and the first input is read in the next one.
  inputEnabled = 0;
  lastEventTile[0] = lastEventTile[1] = -1;
  if (reason == kFromTown && hero != nullptr) {
    // Back on the town's own tile: its arrival does not count again until
    // the hero has stepped off, or the town would open at once anew.
    lastEventTile[0] = static_cast<int32_t>(hero->GetNode()->x / kGrid);
    lastEventTile[1] = static_cast<int32_t>(hero->GetNode()->y / kGrid);
  }
  if (minimapRebuild) BuildMinimap();
  decideRearmed = 0;
  if (hero != nullptr) hero->hostile = 0;
  EffectSetDrawGroup(2);
  if (Online()) SendPlace(1);
  battleSyncCountdown = 0;
  battlePending = 0;
  battleSyncKind = 0;
  if (reason != kReturnToTile && hero != nullptr) CentreCamera(hero->GetNode()->x, hero->GetNode()->y);
  BoardReadyRide();
  stepCounted = 0;
  return 0;
}

void CDoriField::BoardReadyRide() {
  CCharDori* hero = Hero();
  // A ride that is present and still marked as mounted, while the hero is not riding, is the one
  // case that boards. StepOffRide leaves a ride in that condition, and a hero already riding is
  // left alone.
  if (hero == nullptr || hero->ride == nullptr || hero->riding || hero->ride->mounted == 0) return;
  hero->riding = true;
  hero->EquipItem(hero->ride->rideId);
  hero->RefreshStatus();
}

bool CDoriField::TileOnMap(int x, int y, const char* what) const {
  const CMapChip* map = root != nullptr ? root->CurrentMap() : nullptr;
  // The map has to be loaded before its width and height are compared with the tile.
  if (map != nullptr && map->Loaded() && x >= 0 && x < map->Width() && y >= 0 && y < map->Height()) return true;
  compat::LogLine("field: %s to tile (%d, %d) is off the map; refused", what, x, y);
  return false;
}

void CDoriField::EnterWithReason(int reason, const char* text) {
  DoriRootState& shared = root->State();
  CGameTimer& timer = root->QuestTimer();
  CCharDori* hero = Hero();
  constexpr int32_t kPlayFlags = CDoriZemra::kFieldActive | CDoriZemra::kPauseAllowed;
  switch (reason) {
    case kQuestStart:
    case kNextStage:
      // Online, the timer and the play flags stay off until the three start waits are over, and
      // kStartWaitLast turns them on. Offline, both start here and the field opens at once.
      state = Online() ? kStartWaitFirst : kEntry;
      root->PrepareWindows();
      timer.running2 = 1;
      timer.running = Online() ? 0 : 1;
      root->SetQuestFlags(kPlayFlags, !Online());
      if (Online()) PlaceMembers();
      break;
    case kBattleWon: {
      // The won battle hands back its label number as the flag it sets.
      int32_t flag = -1;
      // An empty text means that the battle had no label, so no flag is set and nothing is logged.
      if (text[0] != '\0') {
        if (ReadNumber(text, &flag)) {
          SetEventFlag(flag, true);
          ShareFlag(flag, true);
        } else {
          compat::LogLine("field: battle flag text is not a number; ignored");
        }
      }
      state = kEntry;
      break;
    }
    case kBattleLost:
      root->PlayStageMusic();
      state = kEntry;
      break;
    case kRespawn:
      root->PlayStageMusic();
      shared.fieldX = root->startPos[0];
      shared.fieldY = root->startPos[1];
      root->savedFieldDir = CDoriZemra::kFacingDown;
      if (hero != nullptr) *hero->GetHpPtr() = kRespawnHp;
      // The hero is raised and dropped onto the start place instead of simply appearing there.
      // Normal walking begins after kLand.
      state = kLift;
      break;
    case kDungeonWon:
      EnterFromDungeon(text);
      state = kEntry;
      break;
    case kRetry:
      shared.fieldX = root->startPos[0];
      shared.fieldY = root->startPos[1];
      root->savedFieldDir = CDoriZemra::kFacingDown;
      // A retry clears flags 100 to 199, both ends included, on this machine without sharing the
      // change.
      for (int flag = 100; flag <= 199; ++flag) SetEventFlag(flag, false);
      timer.running = 1;
      root->SetQuestFlags(kPlayFlags, true);
      state = kEntry;
      break;
    case kReturnToTile: {
      state = kEntry;
      char field[128] = {};
      std::snprintf(field, sizeof field, "%s", text);
      FieldTokens<sizeof field> tokens(field, "_");
      // A text without both coordinates leaves the hero where it was saved.
      if (tokens.Count() < 2) break;
      // The text "10_5" puts the hero's saved place at (640, 320). A tile off the map leaves the
      // saved place as it was.
      const int x = ReadClampedNumber(tokens.Token(0));
      const int y = ReadClampedNumber(tokens.Token(1));
      if (!TileOnMap(x, y, "return")) break;
      shared.fieldX = static_cast<float>(x) * kGrid;
      shared.fieldY = static_cast<float>(y) * kGrid;
      if (hero != nullptr) {
        hero->GetNode()->Update();
        hero->StepAnimation();
        CentreCamera(hero->GetNode()->x, hero->GetNode()->y);
      }
      break;
    }
    case kFromTown:
    case kPlain:
      state = kEntry;
      break;
    default:
      break;
  }
  // A hero back on the field cannot be met for a while on the other machines.
  if (Online() && (reason == kBattleWon || reason == kBattleLost || reason == kRespawn || reason == kPlain)) {
    root->SendFieldInvincible();
  }
}

// The won dungeon's warp: "flag_x_y", then after a "/" the label the win starts.
void CDoriField::EnterFromDungeon(const char* text) {
  char field[128] = {};
  std::snprintf(field, sizeof field, "%s", text);
  FieldTokens<sizeof field> parts(field, "/");
  const char* warp = parts.Count() > 0 ? parts.Token(0) : "";
  char warpField[128] = {};
  std::snprintf(warpField, sizeof warpField, "%s", warp);
  FieldTokens<sizeof warpField> tokens(warpField, "_");
  int32_t values[3] = {};
  // For "120_10_5/Name" this sets and shares flag 120, moves the saved place to (640, 320) and
  // starts the label Name. With any count other than three, or with a part that is not a number,
  // neither the flag nor the place changes.
  bool numbers = tokens.Count() == 3;
  for (int i = 0; numbers && i < 3; ++i) numbers = ReadNumber(tokens.Token(i), &values[i]);
  if (numbers) {
    // The flag is set before the tile is checked, so a warp that points off the map still records
    // the win.
    SetEventFlag(values[0], true);
    ShareFlag(values[0], true);
    if (TileOnMap(values[1], values[2], "dungeon warp")) {
      root->State().fieldX = static_cast<float>(values[1]) * kGrid;
      root->State().fieldY = static_cast<float>(values[2]) * kGrid;
    }
  } else if (warp[0] != '\0') {
    compat::LogLine("field: dungeon warp text is not three numbers; ignored");
  }
  // The label starts even when the warp part was refused, because the two halves are handled
  // independently.
  if (parts.Count() > 1 && parts.Token(1)[0] != '\0') root->StartEventLabel(parts.Token(1));
}

int CDoriField::Exit() {
  if (root == nullptr) root = CDoriZemra::Running();
  if (root == nullptr) return 0;
  ResetView(false);
  if (CCharDori* hero = Hero()) {
    // Leaving in the middle of a step saves a tile corner and not the point between tiles: x 700
    // is stored as 640.
    root->State().fieldX = SnapToGrid(hero->GetNode()->x);
    root->State().fieldY = SnapToGrid(hero->GetNode()->y);
    root->savedFieldDir = hero->GetDirection();
    hero->hitFlash = 0;
  }
  return 0;
}

int CDoriField::PreUpdate() {
  updateRepeat = 1;
  return 0;
}

int CDoriField::Update() {
  do {
    if (root == nullptr) return 0;
    root->StepPlayerHeroes();
    // Either non-zero override hands the camera to the root. Otherwise it follows the hero.
    if (root->cameraOverride[0] != 0 || root->cameraOverride[1] != 0) {
      root->StepCamera();
    } else if (CCharDori* hero = Hero()) {
      CentreCamera(hero->GetNode()->x, hero->GetNode()->y);
    }
    if (minimapRebuild) BuildMinimap();
    // The body runs at least once. Raising updateRepeat to 3 during the first pass would give
    // three passes within this frame.
    StepState();
  } while (--updateRepeat > 0);
  return 0;
}

void CDoriField::StepState() {
  CCharDori* hero = Hero();
  switch (state) {
    case kEntry:
      SetTownPrompt();
      state = kWalking;
      // Falling through lets the first frame after an entry already run the field tick, with no
      // idle frame in between.
      [[fallthrough]];
    case kWalking:
      CheckEncounter();
      return;
    case kLift:
      if (hero == nullptr) return;
      if (!Online()) root->QuestTimer().running = 0;
      landingX = hero->GetNode()->x;
      landingY = hero->GetNode()->y;
      landingDirection = hero->GetDirection();
      // The node's position and the height move together, so the height always tells how far the
      // hero is above the landing point. The first drop step follows in this same pass.
      hero->GetNode()->y -= kDropHeight;
      hero->height = -kDropHeight;
      state = kDrop;
      [[fallthrough]];
    case kDrop: {
      if (hero == nullptr) return;
      // Update has just centred the camera on the falling hero. This moves it back to the landing
      // point, so the hero falls through a still picture.
      CentreCamera(landingX, landingY);
      cMovableNode* node = hero->GetNode();
      // The 512 pixels take 32 steps of 16, one quarter turn each, so the hero makes eight full
      // turns. The step that reaches the ground falls through to kLand in the same pass.
      if (node->y < landingY) {
        node->y += kDropStep;
        hero->height = node->y - landingY;
        hero->SetDirection((hero->GetDirection() + 1) % 4);
        if (node->y < landingY) return;
      }
      state = kLand;
      [[fallthrough]];
    }
    case kLand:
      if (hero != nullptr) {
        hero->GetNode()->y = landingY;
        hero->SetDirection(landingDirection);
      }
      root->QuestTimer().running = 1;
      root->State().skipCounter = 0;
      // The label starts in every event script the stage has.
      root->StartLabel(kRespawnLabel);
      state = kEntry;
      return;
    case kBattleSyncFirst:
      battleSyncCountdown = kBattleSyncFrames;
      state = kBattleSyncWait;
      [[fallthrough]];
    case kBattleSyncWait:
      if (!UpdateBattleSync()) return;
      state = kBattleSyncLast;
      [[fallthrough]];
    case kBattleSyncLast:
      // A battle still pending is requested by this frame's PostUpdate.
      battleSyncKind = 0;
      state = kEntry;
      return;
    case kStartWaitFirst:
      // The three start waits advance by at most one state per pass, and each holds until its own
      // check returns true.
      if (UpdateWaitVSStandBy()) state = kStartConfirm;
      return;
    case kStartConfirm:
      if (UpdateWaitVSConfirm()) state = kStartWaitLast;
      return;
    case kStartWaitLast:
      if (!UpdateWaitVSGetReady()) return;
      root->QuestTimer().running = 1;
      root->SetQuestFlags(CDoriZemra::kFieldActive | CDoriZemra::kPauseAllowed, true);
      state = kEntry;
      return;
    default:
      return;
  }
}

void CDoriField::SetTownPrompt() {
  SetTextSlot(0, GetLabelText(kPromptLabel), 0, 0, 0.0f, 0);
}

void CDoriField::CheckEncounter() {
  CCharDori* hero = Hero();
  CMapChip* map = Map();
  if (hero == nullptr || map == nullptr) return;
  cMovableNode* node = hero->GetNode();
  int tile;
  if (node->IsMoving()) {
    // During a step the tile is the one being walked to. Forgetting the last event tile here makes
    // the arrival count as new, even on a tile that fired before.
    tile = map->GetChipAtPixel(0, node->targetX, node->targetY);
    lastEventTile[0] = lastEventTile[1] = -1;
  } else {
    tile = map->GetChipAtPixel(0, node->x, node->y);
  }
  // While the quest timer flag is off, the tick ends here: no input, events, encounters or tile
  // hint.
  if (!root->QuestFlagOn(CDoriZemra::kQuestTimerOn)) return;

  // The step request is cleared up front because ReadStepInput can return early, and an old
  // request would then be carried out again.
  moveRequested = 0;
  moveDelta[0] = moveDelta[1] = 0.0f;
  moveFrames = 0;
  moveDirection = 0;
  const int tileX = static_cast<int>(node->x / kGrid);
  const int tileY = static_cast<int>(node->y / kGrid);
  if (!node->IsMoving()) {
    const float snappedX = static_cast<float>(tileX) * kGrid;
    const float snappedY = static_cast<float>(tileY) * kGrid;
    // A standing hero is kept exactly on a tile corner. The target and the remaining frames are
    // reset as well, so that no leftover movement pulls it off again.
    if (node->x != snappedX || node->y != snappedY) {
      node->prevX = node->x;
      node->prevY = node->y;
      node->framesLeft = 0;
      node->x = snappedX;
      node->y = snappedY;
      node->targetX = node->x;
      node->targetY = node->y;
    }
    // The others learn the hero's place now and then, spread over the players.
    if (Online() && (root->frameCount + MyPlayerNumber() * 10) % 60 == 0) SendPlace(0);
  }

  bool fired = false;
  if (inputEnabled) {
    ReadStepInput();
    CheckPlayerMeeting();
    if (tile >= 1) {
      fired = RunTileEvents(tile);
      if (fired) {
        lastEventTile[0] = tileX;
        lastEventTile[1] = tileY;
        // A tile event takes precedence over getting off the ride, so a request raised in the same
        // tick is dropped.
        dismountRequest = 0;
      }
    } else {
      lastEventTile[0] = lastEventTile[1] = -1;
    }
    if (dismountRequest != 0 && hero->riding) Dismount();
    dismountRequest = 0;
  } else if (!node->IsMoving()) {
    inputEnabled = 1;
  }

  // ReadStepInput merely records the step. It starts here, after the tile's events have run, so
  // those events still see the hero standing.
  if (moveRequested) {
    node->MoveByVec({moveDelta[0], moveDelta[1]}, moveFrames);
    hero->SetDirection(moveDirection);
    if (Online()) {
      // Only a hostile hero's step attacks: the others turn it hostile on their screens.
      root->SendFieldMove(moveDirection, tileX, tileY, moveDelta[0], moveDelta[1], moveFrames, dash, hero->hostile);
    }
  }

  // A roll that finds no battle lets the hero take one more step before the next.
  if (!fired && root->encounterCountdown <= 0 && !node->IsMoving()) {
    if (!SetupEncounter(static_cast<float>(tileX) * kGrid, static_cast<float>(tileY) * kGrid, -1, -1)) {
      root->encounterCountdown += 1;
    }
  }
  DrawTileHint();
}

void CDoriField::Dismount() {
  CCharDori* hero = Hero();
  if (hero == nullptr || !hero->riding) return;
  if (hero->ride != nullptr) hero->ride->Dismount();
  StepOffRide();
}

void CDoriField::StepOffRide() {
  CCharDori* hero = Hero();
  if (hero == nullptr || !hero->riding) return;
  hero->riding = false;
  hero->SetEquip(kPartRide, -1);
  hero->RefreshStatus();
}

void CDoriField::ReadStepInput() {
  CCharDori* hero = Hero();
  CMapChip* map = Map();
  if (hero == nullptr || map == nullptr) return;
  if (root->IsEventRunning() || root->choiceWindowOpen) return;
  root->State().skipCounter = 0;
  root->skipping = 0;
  int stepDirection = hero->GetDirection();
  // The safety time runs down before the pause menu check, so an open online menu does not stop
  // it.
  if (hero->safetyCount > 0) --hero->safetyCount;
  if (root->onlinePauseMenu != nullptr) return;
  // A hero turning hostile gives up its safety time at once.
  if (Online() && CWin32Input::Instance().GetKeyState(kHostileKey) == 0) {
    hero->safetyCount = 0;
    root->SendFieldHostile();
  }

  int input = -1;
  if (inputEnabled) {
    // With left and down both held, left wins and gives direction 3. The stick is read when none
    // of the four keys is held.
    for (int i = 0; i < 4 && input < 0; ++i) {
      if (KeyDown(kPassKeys[i])) input = kKeyDirection[i];
    }
    if (input < 0) input = StickDirection();
  }
  cMovableNode* node = hero->GetNode();
  float step[2] = {0.0f, 0.0f};
  if (input >= 0) {
    step[0] = kStepOf[input][0];
    step[1] = kStepOf[input][1];
    stepDirection = input;
  }
  // Without input the step is zero, so the hero's own tile is looked up.
  const float targetX = node->x + step[0];
  const float targetY = node->y + step[1];
  const int collision = map->GetChipAtPixel(2, targetX, targetY);
  const int zone = map->GetChipAtPixel(1, targetX, targetY);
  bool counts = zone != kQuietZone;

  const bool blocked = hero->CheckRideTile(step[0], step[1]);
  const int rideState = hero->GetRideState();
  const int rideKind = hero->GetMountKind();
  moveRequested = 0;

  // A step in progress is left to finish, and its cost stays in stepCounted until the hero has
  // arrived.
  if (node->IsMoving()) {
    moveDirection = hero->GetDirection();
    return;
  }
  if (stepCounted != 0) {
    // A step is charged on arrival and not at its start, so an encounter cannot be rolled between
    // two tiles.
    root->encounterCountdown -= stepCounted;
    stepCounted = 0;
  }
  auto noStep = [&] {
    hero->hitFlash = 0;
    moveDirection = stepDirection;
  };
  // A spent encounter countdown refuses the step too, which holds the hero in place for the roll
  // in CheckEncounter.
  if (input < 0 || root->encounterCountdown <= 0 || blocked || rideState != 0) {
    noStep();
    return;
  }

  float divisor = 1.0f;
  bool passable = true;
  if (collision != 0) passable = hero->CheckRidePassable(collision, &dismountRequest, step[0], step[1]);
  if (collision == kSlowTile && !hero->IgnoresSlowTiles()) divisor = 0.5f;
  if ((collision == 9 || collision == 10) && !passable) {
    // A body part that wades lets the hero through on foot; such steps never count.
    const DoriPart* body = hero->GetPart(kPartBody);
    const DoriPart* mount = hero->GetPart(kPartRide);
    if (body != nullptr && body->value == 1 && mount != nullptr && mount->value == 0 && rideKind != 1) {
      passable = true;
      counts = false;
    }
  }
  if (!passable) {
    noStep();
    return;
  }
  moveRequested = 1;
  dash = 0;

  if (KeyDown(kDashKey)) {
    // Dashing needs a mount kind other than 2 and the consent of ContinueDash, which is handed the
    // hero's health. Dashed steps never count towards an encounter.
    if (rideKind != 2 && hero->ContinueDash(hero->GetHpPtr(), rideKind, 1)) {
      dash = 1;
      divisor += 1.0f;
      counts = false;
    }
  } else {
    hero->hitFlash = 0;
  }

  moveDelta[0] = step[0];
  moveDelta[1] = step[1];
  float frames = hero->GetStepFrames();
  const DoriPart* mount = hero->GetPart(kPartRide);
  if (mount != nullptr && mount->value > 0) frames = frames * 0.25f * 3.0f;
  // The divisor is 1 for a plain step, 2 for a dash, 0.5 on a slow tile and 1.5 for a dash on one.
  // A 16 frame step thus takes 16, 8, 32 or 10 frames, the last cut down from 10.67. A mount with
  // a value above 0 first shortens 16 to 12.
  moveFrames = static_cast<int32_t>(frames / divisor);
  // Online a hero under its safety time or out to fight meets no monsters.
  stepCounted = counts && (!Online() || (hero->safetyCount == 0 && hero->hostile == 0)) ? 1 : 0;
  // The statistics get the same 0 or 1 as the encounter countdown, so dashed, wading and quiet
  // zone steps are left out of them.
  if (!Online()) root->AddStatSteps(stepCounted);
  moveDirection = stepDirection;
}

int CDoriField::StickDirection() {
  const CWin32Input& pad = CWin32Input::Instance();
  const float x = pad.GetLeftX();
  const float y = pad.GetLeftY();
  // The order matches that of the keys: with the stick at x -500 and y 500 the result is left. A
  // deflection of exactly 400 does not count yet.
  if (y < -kStickThreshold) return 0;
  if (x < -kStickThreshold) return 3;
  if (y > kStickThreshold) return 2;
  if (x > kStickThreshold) return 1;
  return -1;
}

int CDoriField::PostUpdate() {
  if (root == nullptr) return 0;
  timeColour = GetTimeColor(CGameTimer::Round10(root->QuestTimer().shownRemaining), 0);
  // Init clears this, so it turns to 1 once the decide key has been seen released during this
  // visit. A press held over from the previous scene can be told apart that way.
  if (!KeyDown(kDecideKey)) decideRearmed = 1;
  DrawSky(timeColour);
  DrawMap(timeColour);
  // The remaining time is drawn in states 0 to 2 and stays hidden during the respawn drop, the
  // battle sync and the start waits.
  if (state <= kIdle) root->DrawRemainTime();
  DrawMinimap();
  if (battleSyncKind != 0) {
    // A sync already waiting must not be restarted, or its countdown would be set back to 180 in
    // each frame and never run out.
    if (state != kBattleSyncWait) state = kBattleSyncFirst;
  } else if (battlePending) {
    RequestBattle();
  }
  return 0;
}

void CDoriField::RequestBattle() {
  const int32_t questState = root->State().questState;
  // Both early returns leave battlePending set, so the request is tried again in the next frame.
  if (questState >= 13 && questState <= 15) return;
  const CCharDori* hero = Hero();
  if (hero != nullptr && hero->ride != nullptr && hero->ride->InFlight()) return;
  battlePending = 0;
  const int32_t team = std::max(monsterTeam, 0) & 0xFFFF;
  // The terrain goes into the upper 16 bits and the team into the lower 16: terrain 2 with team 5
  // gives 0x00020005. A negative team becomes 0, and the shift is unsigned so that a large terrain
  // value cannot overflow a signed one.
  const int32_t integer = static_cast<int32_t>((static_cast<uint32_t>(terrain & 0xFFFF) << 16) | team);
  char text[16] = {};
  // A label below 0 leaves the text empty. On a kBattleWon entry, EnterWithReason reads a number
  // in this form as the flag to set.
  if (battleLabel >= 0) std::snprintf(text, sizeof text, "%d", battleLabel);
  scenes::RequestSubScene(kDoriBattleSceneId, integer, text);
}

int CDoriField::Draw() {
  if (root == nullptr) return 0;
  root->DrawHud();
  // The markers are hidden while an event or a choice window is open, so they do not cover its
  // text.
  if (Online() && !root->IsEventRunning() && !root->choiceWindowOpen) DrawPlayerMarkers();
  return 0;
}
