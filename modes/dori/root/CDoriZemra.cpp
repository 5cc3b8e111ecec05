// The hero mode's root scene: the texture bank's lifetime, the special stages' heroes and the services the characters ask for.
#include "modes/dori/root/CDoriZemra.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "modes/dori/DoriScreen.h"
#include "modes/dori/ObtainDoriItem.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/dori/root/VersusSession.h"
#include "compat/win32/Random.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/HostEffects.h"
#include "runtime/services/RichPresence.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/services/VersusSessionEnd.h"
#include "runtime/tables/TextureService.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CCharKnight.h"
#include "world/chars/CCharPrincess.h"
#include "world/chars/CCharSatan.h"
#include "world/draw/CTextureBank.h"

namespace {

constexpr const char* kCommonTimeTableFile = "Common_Dori_rtt.dat";
constexpr const char* kCommonScriptFile = "Common_Dori_urtt.dat";
constexpr const char* kGoldGlyphRow = "Gold_0";
// Texture slots the quest's scenes fill beyond the stage's and the event pictures'.
constexpr int kQuestTextureSlots[] = {100, 101};
constexpr int kBounceWallRow = 26;
using dori::kLayoutScale;
// Flags every stage record and the common set hold from the quest's first start on.
constexpr int kStandingSaveFlags[] = {295, 327, 359, 391, 423};
// The online button guide stands over every sub-scene.
constexpr float kOnlineGuideDepth = 5000.0f;
// The worn parts and the ride a member's hero starts with.
constexpr int kStartParts = 6;
// A member's name shows the black star of its persona as the white one: the
// black star marks this machine's own player.
constexpr unsigned char kStarLead = 0x81;
constexpr unsigned char kBlackStarTrail = 0x9A;
constexpr unsigned char kWhiteStarTrail = 0x99;

// The member's name (16 bytes, need not end inside them) with its black stars whitened.
void MemberHeroName(const char* member, char (&name)[CDoriZemra::kSavedNameSize + 1]) {
  std::snprintf(name, sizeof name, "%.*s", CDoriZemra::kSavedNameSize, member != nullptr ? member : "");
  for (size_t i = 0; name[i] != '\0'; ++i) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!doubleByte || name[i + 1] == '\0') continue;
    if (lead == kStarLead && static_cast<unsigned char>(name[i + 1]) == kBlackStarTrail) {
      name[i + 1] = static_cast<char>(kWhiteStarTrail);
    }
    ++i;
  }
}

}  // namespace

CDoriZemra* CDoriZemra::Running() { return dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find()); }

CDoriZemra::CDoriZemra() {
  ruk::Core::SetName("CDoriZemra");
  ruk::Core::SetLevel(ruk::kTrace);
  LogLine(ruk::kTrace, "ctor()");
  Global* global = Global::Existing();
  if (global != nullptr) global->SetLargeLayout();
  ResetCamera();
  // The heroes' drawers take their pictures from the bank, so it comes first.
  CTextureBank::Create();

  state_.tileFlash = &tileFlash_;
  state_.questTimer = &questTimer_;
  state_.itemTable = &tables[kItemSlot];
  state_.events[kStageScript] = &stageScript;
  state_.events[kCommonScript] = &commonScript;
  for (int i = 0; i < kMapCount; ++i) {
    mapStore_[i].Init(CMapChip::kStyleLarge);
    state_.maps[i] = &mapStore_[i];
  }
  commonTimeTable.Load(kCommonTimeTableFile);
  commonScript.Load(kCommonScriptFile);
  commonScript.SetParallel(true);
  stageScript.SetParallel(true);
  imagePool.Create(kEventPictures);
  eventReserver = new CEventReserver();

  ReloadTables();
  state_.ownHero = CreateDori(kHeroNameTag, 0);
  // The online session's members and the offline stats session join through
  // the quest services; offline, with no session, the root plays alone.
  state_.online = global != nullptr && global->IsNetPlay();
  if (state_.online) JoinOnlineSession();
  // The ghost race is an offline race on normal difficulty.
  if (!state_.online && (global == nullptr || global->Progress().hard_mode == 0)) ghostMarker = new GhostMarker();
  CreateCompanions();
  MarkStandingSaveFlags();
  stagesReached = CountStagesReached();
}

void CDoriZemra::JoinOnlineSession() {
  // Online the text device shows the rank text for this machine's player; the
  // player's own name comes back when the root goes.
  Global* global = Global::Existing();
  CFontDevice* font = global != nullptr ? global->fontDevice : nullptr;
  if (font != nullptr) {
    std::snprintf(savedPlayerName, sizeof savedPlayerName, "%.*s", kSavedNameSize - 1,
                  font->GetTagName(CFontDevice::kRankName));
    font->SetTagName(CFontDevice::kRankName, GetTextById(CFontDevice::kRankNameText));
  }

  VersusSession& session = CurrentVersusSession();
  CCharDori* own = state_.ownHero;
  const int local = session.LocalSlot();
  if (local >= 0 && local < VersusSession::kSlots) {
    // The stage's reset marks this machine's player by this number (flag 193 + n).
    state_.playerNumber = local;
  }
  if (own != nullptr && local >= 0 && local < VersusSession::kSlots) {
    own->playerIndex = local;
    own->drawOrder = local;
    char name[kSavedNameSize + 1] = {};
    std::snprintf(name, sizeof name, "%.*s", kSavedNameSize, session.SlotName(local));
    own->SetName(name);
  }
  // The members already in the lobby get their heroes here; a member who
  // joins later gets one from the session as its slot is assigned. A record
  // that holds a hero keeps it, so no member gets two.
  for (int slot = 0; slot < VersusSession::kSlots; ++slot) {
    if (!session.SlotPresent(slot)) continue;
    if (slot == local) {
      if (own != nullptr) {
        session.SetSlotHero(slot, own);
        own->shown = 0;
      }
      continue;
    }
    if (session.SlotHero(slot) != nullptr) continue;
    int free = 0;
    while (free < kPlayerSlots && playerHeroes[free] != nullptr) ++free;
    char name[kSavedNameSize + 1];
    MemberHeroName(session.SlotName(slot), name);
    CCharDori* hero = CreateDori(name, free);
    if (hero == nullptr) continue;
    // A new game names the hero after the player: the member's name goes on after it.
    hero->ResetForNewGame();
    hero->SetName(name);
    hero->SetDirection(kFacingDown);
    for (int part = 0; part < kStartParts; ++part) hero->SetEquip(part, -1);
    hero->SetHeldItemByIndex(0, -1);
    hero->drawOrder = own != nullptr ? own->playerIndex : 0;
    hero->playerIndex = slot;
    hero->sceneId = CCharDori::kFieldSceneId;
    hero->GetNode()->SetPos(0.0f, 0.0f);
    hero->shown = 0;
    session.SetSlotHero(slot, hero);
    hero->CalcStatus();
  }

  onlinePauseRequest = 0;
  CSeqManagerMeta* layers = scenes::Layers();
  const CSeqSkeleton* host = layers != nullptr ? layers->SceneOf(0) : nullptr;
  compat::srand(static_cast<uint32_t>(host != nullptr ? host->frameCount : 0));
  buttonGuide = std::make_unique<OperateExpl>(OperateExpl::kNone, kOnlineGuideDepth);
  buttonGuide->Build();
}

CDoriZemra::~CDoriZemra() {
  LogLine(ruk::kTrace, "dtor()");
  if (state_.online) {
    Global* global = Global::Existing();
    if (global != nullptr && global->fontDevice != nullptr) {
      global->fontDevice->SetTagName(CFontDevice::kRankName, savedPlayerName);
    }
  }
  // The session goes with the root, while the members' heroes it points at
  // still stand: their records let them go before the heroes are deleted.
  if (state_.online) EndVersusSession();
  // The menus' equipment pages point at the own hero.
  DeletePauseMenu();
  DeleteOnlinePauseMenu();
  shownPictureCount = 0;
  for (const char* design : kSharedDesigns) SetUIWindowLock(design, 0);
  CloseAllUIWindows();
  for (CMapChip& map : mapStore_) map.Release();
  for (CCscvTable& table : tables) table.Release();
  companions.reset();
  companionCount = 0;
  delete eventReserver;
  eventReserver = nullptr;
  DeleteHeroes();
  delete ghostMarker;
  ghostMarker = nullptr;
  if (Global* global = Global::Existing()) global->ClearBounceWall();
  imagePool.Release();
  ReleaseAllCats();
  ReleaseEventPictures();
  ReleaseDrawTex(kHeroOwnerId);
  CTextureBank::Destroy();
  FreeStageCscv();
  for (int slot : kQuestTextureSlots) Textures().ReleaseSlot(slot, true);
}

void CDoriZemra::DeleteHeroes() {
  // The own hero is a player hero or the saved hero, unless a caller put its
  // own there; each distinct hero is deleted once.
  CCharDori* heroes[kPlayerSlots + 2] = {playerHeroes[0], playerHeroes[1], playerHeroes[2], playerHeroes[3],
                                         savedHero, state_.ownHero};
  for (size_t i = 0; i < std::size(heroes); ++i) {
    if (heroes[i] == nullptr || std::find(heroes, heroes + i, heroes[i]) != heroes + i) continue;
    delete heroes[i];
  }
  for (CCharDori*& hero : playerHeroes) hero = nullptr;
  savedHero = nullptr;
  state_.ownHero = nullptr;
}

int CDoriZemra::Init(int requestInt, const char* requestText) {
  state_.currentMap = 0;
  questTimer_.running = 0;
  questTimer_.Reset();
  ResetQuestGhostRun();
  state_.fieldX = state_.fieldY = 0.0f;
  questFlags = kQuestFlagsAtInit;
  state_.questState = kQuestStartLoad;
  savedFieldDir = kFacingDown;
  ResetMessages(true);

  Global* global = Global::Existing();
  goddessPrice = global != nullptr ? Whole(global->GetDoriBallanceValue1(kGoddessPriceRow)) : 0;
  cameraOverride[0] = cameraOverride[1] = 0;
  camera = CameraAnimation{};
  SetupBounceWall();
  for (auto& steps : pictureColourSteps) std::fill(std::begin(steps), std::end(steps), 0);
  stageTimeTable.Rewind();
  commonTimeTable.Rewind();
  if (totalTimeTable != nullptr) totalTimeTable->Rewind();

  tutorialSelector = requestInt;
  state_.hud = 1;
  newestLogIndex = 0;
  captionCountdown = -1;
  goldGlyphRow = global != nullptr ? global->FindTexUV(kGoldGlyphRow) : nullptr;
  // The host steps the effects of the quest's scenes every frame.
  SwitchHostEffects(true);

  noEscape = 0;
  resumeCountdown = requestText != nullptr && std::strcmp(requestText, kResumeText) == 0 ? kResumeFrames : 0;
  sceneReportRequest = 0;
  timeOverReportRequest = 0;
  CountProgress();
  return 0;
}

int CDoriZemra::Exit() {
  StopBGM();
  ReleaseEventPictures();
  for (int slot : {kMessageTextSlot, kMessageTextSlot + 1, kCaptionBesideSlot}) BlankTextSlot(slot);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  SwitchHostEffects(true);
  if (!state_.online) SetPresenceRow(kPresenceModeSelect);
  buttonGuide.reset();
  return 0;
}

void CDoriZemra::SetQuestFlags(int32_t mask, bool on) {
  if (on) {
    questFlags |= mask;
  } else {
    questFlags &= ~mask;
  }
}

void CDoriZemra::SetupBounceWall() {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  // The row is authored for the 480-pixel screen.
  global->SetBounceWall(global->GetDoriBallanceValue1(kBounceWallRow) / kLayoutScale,
                        global->GetDoriBallanceValue2(kBounceWallRow) * 2.0f,
                        global->GetDoriBallanceValue3(kBounceWallRow));
}

void CDoriZemra::ReleaseDoriTextures() {
  for (int slot = 0; slot <= 16; ++slot) ReleaseSlotCats(slot);
  for (int slot = 38; slot <= 46; ++slot) ReleaseSlotCats(slot);
  ReleaseSlotCats(57);
  ReleaseSlotCats(58);
}

void CDoriZemra::ReleaseEventPictures() {
  for (int slot = kFirstEventPictureSlot; slot < kFirstEventPictureSlot + kEventPictureSlots; ++slot) {
    Textures().ReleaseSlot(slot, true);
  }
  for (int slot = kFirstEventPictureSlot; slot < kFirstEventPictureSlot + kEventPictureSlots; ++slot) {
    ReleaseSlotCats(slot);
  }
  eventPictureSlot = 0;
}

void CDoriZemra::ReleaseStageScript() {
  stageScript.Clear();
  ReleaseDoriTextures();
}

void CDoriZemra::ResetCamera() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->SetCameraOffset(0.0f, 0.0f);
    graphics->SetZoom(0.0f, 0.0f, 1.0f);
  }
}

void CDoriZemra::MarkStandingSaveFlags() {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  SaveData& save = global->Progress();
  for (int flag : kStandingSaveFlags) {
    for (StageRecord& record : save.stages) record.eventFlags.Set(flag, 1);
    save.saveFlags.Set(flag, 1);
  }
}

void CDoriZemra::BlankTextSlot(int slot) {
  Global* global = Global::Existing();
  if (global != nullptr && global->fontDevice != nullptr) global->fontDevice->SetTextPage0(slot, "", 0, 0, 0.0f, 0.0f);
}

int32_t CDoriZemra::FixedStageOfMode(int gameMode) {
  static constexpr int32_t kStages[] = {kEvilLordStage, kPrincessStage, kKnightStage, kFirstExtraStage,
                                        kSecondExtraStage};
  return gameMode >= 1 && gameMode <= 5 ? kStages[gameMode - 1] : 0;
}

bool CDoriZemra::EventsBusy() {
  for (CUnrealTimeTable* table : state_.events) {
    if (table != nullptr && table->RunningCount() > 0) return true;
  }
  return false;
}

bool CDoriZemra::IsOwnHero(const CCharacterSkeleton* character) {
  const CCharacterSkeleton* own = state_.ownHero;
  return character != nullptr && character == own;
}

int CDoriZemra::ObtainItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) {
  return ObtainDoriItem(gold, itemRows, itemIndex, hero);
}
