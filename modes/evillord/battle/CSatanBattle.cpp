// The evil-lord battle scene's life: construction, the set-up of a stage in Init, the placing of the map's units, Exit and the destructor.
#include "modes/evillord/battle/CSatanBattle.h"

#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/evillord/battle/SatanBalance.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/units/SatanActorCallbacks.h"
#include "modes/evillord/units/SatanSummon.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/UIByName.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace {

// Takes a battle from construction through Init to Exit and the destructor. The constructor makes
// the engine, maps, timer and reserver; Init fills them from the stage row held by the root scene.
// Order matters in Init: map 0 is loaded before the engine receives it, and the unit callbacks and
// zeroed counters come before PlaceMapObjects, which spawns and counts the stage's units. Those
// placed counters are what defeats are later measured against. Without a root or a current stage,
// Init skips the stage's files and still sets up the rest.
constexpr int kLifeTileSize = 32;
constexpr int kLifeEmptyTile = 255;
constexpr int kLifeObjectLayer = CMapChip::kPlacement;
constexpr int32_t kLifeCommanderUnitId = 0;
constexpr int32_t kLifeCommanderTeam = 1;
constexpr int32_t kLifeEnemyTeam = 4;
constexpr int32_t kLifePlacedAiState = 1;
constexpr int kLifeGroundSheet = 22;
constexpr int kLifeObjectSheet = 23;
constexpr int kLifeHelpSlot = 23;
constexpr int kLifeSummonCircleGroup = 2;
constexpr int32_t kLifeSummonCircleTexture = 71;
constexpr float kLifeSummonCircleSize = 64.0f;
constexpr int kLifeEventListRecordSize = 216;
constexpr int kLifeFadeInFrames = 30;
// Game flags 100 to 199 belong to one battle.
constexpr int kLifeLocalFlagFirst = 100;
constexpr int kLifeLocalFlagLast = 199;
// Example: kind bit 18 lands on bit 0 and bit 19 on bit 1, so a Big-4 unit with only bit 19 set is
// placed when honourBits contains 2.
constexpr int kLifeHonourShift = 18;  // a Big-4 kind's bits over the honour byte

bool LifeNamed(const char* text) { return text != nullptr && text[0] != '\0'; }

// A name field of the stage row, which comes from a data file, ended inside its field.
template <size_t N>
struct LifeRowText {
  // A field filled to its last byte has no terminator of its own; the extra byte in text supplies
  // it. Four characters in a char[4] become a five-byte string.
  explicit LifeRowText(const char (&field)[N]) {
    std::memcpy(text, field, N);
    text[N] = '\0';
  }
  char text[N + 1];
};

}  // namespace

CSatanBattle* CSatanBattle::Running() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return nullptr;
  CSeqManager& layer = global->seqManager->Layer(2);
  if (layer.currentSceneId != kSceneId) return nullptr;
  // A matching id is not enough: the cast also gives null when the layer holds no scene or one of
  // another class.
  return dynamic_cast<CSatanBattle*>(layer.scene);
}

CSatanBattle::CSatanBattle() {
  root = CSatanZemra::Running();
  engine = std::make_unique<CToviActionEngine>();
  for (auto& map : maps) {
    map = std::make_unique<CMapChip>();
    map->Init(CMapChip::kStyleBattle);
  }
  // Borrowed from the root scene, which owns the table, so it must not be deleted here or used
  // after the root is gone.
  unitTable = root != nullptr ? root->unitTable.get() : nullptr;
  timer = std::make_unique<CGameTimer>();
  SetTextSlotF(nullptr, 0, kBannerSlot, 0.0f, 0);
  SetTextSlotF(nullptr, 0, kLifeHelpSlot, 0.0f, 0);
  events.skipArmed = 1;
  events.skipOn = 0;
  reserver = std::make_unique<CEventReserver>();
}

CSatanBattle::~CSatanBattle() {
  timer.reset();
  for (auto& map : maps) map.reset();
  reserver.reset();
  engine.reset();
  if (Global* global = Global::Existing()) global->StopBgm();
  ReleaseDrawTex(CSatanZemra::kOwnerId);
}

int CSatanBattle::Init(int, const char*) {
  restoreLength = 60;
  // Spreads the time already used over 60 frames. With a limit of 30000 and 12000 left, the rate
  // is 18000 / 60 = 300 per frame; a remainder is lost in the integer, so 20000 used gives 333.
  restoreRate = (timer->limit - timer->GetRemain()) / restoreLength;
  restoreCounter = 0;
  mapIndex = 0;
  lastDefeated = nullptr;
  Global* global = Global::Existing();
  const SATAN_MAPSETTING* stage = root != nullptr ? root->currentStage : nullptr;

  if (stage != nullptr) {
    // The stage dictionaries are numbered from 1 for stages 0 to 29.
    if (stage->stage >= 0 && stage->stage < SatanSaveRecord::kStages) LoadStageCscv(stage->stage + 1);
    const LifeRowText mapFile(stage->mapFile);
    // Room for the 20-character prefix, the whole name field and the terminator, so snprintf
    // cannot cut the path.
    char path[sizeof "res/mapdata/maouMap/" + sizeof mapFile.text];
    std::snprintf(path, sizeof path, "res/mapdata/maouMap/%s", mapFile.text);
    maps[0]->Load(path, kLifeTileSize, kLifeTileSize, CMapChip::kEvilLord, kLifeGroundSheet, kLifeObjectSheet);
    const LifeRowText eventList(stage->eventList);
    if (LifeNamed(eventList.text) && root->tables != nullptr) {
      CCscvTable& list = root->tables[CSatanZemra::kEventListTable];
      // A list of the wrong record size is left as the table made it: the
      // trigger rows check their table before they read it.
      if (list.Load(eventList.text) && list.GetRecordSize() != kLifeEventListRecordSize) {
        compat::LogLine("不整合な構造体名：tagCscvEventList / エラー発生ファイル：%s", eventList.text);
      }
    }
  }

  engine->Setup(CSatanZemra::kOwnerId, maps[0].get());
  // Set before PlaceMapObjects and SatanBattle_InitSummon, so the units spawned during set-up find
  // the callbacks in place.
  engine->onSpawn = &SatanActor_OnSpawn;
  engine->onPostMove = &SatanActor_Update;
  engine->onDrawFilter = &SatanActor_Draw;
  engine->onPostDraw = &SatanActor_PostDraw;
  engine->onHit = &SatanActor_OnHit;
  engine->onDeath = &SatanActor_OnDeath;
  engine->textureBase = 0;

  if (root != nullptr) root->ClearMessageLog();
  // Must come before PlaceMapObjects, which adds to the placed counters; zeroing them later would
  // lose the stage's enemies.
  enemiesPlaced = enemiesDefeated = 0;
  bossesPlaced = bossesDefeated = 0;
  ministersPlaced = ministersDefeated = 0;
  summonsMade = 0;
  won = 0;
  guardianUnitId = static_cast<int32_t>(satanbalance::Value("Guardian", 0));

  PlaceMapObjects();
  SatanBattle_InitSummon(*this);

  hpBars = 1;
  cameraX = cameraY = 0.0f;
  cameraZoom = 1.0f;
  ApplyCamera();
  state = 1;

  summonCircleTex = CreateDrawTexEx(kLifeSummonCircleGroup, CSatanZemra::kOwnerId, kLifeSummonCircleTexture);
  if (summonCircleTex != nullptr) summonCircleTex->SetSrcRect(0.0f, 0.0f, kLifeSummonCircleSize, kLifeSummonCircleSize);

  if (root != nullptr && stage != nullptr) {
    const LifeRowText rttFile(stage->rttFile);
    if (LifeNamed(rttFile.text) && root->rtt != nullptr) {
      root->rtt->table.Load(rttFile.text);
      root->rtt->flag = 1;
    }
    const SatanStageProgress* progressOfStage = root->progress != nullptr ? root->progress->Stage(stage->stage) : nullptr;
    const bool cleared = progressOfStage != nullptr && progressOfStage->IsCleared();
    const LifeRowText afterClear(stage->afterClearUtt);
    const LifeRowText firstPlay(stage->firstPlayUtt);
    // A cleared stage uses its after-clear script if it names one, else the first-play script. A
    // stage not yet cleared, or without a progress record, goes straight to the first-play script.
    // The chosen pointer refers to the local copies above, so it is valid only inside this block.
    const char* utt = cleared && LifeNamed(afterClear.text) ? afterClear.text
                      : LifeNamed(firstPlay.text)           ? firstPlay.text
                                                            : nullptr;
    if (utt != nullptr && root->stageUtt != nullptr) root->stageUtt->Load(utt);
  }
  if (global != nullptr) reserver->Bind(root != nullptr ? root->stageUtt.get() : nullptr, global->eventFlags);

  RunMapTriggers();
  if (global != nullptr && global->eventFlags != nullptr) {
    // Runs after RunMapTriggers, so a local flag set while the triggers run is 0 again once this
    // loop ends. Both end values, 100 and 199, are included.
    for (int flag = kLifeLocalFlagFirst; flag <= kLifeLocalFlagLast; ++flag) global->eventFlags->Set(flag, 0);
  }

  flagWord = kPlayRunning;
  pan = CameraPan{};
  pan.targetZoom = 1.0f;
  cameraZoom = 1.0f;
  InitEventWindows();

  // These rows are kept as pointers, not copies, so the balance data has to stay loaded while the
  // battle uses them.
  curePower = satanbalance::Row("Cure_POWER");
  cureSpeed = satanbalance::Row("CureVal_SPEED");
  cureShot = satanbalance::Row("CureVal_SHOT");
  summonSpeedRow = satanbalance::Row("SummonSpeed");
  summonPowerRow = satanbalance::Row("SummonPower");
  summonShootRow = satanbalance::Row("SummonShoot");
  // The text is the lookup key of the row, so changing its spelling changes which row is found.
  // The casts drop any fraction.
  damageResolve0 = static_cast<int32_t>(satanbalance::Value("DamegeResolve", 0));
  damageResolve1 = static_cast<int32_t>(satanbalance::Value("DamegeResolve", 1));

  // Only these three fields are reset; the rest of each sprite keeps its old contents.
  for (PickupSprite& pickup : pickups) {
    pickup.active = 0;
    pickup.hop = 0;
    pickup.age = 0;
  }
  if (global != nullptr && global->seqManager != nullptr) {
    CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeIn, CPostSeq::Of(*global->seqManager), kLifeFadeInFrames);
  }
  // Cleared again after the map triggers and window set-up, so a win recorded during set-up does
  // not carry into play.
  won = 0;
  resultParameter = 0;
  ringFade = 0.0f;
  if (global != nullptr && stage != nullptr) {
    const LifeRowText bgm(stage->bgm);
    if (LifeNamed(bgm.text)) global->PlayBgm(bgm.text);
  }
  return 0;
}

void CSatanBattle::PlaceMapObjects() {
  const CMapChip& map = *maps[0];
  // With no loaded map or no unit table nothing is placed, and the placed counters stay at 0.
  if (!map.Loaded() || unitTable == nullptr) return;
  const int32_t honours = root != nullptr && root->progress != nullptr ? root->progress->honourBits : 0;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      const int tile = map.GetChip(x, y, kLifeObjectLayer);
      if (tile == kLifeEmptyTile) continue;
      // The tile number is itself the lookup key for the unit; a number the table does not know is
      // skipped.
      const UnitRecord* unit = unitTable->FindUnit(tile);
      if (unit == nullptr) continue;
      const float left = static_cast<float>(kLifeTileSize * x);
      const float top = static_cast<float>(kLifeTileSize * y);
      if (unit->id == kLifeCommanderUnitId) {
        constexpr float kCentre = kLifeTileSize / 2.0f;
        // Example: tile (3, 2) starts at 96, 64, so the commander stands at 112, 80. The commander
        // is not counted, and if the map holds several such tiles, the last one read is the one
        // summon.commander keeps.
        summon.commander = engine->Spawn(unit, left + kCentre, top + kCentre, 0.0f, kLifeCommanderTeam);
        continue;
      }
      // A Big-4 unit stays away until the player holds its honour.
      if ((unit->kind & satankind::kBig4) != 0 && ((unit->kind >> kLifeHonourShift) & (honours & 0xFF)) == 0) continue;
      // Centres on the unit's own cell, not the tile: a cell size of 64 on tile (3, 2) gives 128,
      // 96 before the spawn offsets are added.
      const float half = static_cast<float>(unit->cellSize) / 2.0f;
      ActionActor* actor = engine->Spawn(unit, left + half + UnitFloat(*unit, evillordunit::kSpawnOffsetX),
                                         top + half + UnitFloat(*unit, evillordunit::kSpawnOffsetY), 0.0f, kLifeEnemyTeam);
      // A unit the engine had no room for is no enemy to defeat.
      if (actor == nullptr) continue;
      actor->aiState = kLifePlacedAiState;
      // Bosses and ministers are counted on top of the enemy total, so one boss raises both
      // enemiesPlaced and bossesPlaced. A unit without the enemy bit enters none of the counters,
      // whatever its other bits.
      if ((unit->kind & satankind::kEnemy) != 0) {
        ++enemiesPlaced;
        if ((unit->kind & satankind::kBossUnits) != 0) ++bossesPlaced;
        if ((unit->kind & satankind::kMinister) != 0) ++ministersPlaced;
      } else if ((unit->kind & satankind::kUnmoored) != 0 && actor->positionNode != nullptr) {
        // Reached only by units without the enemy bit; an unmoored enemy keeps its bounds.
        actor->positionNode->DisableBounds();
      }
    }
  }
}

int CSatanBattle::Exit() {
  CloseAllUIWindows();
  SetTextSlotF(nullptr, 0, 0, 0.0f, 0);
  SetTextSlotF(nullptr, 0, 1, 0.0f, 0);
  DeleteDrawTex(summonCircleTex);
  // Releases what the engine holds; the engine object itself lives on until the destructor.
  if (engine != nullptr) engine->Release();
  // The offset belongs to the renderer and not to the battle, so left as it is, it would shift
  // whatever is drawn next.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  SetCountdownReload(0);
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}

// Changing cameraX, cameraY or cameraZoom does not reach the renderer until this is called.
// Without a graphics device it does nothing and the fields keep their values.
void CSatanBattle::ApplyCamera() const {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  graphics->SetCameraOffset(cameraX, cameraY);
  graphics->SetZoom(pan.halfWidth, pan.halfHeight, cameraZoom);
}
