// The quest root's stage start: the first scene of the mode, the start of a stage from its record, the quest and versus restarts and the way back to the world map.
#include <cstring>

#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/QuestFlagNumbers.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/HostEffects.h"
#include "runtime/services/RichPresence.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CCharKnight.h"
#include "world/chars/CCharPrincess.h"
#include "world/chars/CCharSatan.h"
#include "world/chars/CRideObject.h"
#include "world/draw/CTextureBank.h"
#include "world/effect/EffectPool.h"

namespace {

using questflags::kHardFlag;
using questflags::kLastingFlags;
using questflags::kLastItemFlag;
using questflags::kResetFlag;
using questflags::Working;

// Online rules and the own player's flag.
constexpr int kHardRuleFlag = 190;
constexpr int kFightsRuleFlag = 191;
constexpr int kThirdRuleFlag = 192;
// The player's number is added to this base, so player 0 sets flag 193 and player 2 sets flag 195.
constexpr int kFirstPlayerFlag = 193;
// Indexed by the tutorial selector in SetupStageEntry: selector 1 takes stage 98, every other
// nonzero value takes 99.
constexpr int32_t kTutorialStages[] = {98, 99};
constexpr int kOnlineStageSelectSceneId = 42;
constexpr int kFieldEnterRestart = 9;
constexpr const char* kTutorialDesign = "ExperienceTutorial";
constexpr const char* kRollbackLabel = "EQP_ROLLBACK";

// At most 31 characters of the record's music name, always ended.
void CopyMusicName(char (&out)[32], const char (&music)[32]) {
  // Both arrays hold 32 bytes, so reading 31 stays inside the source even when the record's name
  // has no terminator; the last byte of the copy is then written as the end.
  std::memcpy(out, music, sizeof out - 1);
  out[sizeof out - 1] = '\0';
}

// Without a Global the value is 0, so the goddess price and the encounter interval that are read
// through here become 0 instead of failing.
int32_t BalanceWhole(int row) {
  const Global* global = Global::Existing();
  return global != nullptr ? Whole(global->GetDoriBallanceValue1(row)) : 0;
}

// Both ends are included, which is why a caller holding a count passes the count minus one.
void ClearFlagRange(FlagSet* flags, int first, int last) {
  for (int flag = first; flag <= last; ++flag) flags->Set(flag, 0);
}

// The first record of the stage list with the id, else its last one.
const tagCscvMapSetting* FindStageRecord(const CCscvTable* list, int32_t stageId) {
  // An unknown id gives the last record, so the result is null only for an empty list. With the
  // ids 1, 2 and 3 in the list, asking for 7 returns the record of 3; a caller that needs an exact
  // match has to compare the id itself.
  const uint32_t count = MapSettingCount(list);
  for (uint32_t i = 0; i < count; ++i) {
    const tagCscvMapSetting* record = MapSettingAt(list, i);
    if (record->id == stageId) return record;
  }
  return count > 0 ? MapSettingAt(list, count - 1) : nullptr;
}

}  // namespace

// A scene that is not bound is skipped without a message, and the caller gets no sign that nothing
// was requested.
void CDoriZemra::RequestSubSceneIfBound(int sceneId, int integer, const char* text) {
  if (IsSceneBound(sceneId)) scenes::RequestSubScene(sceneId, integer, text);
}

void CDoriZemra::SeedStageRandom(const tagCscvMapSetting& record) {
  // The id picks the random sequence and the length of the name picks the place in it: a name of
  // five characters throws away five draws, so the stage begins with the sixth. The bounded length
  // keeps the read inside the field when the name is not ended.
  compat::srand(static_cast<uint32_t>(record.id));
  const size_t length = strnlen(record.name, sizeof record.name);
  for (size_t i = 0; i < length; ++i) compat::rand();
}

int CDoriZemra::StartStageById(int32_t stageId, int continuation, int ghostShown) {
  // The lookup falls back to the list's last record, so an id missing from a filled list starts
  // that last stage under its own id. The bare record below is reached only when the list is
  // empty.
  if (const tagCscvMapSetting* record = FindStageRecord(&tables[kStageListSlot], stageId)) {
    return StartStage(*record, continuation, ghostShown);
  }
  // Without a stage list the stage has no tables; its hero and flags are
  // still made ready, so the mode's own stages keep their heroes.
  compat::LogLine("stage start: no stage list holds stage %d; it starts without tables", static_cast<int>(stageId));
  return StartStage(BareMapSetting(stageId), continuation, ghostShown);
}

int CDoriZemra::StartStage(const tagCscvMapSetting& record, int continuation, int ghostShown) {
  Global* global = Global::Existing();
  CGameTimer& timer = QuestTimer();
  const bool keep = continuation != 0;

  // Seeding comes before the loads and event actions below, so any draw they make already belongs
  // to the stage's own sequence.
  SeedStageRandom(record);
  skyIndex = 0;
  PreloadBackground(0);
  questCleared = 0;
  lowTimeWarning = 0;
  captionCountdown = -1;

  timer.running = 0;
  timer.limit = CGameTimer::kLimitMs;
  timer.Reset();
  ResetQuestGhostRun();

  goddessPrice = BalanceWhole(kGoddessPriceRow);
  timerAutoStart = 1;
  questFlags = kQuestFlagsAtStart;

  // The record may come from anywhere: its copy has every text ended.
  if (&record != &stageRecord) stageRecord = record;
  // The texts have to be ended before the loads below, which use the record's names as C strings.
  // The assignment above is skipped when the caller passes the root's own record, as there is
  // nothing to copy then.
  TerminateMapSettingTexts(stageRecord);
  LoadStageCscv(stageRecord.id);
  CopyMusicName(stageMusic, stageRecord.music);

  skipAllowed = 1;
  stageItems.Clear();
  if (global != nullptr) global->stageFlags.Clear();

  // Only the stage's own time table and script are loaded here. The common table is shared between
  // stages and just rewound; the total time table exists only after LoadTotalTimeTable made it for
  // net play.
  stageTimeTable.Load(stageRecord.timeTable);
  stageScript.Load(stageRecord.eventScript);
  commonTimeTable.Rewind();
  if (totalTimeTable) totalTimeTable->Rewind();

  // The order matters for the event list: it hands the stage's script to the event reserver and
  // then runs the event actions, so the script is loaded above before it is reached.
  LoadEncountTable();
  LoadStageMonsterTeams();
  LoadStageMapLayers();
  LoadEventList();
  LoadFieldEventTable();
  LoadTownTables();

  SaveData* save = global != nullptr ? &global->Progress() : nullptr;
  const int32_t id = stageRecord.id;
  // This points into the save itself and is not a copy. It is null without a save or for an id
  // outside 0 to kHeroStages - 1, and it is set on each start so that a stage without a save entry
  // cannot write into the entry of the stage before.
  stageSave_ = save != nullptr && id >= 0 && id < SaveData::kHeroStages ? &save->stages[id] : nullptr;

  FlagSet* flags = Working();
  LoadCommonStageFlags();
  StoreStageEventFlags(id);
  if (flags != nullptr && save != nullptr) {
    // The hard flag goes into the working flags, the save's flags and the stage's saved flags
    // alike, so it stays the same whichever of these sets is read back later.
    const int hard = save->hard_mode == 1 ? 1 : 0;
    flags->Set(kHardFlag, hard);
    save->saveFlags.Set(kHardFlag, hard);
    if (stageSave_ != nullptr) stageSave_->eventFlags.Set(kHardFlag, hard);
    // Net play empties the low flags in the working set only; the sets in the save keep theirs.
    if (global->IsNetPlay()) ClearFlagRange(flags, 0, kLastingFlags - 1);
  }
  ClearQuestFlags(keep);

  encounterInterval = encounterCountdown = BalanceWhole(kEncounterRow);

  CCharDori* hero = state_.ownHero;
  // A stage played again after later ones were reached: the hero gives back
  // what it found since, taking a replacement found by then.
  if (hero != nullptr && stageSave_ != nullptr && stageRecord.number < stagesReached &&
      !hero->RollbackEquipment(stageSave_, false, true)) {
    // The label starts only when the rollback returns false. The test above compares a number
    // counted from 0 with a count from 1: if stage number 4 is the furthest cleared,
    // CountStagesReached gives 5, so numbers 0 to 4 count as played again and number 5 does not.
    StartEventLabel(kRollbackLabel);
  }
  // The equipment is stored after the rollback and before the start text, which can hold equipment
  // lines of its own. What is stored is therefore the hero's own set as it enters the stage.
  StoreStageEquipment();
  ApplyStartText(stageRecord.startText, keep);
  if (hero != nullptr && flags != nullptr) {
    // This runs after the start text was applied, so equipment given by the text gets its item
    // flag too. Each worn part must have a record, as the pointer is used without a test.
    for (int part = 0; part < kWornParts; ++part) SetItemFlag(flags, hero->GetEquipRecord(part)->item, true);
  }

  // MakeSpecialHero also replaces the own hero in the state. The local pointer has to follow, or
  // the resets below would work on the waiting hero or on a character that was just deleted.
  if (CCharDori* special = MakeSpecialHero(id)) hero = special;

  goddessGoldGiven = 0;
  if (hero != nullptr) {
    hero->SetTrump(true);
    ResetHeroForStage(hero);
    hero->hitFlash = 0;
    // ResetHeroForStage leaves the pocket alone, so its slots are emptied here with -1.
    for (int slot = 0; slot < CCharDori::kPocketSize; ++slot) hero->SetHeldItemByIndex(slot, -1);
  }
  if (CTextureBank* bank = CTextureBank::Instance()) bank->StepLoad();
  if (global != nullptr) global->StopBgm();

  entryOption_ = ghostShown != 0;
  if (ghostMarker != nullptr) {
    ghostMarker->enabled = entryOption_ ? 1 : 0;
    ghostMarker->running = 0;
  }

  if (global != nullptr && !global->IsNetPlay()) {
    SetPresenceRow(kPresenceQuest, StagePlace(stageRecord));
    if (QuestStatsSession* stats = OfflineStats()) stats->ResetStats();
  }

  shownPictureCount = 0;
  progressCounts[kBossHits] = 0;
  noCureItem = 1;
  return 0;
}

// The addition is done in 64 bits so that the largest number cannot overflow before it is clamped.
// Record number 0 becomes place 1.
int32_t CDoriZemra::StagePlace(const tagCscvMapSetting& record) { return ClampToInt32(int64_t{record.number} + 1); }

CCharDori* CDoriZemra::MakeSpecialHero(int32_t stageId) {
  CCharDori* hero = nullptr;
  const char* name = nullptr;
  switch (stageId) {
    case kEvilLordStage:
      hero = new CCharSatan(state_.itemTable, state_.playerNumber);
      name = "<MAO_NAME__>";
      break;
    case kPrincessStage:
      hero = new CCharPrincess(state_.itemTable, state_.playerNumber);
      name = "<OUJO_NAME_>";
      break;
    case kKnightStage:
      hero = new CCharKnight(state_.itemTable, state_.playerNumber);
      name = "<KISI_NAME_>";
      break;
    default:
      return nullptr;
  }
  if (hero == nullptr) return nullptr;  // the counting heap had no room: the own hero stays
  hero->SetName(name);
  // The quest's own hero waits aside once; a special character that played
  // the stage before is done with, so starting such a stage again neither
  // loses the quest's hero nor keeps the old character.
  // It takes the own hero's player slot (slot 0 offline).
  for (CCharDori*& slot : playerHeroes) {
    // The slots are compared with the own hero while the state still holds the old one, and before
    // that one may be deleted below, so no player slot is left with a dangling pointer.
    if (slot == state_.ownHero) slot = hero;
  }
  // On the first such start nothing is saved yet and the own hero is put aside. On a second one
  // the own hero is the earlier special character, differs from the saved hero and is deleted. If
  // the own hero already is the saved one, neither happens.
  if (savedHero == nullptr) {
    savedHero = state_.ownHero;
  } else if (state_.ownHero != savedHero) {
    delete state_.ownHero;
  }
  if (savedHero != nullptr) hero->SetGold(savedHero->GetGold());
  state_.ownHero = hero;
  return hero;
}

bool CDoriZemra::SetupStageEntry() {
  // False means that nothing was done yet and the call has to be repeated once the fade is over;
  // every later path ends in true.
  if (CPostSeq::FadeRunning()) return false;
  Global* global = Global::Existing();
  const int gameMode = global != nullptr ? global->gameMode : Global::kModeHero;
  if (tutorialSelector != 0) {
    CloseUIWindow(kTutorialDesign);
    // This list lives only for this branch. That is enough, because StartStage copies the record
    // into the root before it reads names from it.
    CCscvTable list;
    LoadMapSettings(list);
    const int32_t wanted = kTutorialStages[tutorialSelector == 1 ? 0 : 1];
    const tagCscvMapSetting* record = nullptr;
    for (uint32_t i = 0; i < MapSettingCount(&list) && record == nullptr; ++i) {
      // The id must match exactly here. FindStageRecord would answer a missing tutorial with the
      // last stage of the list, which would then start in its place.
      if (MapSettingAt(&list, i)->id == wanted) record = MapSettingAt(&list, i);
    }
    if (record != nullptr) {
      StartStage(*record, 0, 0);
    } else {
      compat::LogLine("stage start: the stage list has no tutorial stage %d", static_cast<int>(wanted));
    }
    RequestSubSceneIfBound(kDoriFieldSceneId);
  } else if (global != nullptr && global->IsNetPlay()) {
    ReleaseEventPictures();
    RequestSubSceneIfBound(kOnlineStageSelectSceneId);
  } else if (const int32_t stage = FixedStageOfMode(gameMode); stage != 0) {
    // The rows stand in the order of the game modes from 1, so mode 2 takes the second entry. A
    // mode outside 1 to 5 must not get a fixed stage, or the index below would leave the array.
    static constexpr int kPresence[] = {kPresenceEvilLord, kPresencePrincess, kPresenceKnight, kPresenceDoriKolvo,
                                        kPresenceDoriTarn};
    StartStageById(stage, 0, g_stageEntryOption);
    // This has to follow the stage start, which sets the plain quest row when not in net play and
    // would otherwise overwrite the mode's own row.
    SetPresenceRow(kPresence[gameMode - 1]);
    RequestSubSceneIfBound(kDoriFieldSceneId);
  } else if (global != nullptr && global->Progress().doriPlayed != 0) {
    // A save that was already played goes to the world map with its equipment loaded; one that was
    // not goes to the naming scene instead.
    LoadEquipment();
    RequestSubSceneIfBound(kWorldMapSceneId, 1, kWorldMapControl);
  } else {
    RequestSubSceneIfBound(kNamingSceneId);
  }
  PrepareWindows();
  resumeCountdown = 0;
  return true;
}

void CDoriZemra::ResetHeroForNewGame(CCharDori* hero) {
  hero->ResetForNewGame();
  for (int part = 0; part < kPartCount; ++part) hero->SetEquipByName(part, nullptr);
  for (int slot = 0; slot < CCharDori::kPocketSize; ++slot) hero->SetHeldItemByIndex(slot, -1);
}

void CDoriZemra::ResetHeroForStage(CCharDori* hero) {
  hero->ClearBuffs();
  hero->SetExp(0);
  hero->SetGold(100);
  hero->CalcStatus();
  // Deleting a null ride is harmless, and the pointer is cleared at once so that a second reset
  // does not delete the same ride again.
  delete hero->ride;
  hero->ride = nullptr;
  hero->riding = false;
  // The status is worked out again now that the ride is gone, and the hit points are filled only
  // afterwards, from the maximum that results.
  hero->CalcStatus();
  *hero->GetHpPtr() = hero->GetMaxHp();
}

void CDoriZemra::ResetQuest() {
  Global* global = Global::Existing();
  CGameTimer& timer = QuestTimer();
  EffectClearAll();
  lowTimeWarning = 0;
  state_.currentMap = 0;
  timer.Reset();
  ResetQuestGhostRun();
  if (ghostMarker != nullptr) ghostMarker->running = 0;
  state_.fieldX = state_.fieldY = 0.0f;
  timerAutoStart = 1;
  questFlags = kQuestFlagsAtStart;
  state_.questState = kQuestPlay;
  savedFieldDir = kFacingDown;
  ResetMessages(false);
  goddessPrice = BalanceWhole(kGoddessPriceRow);
  if (global != nullptr) {
    global->StopBgm();
    global->StopSE20();
  }
  cameraOverride[0] = cameraOverride[1] = 0;
  camera = CameraAnimation{};
  SetupBounceWall();
  std::memset(pictureColourSteps, 0, sizeof pictureColourSteps);
  PrepareWindows();
  skipAllowed = 1;
  // A retry goes on with the tables loaded at the stage's start, so they are only rewound.
  stageTimeTable.Rewind();
  commonTimeTable.Rewind();
  if (totalTimeTable) totalTimeTable->Rewind();
  // A retry plays the stage's script again even when it was let go since the stage started.
  if (stageScript.RowCount() == 0) stageScript.Load(stageRecord.eventScript);
  stageScript.StopAll();
  commonScript.StopAll();
  CopyMusicName(stageMusic, stageRecord.music);
  encounterInterval = encounterCountdown = BalanceWhole(kEncounterRow);
  CCharDori* hero = state_.ownHero;
  if (hero != nullptr) hero->SetTrump(true);
  goddessGoldGiven = 0;

  FlagSet* flags = Working();
  // Stages past the knight stage take their start from the record's text and the common flags,
  // while those up to and including it go back to what was stored in the save.
  if (stageRecord.id > kKnightStage) {
    ApplyStartText(stageRecord.startText, false);
    if (flags != nullptr) flags->Clear();
    // The common flags are loaded after the clearing, which would otherwise wipe them out.
    LoadCommonStageFlags();
  } else if (hero != nullptr) {
    // The hero wears again what it wore at the stage's start, and the
    // stage's saved flags become the working flags.
    hero->RollbackEquipment(stageSave_, true, false);
  }
  if (flags != nullptr && global != nullptr) {
    // The branches above rewrite the working flags, so the hard and reset flags are set only now;
    // set earlier they would be lost. They are in place before the event actions run further down.
    flags->Set(kHardFlag, global->Progress().hard_mode == 1 ? 1 : 0);
    flags->Set(kResetFlag, 1);
    if (global->gameMode == kLongExtraMode) RestoreCommonFlags();
    global->stageFlags.Clear();
  }
  // The hero is reset after its equipment was put back, so that the status and the full hit points
  // are computed with the parts it now wears.
  if (hero != nullptr) ResetHeroForStage(hero);
  captionCountdown = -1;
  EffectClearAll();
  SwitchHostEffects(true);
  if (hero != nullptr) hero->SetActive(true);
  for (CMapChip* map : state_.maps) {
    if (map != nullptr) map->Restore(true);
  }
  // Seeding again just before the event actions keeps the draws of the earlier try, and any made
  // by the resets above, from shifting the sequence.
  SeedStageRandom(stageRecord);
  noEscape = 0;
  RunEventActions(-1);
  if (QuestStatsSession* stats = OfflineStats()) stats->ResetKeepStage();
  DeletePauseMenu();
}

void CDoriZemra::ResetStage() {
  FlagSet* flags = Working();
  CCharDori* hero = state_.ownHero;
  if (flags != nullptr) {
    ClearFlagRange(flags, 0, kLastItemFlag);
    // The rule flags and the player's flag are written after the range was cleared, so they hold
    // even where that range reaches them.
    flags->Set(kHardRuleFlag, hardRule != 0 ? 1 : 0);
    flags->Set(kFightsRuleFlag, fightsRule != 0 ? 1 : 0);
    flags->Set(kThirdRuleFlag, thirdRule != 0 ? 1 : 0);
    flags->Set(kFirstPlayerFlag + state_.playerNumber, 1);
  }
  if (hero != nullptr) {
    hero->SetPos(startPos[0], startPos[1]);
    // Level and gold are read before the new game reset and used again further down; the equipment
    // and the pocket are not carried over.
    const int32_t level = hero->level;
    const int32_t gold = hero->GetGold();
    ResetHeroForNewGame(hero);
    hero->ApplyEquipLook();
    // The worn parts are composed into the player's figure target, which the
    // hero is then drawn from.
    SetupDrawerForPlayer(hero, state_.playerNumber);
    // The reset took every part off, so the equipment lines of the start text are applied again.
    // The text's other lines are left out here.
    ApplyStartLines(stageRecord.startText, StartLines::kEquipmentOnly);
    if (level > 1) {
      // About half the level is kept, by whole division: level 9 asks for the experience of index
      // 3, and levels 2 and 3 ask for index 0. Level 1 would give -1 and is left out by the test
      // above.
      hero->SetExp(hero->GetExpForLevel(level / 2 - 1));
      hero->CalcStatus();
    }
    hero->SetGold(gold);
  }
  state_.fieldX = startPos[0];
  state_.fieldY = startPos[1];
  savedFieldDir = kFacingDown;
  encounterInterval = encounterCountdown = BalanceWhole(kEncounterRow);
  RunEventActions(-1);
  if (CMapChip* map = CurrentMap()) map->Restore(true);
  goddessPrice = BalanceWhole(kGoddessPriceRow);
  // The equipment is sent only after the reset and the start lines have settled what the hero
  // wears.
  SendEquipment();
  QuestTimer().Reset();
  stageTimeTable.Rewind();
  commonTimeTable.Rewind();
  timeOverReportRequest = 0;
  RequestSubSceneIfBound(kDoriFieldSceneId, kFieldEnterRestart);
}

void CDoriZemra::ReturnToWorldMap() {
  CCharDori* special = state_.ownHero;
  // The condition holds only when a special character played the stage; otherwise the own hero
  // keeps its equipment as it is.
  if (savedHero != nullptr && savedHero != special) {
    // The quest's hero takes its stage-start equipment back while it waits.
    state_.ownHero = savedHero;
    if (stageRecord.id <= kKnightStage) savedHero->RollbackEquipment(stageSave_, false, false);
    // LoadEquipment takes no hero as an argument, so the saved hero stands in as the own hero just
    // for this call. The special character is put back right after and stays the own hero.
    LoadEquipment();
    state_.ownHero = special;
  }
  // The tables are moved to their end rather than rewound, so that none of their entries is still
  // ahead while the world map is shown.
  stageTimeTable.SeekEnd();
  commonTimeTable.SeekEnd();
  if (totalTimeTable) totalTimeTable->SeekEnd();
  stageScript.StopAll();
  commonScript.StopAll();
  QuestTimer().running = 0;
  DeletePauseMenu();
  ClosePauseMenu();
  ClearMessageWindow();
  ResetMessages(false);
  if (Global* global = Global::Existing(); global != nullptr && global->fontDevice != nullptr) {
    global->fontDevice->Reset();
  }
  EffectClearAll();
  PrepareWindows();
  RequestSubSceneIfBound(kWorldMapSceneId, 1, kWorldMapControl);
  if (QuestStatsSession* stats = OfflineStats()) stats->QueueUpload();
  ReleaseDoriTextures();
  ClearQuestGhostPlayback();
  if (ghostMarker != nullptr) ghostMarker->running = 0;
  state_.questState = kQuestPlay;
}
