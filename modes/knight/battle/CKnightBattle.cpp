// The knight battle scene's life: construction, the set-up of a stage in Init, the placing of the map's objects, Exit and the destructor.
#include "modes/knight/battle/CKnightBattle.h"

#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/evillord/battle/SatanBalance.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/units/KnightActorCallbacks.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/HostEffects.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace {

// Builds, fills and tears down one knight battle. The constructor finds the knight root on layer 1
// and creates the parts the scene owns. Init then loads the stage map, connects the engine to the
// knight callbacks, spawns units from the object layer and, once both characters stand, fires the
// trigger tiles and starts the event state. The root and its unit table are only borrowed, so the
// root must outlive the battle.
constexpr int kLifeEmptyTile = 255;
constexpr int kLifeObjectLayer = CMapChip::kPlacement;
constexpr int kLifeTriggerLayer = CMapChip::kModeLayer0;
constexpr int kLifeGroundSheet = 23;
constexpr int kLifeObjectSheet = 24;
constexpr int kLifeEffectDrawGroup = 6;
constexpr int kLifeFadeInFrames = 30;
constexpr int32_t kLifePlacedAiState = 1;
constexpr const char* kLifePauseControl = "KishiPauseMenu_Control";
constexpr const char* kLifePauseMenu = "KnightBattlePauseMenu";
constexpr const char* kLifePauseRetry = "KnightPauseMenu_Retri";
constexpr const char* kLifePauseTitle = "KnightPauseMenu_Title";
constexpr const char* kLifeKnightSlot = "騎士";
constexpr const char* kLifeSageSlot = "賢者";
constexpr const char* kLifeBgm = "KISI_BATTLE_SP";
constexpr const char* kLifeWalkRow = "Move";
// The hero's best-time marks outlive every knight battle.
constexpr int kLifeKeptFlagFirst = 91;
constexpr int kLifeKeptFlagLast = 96;
// Game flags 100 to 199 belong to one battle.
constexpr int kLifeLocalFlagFirst = 100;
constexpr int kLifeLocalFlagLast = 199;

// The scene a layer runs, when it runs that scene id and it is a T.
template <class T>
T* LifeSceneOn(int layer, int sceneId) {
  if (!scenes::LayerHolds(layer, sceneId)) return nullptr;
  return dynamic_cast<T*>(scenes::Layers()->Layer(layer).scene);
}

const CCscvTable* LifeTable(const CKnightZemra* root, int table) {
  return root != nullptr && root->tables != nullptr ? &root->tables[table] : nullptr;
}

// The map file name of the stage row (a data file's field) ended inside its field.
struct LifeMapName {
  explicit LifeMapName(const KNIGHT_MAPSETTING& row) {
    // A name that fills the whole field has no terminator of its own, so the copy is one byte
    // longer and always ends in one.
    std::memcpy(text, row.mapFile, sizeof row.mapFile);
    text[sizeof row.mapFile] = '\0';
  }
  char text[sizeof KNIGHT_MAPSETTING::mapFile + 1];
};

}  // namespace

// Only layer 2 is looked at here, so a battle that found no root is returned as well.
CKnightBattle* CKnightBattle::Running() { return LifeSceneOn<CKnightBattle>(2, kSceneId); }

CKnightBattle::CKnightBattle() {
  // Built while layer 1 runs anything but the knight root, the scene stays empty.
  root = LifeSceneOn<CKnightZemra>(1, CKnightZemra::kSceneId);
  // Every owned pointer is still null after this return, which is why the destructor tests the
  // engine and HasCharacters tests the two controllers.
  if (root == nullptr) return;
  unitTable = root->unitTable.get();
  engine = std::make_unique<CToviActionEngine>();
  for (auto& map : maps) {
    map = std::make_unique<CMapChip>();
    map->Init(CMapChip::kStyleBattle);
  }
  knight = std::make_unique<KnightCtrl>();
  sage = std::make_unique<PriestCtrl>();
  bigFoeCount = 0;
  timer = std::make_unique<CGameTimer>();
  animPool = std::make_unique<CAnimePool>(kAnimSlots);
  // The mode's animation rows count in the sheets' own pixels, as the unit
  // cells on the same sheets do.
  animPool->SetHighDefinition(true);
  EffectSetDrawGroup(kLifeEffectDrawGroup);

  menuDepth = 0;
  previousDepth = 0;
  choice = -1;
  pauseRoot = OpenUIWindow(kLifePauseControl, true);
  CBaseUI::FireChild(pauseRoot, "OpenWindow");
  // The handlers receive this scene as their owner, so the windows must not outlive it. Exit
  // closes them.
  SetUIWindowHandler(kLifePauseMenu, &CKnightBattle::OnPauseMenu, 0, this);
  SetUIWindowHandler(kLifePauseRetry, &CKnightBattle::OnRetryConfirm, 0, this);
  SetUIWindowHandler(kLifePauseTitle, &CKnightBattle::OnTitleConfirm, 0, this);

  events = std::make_unique<KnightEventState>();
  Global* global = Global::Existing();
  FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  if (flags != nullptr) {
    // Clear empties the whole set, so the six kept flags are read before it and those that were on
    // are set again after it. Flag 93, for example, waits in kept[2].
    bool kept[kLifeKeptFlagLast - kLifeKeptFlagFirst + 1];
    for (int flag = kLifeKeptFlagFirst; flag <= kLifeKeptFlagLast; ++flag) kept[flag - kLifeKeptFlagFirst] = flags->Test(flag);
    flags->Clear();
    for (int flag = kLifeKeptFlagFirst; flag <= kLifeKeptFlagLast; ++flag) {
      if (kept[flag - kLifeKeptFlagFirst]) flags->Set(flag, 1);
    }
  }
  reserver = std::make_unique<CEventReserver>();
  reserver->Bind(root->stageUtt.get(), flags);
  continueAfterSpell = 0;
  wait = 0;
}

CKnightBattle::~CKnightBattle() {
  // The engine goes first: its actors link the knight, the sage and the big foes.
  if (engine != nullptr) engine->Release();
  timer.reset();
  // Setup gave the engine maps[0], so the maps go only after Release. The engine object itself is
  // freed later, after the controllers.
  for (auto& map : maps) map.reset();
  for (auto& enemy : bigFoes) enemy.reset();
  knight.reset();
  sage.reset();
  engine.reset();
  animPool.reset();
  reserver.reset();
  events.reset();
  // Opening the pause menu switches the effects off. A battle left from that menu need not pass
  // through ClosePauseMenu, so they are switched on again here.
  SwitchHostEffects(true);
}

int CKnightBattle::Init(int, const char*) {
  if (root == nullptr) return 0;
  // These counters live in the root and not in the battle, so each new battle has to zero them.
  root->playFrames = 0;
  root->knockOutCount = 0;
  mapIndex = 0;
  if (const KNIGHT_MAPSETTING* stage = root->currentStage) {
    // The stage dictionaries are numbered from 1 for stages 0 to 29.
    if (stage->stage >= 0 && stage->stage < KnightSaveRecord::kStages) LoadStageCscv(stage->stage + 1);
    const LifeMapName mapFile(*stage);
    // The size of the literal already counts a terminator, so the prefix and the longest possible
    // name fit without being cut.
    char path[sizeof "res/mapdata/kisiMap/" + sizeof mapFile.text];
    std::snprintf(path, sizeof path, "res/mapdata/kisiMap/%s", mapFile.text);
    maps[0]->Load(path, kTileSize, kTileSize, CMapChip::kKnight, kLifeGroundSheet, kLifeObjectSheet);
  }

  engine->Setup(CKnightZemra::kOwnerId, maps[0].get());
  engine->textureBase = 0;
  // The callbacks are set before PlaceMapObjects, because its spawns would otherwise run without
  // them.
  engine->onSpawn = &KnightActor_OnSpawn;
  engine->onPostMove = &KnightActor_Update;
  engine->onDrawFilter = &KnightActor_Draw;
  engine->onHit = &KnightActor_OnHit;
  engine->onDeath = &KnightActor_OnDeath;
  engine->onLanded = &KnightActor_AfterMove;

  // This must come before PlaceMapObjects, which hands walkValue to the knight as it loads his
  // parameters.
  BindKnightParams();
  PlaceMapObjects();
  if (!HasCharacters()) {
    // Play reads the knight's position and the sage's HP every frame: without
    // both there is no stage to play, so the player picks another.
    compat::LogLine("knight stage \"%s\" places no knight or no sage; back to the stage select",
                    maps[0]->Path());
    // State 0 is none of the State values, which start at 1. The return also skips the triggers,
    // the music and the fade-in.
    state = 0;
    RequestLayer2(kStageSelectScene, 0, "");
    return 0;
  }
  RunMapTriggers();

  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->SetCameraOffset(0.0f, 0.0f);
    graphics->SetZoom(kViewHalfWidth, kViewHalfHeight, 1.0f);
  }
  state = kStateEvents;
  Global* global = Global::Existing();
  if (global != nullptr && global->eventFlags != nullptr) {
    // This runs after the spawns and the map triggers, so anything they set in this range is
    // dropped and play starts with all hundred flags off.
    for (int flag = kLifeLocalFlagFirst; flag <= kLifeLocalFlagLast; ++flag) global->eventFlags->Set(flag, 0);
  }
  KnightEvent_Bind(events.get(), this, root, timer.get());
  choiceOpen = 0;
  if (global != nullptr) global->PlayBgm(kLifeBgm);
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, CPostSeq::Current(), kLifeFadeInFrames);
  return 0;
}

void CKnightBattle::BindKnightParams() {
  const Global* global = Global::Existing();
  walkValue = satanbalance::ValueOf(global != nullptr ? global->FindKnightBallance(kLifeWalkRow) : nullptr, 0);
}

void CKnightBattle::PlaceMapObjects() {
  const CMapChip& map = *maps[0];
  // With no map or no unit table nothing is placed, HasCharacters stays false and Init goes back
  // to the stage select.
  if (!map.Loaded() || unitTable == nullptr) return;
  // Column-major, as the stages were laid out: the first knight and sage tiles win.
  for (int x = 0; x < map.Width(); ++x) {
    for (int y = 0; y < map.Height(); ++y) {
      const int id = map.GetChip(x, y, kLifeObjectLayer);
      if (id == kLifeEmptyTile) continue;
      const UnitRecord* unit = unitTable->FindUnit(id);
      if (unit == nullptr) continue;
      // The centre of the tile: column 3 gives 16 + 96 = 112.
      const float cx = static_cast<float>(kTileSize / 2 + kTileSize * x);
      const float cy = static_cast<float>(kTileSize / 2 + kTileSize * y);
      if (id == knightunitid::kKnight || id == knightunitid::kSage) {
        const bool isKnight = id == knightunitid::kKnight;
        // placed is set only after a successful spawn, so later duplicates are skipped, while a
        // failed spawn leaves the next such tile its chance.
        if ((isKnight ? knight->placed : sage->placed) != 0) continue;
        ActionActor* actor = engine->Spawn(unit, cx, cy, 0.0f, 0);
        if (actor == nullptr) continue;
        actor->flashFrames = 0;
        const CCscvTable* anims =
            LifeTable(root, isKnight ? CKnightZemra::kKnightAnimTable : CKnightZemra::kPriestAnimTable);
        CAnimeSlot* slot = nullptr;
        animPool->AddAndGet(anims, actor->drawable, isKnight ? kLifeKnightSlot : kLifeSageSlot, &slot);
        if (isKnight) {
          // The tiles may name the knight and the sage in either order. Each gets the other's
          // controller, which exists since the constructor, and not the other's actor, which may
          // still be null.
          Knight_LoadParam(knight.get(), unitTable, root, engine.get(), sage.get(), actor, slot, walkValue);
          knight->actor = actor;
          knight->placed = 1;
          actor->LinkController(knight.get());
        } else {
          Priest_Init(sage.get(), actor, root, unitTable, engine.get(), knight.get(), slot);
          sage->actor = actor;
          sage->placed = 1;
          actor->LinkController(sage.get());
        }
        continue;
      }
      // Moves the centre so that a large cell starts at the tile's left and top edges. In column 3
      // a cell of 64 goes to 112 + 32 - 16 = 128 and so begins at 96, the tile's edge; a cell of
      // 32 stays at 112. The unit's own spawn offset is added to that.
      const float half = static_cast<float>(static_cast<uint32_t>(unit->cellSize) / 2u);
      ActionActor* actor =
          engine->Spawn(unit, cx + half - kTileSize / 2 + UnitFloat(*unit, knightunit::kSpawnOffsetX),
                        cy + half - kTileSize / 2 + UnitFloat(*unit, knightunit::kSpawnOffsetY), 0.0f, 0);
      if (actor == nullptr) continue;
      actor->flashFrames = 0;
      actor->aiState = kLifePlacedAiState;
    }
  }
}

void CKnightBattle::RunMapTriggers() {
  const CMapChip& map = *maps[0];
  if (map.Loaded()) {
    for (int x = 0; x < map.Width(); ++x) {
      for (int y = 0; y < map.Height(); ++y) {
        const int trigger = map.GetChip(x, y, kLifeTriggerLayer);
        // The empty value on this layer is 0, not the 255 of the object layer.
        if (trigger == 0) continue;
        KnightTrigger_Exec(root, this, trigger, nullptr, static_cast<float>(kTileSize / 2 + kTileSize * x),
                           static_cast<float>(kTileSize / 2 + kTileSize * y));
      }
    }
  }
  // The area labels are reserved even when no map is loaded.
  KnightEvent_ReserveAreaLabels(root, this);
}

// mapIndex is unsigned, so the upper bound is the only one to test. The result is also null for a
// slot that holds no map.
CMapChip* CKnightBattle::CurrentMap() const { return mapIndex < kMaps ? maps[mapIndex].get() : nullptr; }

bool CKnightBattle::HasCharacters() const {
  // Draw and PostDraw rely on this test before they use the engine and both characters without
  // further null checks.
  return knight != nullptr && sage != nullptr && knight->placed != 0 && sage->placed != 0 && knight->actor != nullptr &&
         sage->actor != nullptr;
}

int CKnightBattle::Exit() {
  CloseAllUIWindows();
  // The graphics object is shared with other scenes, so the camera offset is put back to zero
  // before the battle goes.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  EffectClearAll();
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}

void CKnightBattle::RequestLayer2(int scene, int parameter, const char* name) {
  scenes::RequestSubScene(scene, parameter, name);
}
