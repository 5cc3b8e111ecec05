// The town's lifetime, its state machine, walking along the street and standing at objects.
#include "modes/dori/town/CDoriTown.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/menu/GamePauseLog.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/SystemMenu.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"

namespace {

// The town reports the hero's place to the other players every this many frames.
constexpr int kTownReportFrames = 30;

using dori::kBlack;
constexpr int kFadeFrames = 15;
constexpr int kTownEffectGroup = 3;
constexpr int kSparkleEffect = 16;
constexpr int32_t kSparklePicture = 2;
// The town's panel and speech use text slots 0 to 16.
constexpr int kLastTextSlot = 16;
// How far the stick leans before it walks.
constexpr float kStickThreshold = 200.0f;

bool KeyHeld(int key) { return CWin32Input::Instance().GetKeyState(key) < 2; }

}  // namespace

// root_ is fixed here for the scene's life. Without a running root the town stays inert: Init,
// Update and Exit each return at once.
CDoriTown::CDoriTown() {
  root_ = CDoriZemra::Running();
  if (root_ == nullptr) return;
  if (const Global* global = Global::Existing()) {
    dashInterval_ = static_cast<int32_t>(global->GetDoriBallanceValue2(kDashRow));
  }
  if (CCharDori* hero = Hero()) hero->sceneId = kSceneId;
  if (root_->State().tileFlash != nullptr) *root_->State().tileFlash = CTileFlash{};
}

CDoriTown::~CDoriTown() {
  // The root may have gone or been replaced since the constructor, so it is compared with the
  // running one before anything is read through it.
  if (root_ != nullptr && CDoriZemra::Running() == root_ && root_->State().tileFlash != nullptr) {
    *root_->State().tileFlash = CTileFlash{};
  }
}

// Looks the hero up anew at each call instead of keeping a pointer. Callers must expect null.
CCharDori* CDoriTown::Hero() const { return root_ != nullptr ? root_->State().ownHero : nullptr; }

bool CDoriTown::EventFlagOn(int flag) {
  const Global* global = Global::Existing();
  return global != nullptr && global->eventFlags != nullptr && global->eventFlags->Test(flag);
}

// Both conditions must hold. A row with required flag 0 and excluding flag 150 counts until flag
// 150 is set. Without a flag set all flags read as off, so rows that require one drop out.
bool CDoriTown::RowCounts(const tagCscvTownTable& row) {
  // A flag number outside the flag set names no flag: its condition is ignored.
  auto names = [](int32_t flag) { return flag > 0 && flag < FlagSet::kFlags; };
  if (names(row.requiredFlag) && !EventFlagOn(row.requiredFlag)) return false;
  if (names(row.excludingFlag) && EventFlagOn(row.excludingFlag)) return false;
  return true;
}

void CDoriTown::SetTimerRunning(bool on) {
  if (root_ != nullptr) root_->QuestTimer().running = on ? 1 : 0;
}

// A negative request takes town table 0. Otherwise the number is a row of the entrance table,
// whose text1 names the town table to look for. Returns -1 when neither gives a usable table.
int CDoriTown::Init(int requestInt, const char* /*requestText*/) {
  if (root_ == nullptr) return 0;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
  EffectSetDrawGroup(kTownEffectGroup);
  townIndex_ = 0;
  town_ = nullptr;
  if (requestInt < 0) {
    town_ = root_->TownTable(0);
  } else {
    CCscvTable* entrances = root_->Table(CDoriZemra::kFieldEventSlot);
    // The record size is checked first, because the row is copied below as a whole
    // tagCscvFieldEvent.
    const uint8_t* raw = entrances != nullptr && entrances->GetRecordSize() == tagCscvFieldEvent::kRecordSize
                             ? entrances->GetData(static_cast<uint32_t>(requestInt))
                             : nullptr;
    if (raw != nullptr) {
      tagCscvFieldEvent entrance;
      std::memcpy(&entrance, raw, sizeof entrance);
      // Ends the name inside the copied record, so strcmp cannot run past the field.
      entrance.text1[sizeof entrance.text1 - 1] = '\0';
      for (int i = 0; i < CDoriZemra::kTownSlots; ++i) {
        CCscvTable* candidate = root_->TownTable(i);
        // The name must match exactly, and the first loaded table that does wins.
        if (candidate->IsLoaded() && std::strcmp(candidate->GetName(), entrance.text1) == 0) {
          town_ = candidate;
          townIndex_ = i;
          break;
        }
      }
    }
  }
  // This size check is what allows ReadSettings and MakeObjects to cast table rows directly to
  // tagCscvTownTable.
  if (town_ == nullptr || !town_->IsLoaded() || town_->GetRecordSize() != tagCscvTownTable::kRecordSize) {
    // Staying idle would leave the hero with no way out: back to the field.
    compat::LogLine("town: the entrance names no loaded town; back to the field");
    // With town_ null, Update does nothing while the requested field scene is pending.
    town_ = nullptr;
    refused_ = true;
    scenes::RequestSubScene(kFieldSceneId, kFieldFromTown, "");
    return -1;
  }
  state_ = kPlaceDori;
  // Must come before the view offset below, which depends on compact_.
  ReadSettings();
  root_->viewOffset[0] = 0.0f;
  root_->viewOffset[1] = !DataClassicLook() && !compact_ ? -48.0f : -92.0f;
  root_->viewOffset[2] = 0.0f;
  MakeObjects();
  const int32_t settingCode = LastSettingCode();
  SetupBackLayer(settingCode);
  SetupFrontLayer(settingCode);
  refresh_ = 0;
  currentObject_ = -1;
  ClearViews();
  ClearTextSlots();
  CCharDori* hero = Hero();
  // Comes after MakeObjects, whose "timestop=" lines may have stopped the timer. Such a stop lasts
  // here only for a hero with HasTrump(); for others the timer is set running again.
  if (hero == nullptr || !hero->HasTrump()) SetTimerRunning(true);
  if (hero != nullptr) {
    hero->SetActive(true);
    hero->hitFlash = 0;
  }
  return 0;
}

// The first counting setting row with one of the two codes decides and ends the search, so at most
// one of lowered_ and compact_ is set.
void CDoriTown::ReadSettings() {
  compact_ = 0;
  lowered_ = 0;
  const uint32_t rows = town_->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    const auto* row = reinterpret_cast<const tagCscvTownTable*>(town_->GetData(i));
    if (row->kind != kSettingRow || !RowCounts(*row)) continue;
    if (row->picture == kLoweredRowCode || row->picture == kCompactCode) {
      (row->picture == kLoweredRowCode ? lowered_ : compact_) = 1;
      break;
    }
  }
}

// Turns the table's rows into objects and applies the setting rows on the way. Objects point into
// the table instead of copying it, so the table must stay loaded while the town uses them.
void CDoriTown::MakeObjects() {
  objectCount_ = 0;
  placements_.clear();
  placements_.reserve(kMaxObjects);
  smallCounter_ = largeCounter_ = 0;
  lastGroup_ = -1;
  const uint32_t rows = town_->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    const auto* row = reinterpret_cast<const tagCscvTownTable*>(town_->GetData(i));
    if (row->kind != kSettingRow) {
      // Continues rather than stops when the objects are full, so setting rows further down are
      // still read.
      if (objectCount_ >= kMaxObjects) continue;
      TownObject& object = objects_[objectCount_++];
      object = TownObject{};
      object.row = row;
      PlaceObjectGeometry(&object);
      continue;
    }
    if (!RowCounts(*row)) continue;
    // One byte longer than the field and zeroed, so the text is ended even when the table fills
    // the field completely.
    char settings[sizeof row->settings + 1] = {};
    std::memcpy(settings, row->settings, sizeof row->settings);
    for (char* line = settings; line != nullptr && *line != '\0';) {
      char* end = std::strchr(line, '\n');
      if (end != nullptr) *end = '\0';
      // "timestop=1" stops the quest timer and "timestop=0" lets it run. The length test asks for
      // at least one character after the equals sign; text that is no number reads as 0.
      if (std::strlen(line) > 9 && std::strncmp(line, "timestop=", 9) == 0) {
        SetTimerRunning(std::atoi(line + 9) <= 0);
      }
      line = end != nullptr ? end + 1 : nullptr;
    }
  }
}

void CDoriTown::ClearViews() {
  for (TownEntryView& view : views_) view = TownEntryView{};
}

void CDoriTown::ClearTextSlots() {
  for (int slot = 0; slot <= kLastTextSlot; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
}

int CDoriTown::Exit() {
  if (root_ == nullptr) return 0;
  ClearTextSlots();
  logPage_.reset();
  // The view offset and the hero belong to the root, so they are reset only while that same root
  // still runs.
  if (CDoriZemra::Running() == root_) {
    root_->viewOffset[0] = root_->viewOffset[1] = root_->viewOffset[2] = 0.0f;
    if (CCharDori* hero = Hero()) hero->hitFlash = 0;
  }
  return 0;
}

int CDoriTown::Update() {
  // The whole town stands still, heroes included, while the quest timer flag is off.
  if (root_ == nullptr || town_ == nullptr || !root_->QuestFlagOn(CDoriZemra::kQuestTimerOn)) return 0;
  if (state_ < kStartTimeRestore) {
    root_->StepPlayerHeroes();
    CCharDori* hero = Hero();
    if (hero != nullptr && hero->active) hero->SetDirection(hero->GetDirection());
  }
  // A step that reports true hands over to the next state. Where a case falls through, the next
  // step runs in the same frame, so the hero is placed and takes the first walking step together.
  switch (state_) {
    case kPlaceDori:
      if (!EnterPlaceDori()) break;
      state_ = kWalkIn;
      [[fallthrough]];
    case kWalkIn:
      if (!EnterWalkIn()) break;
      state_ = kAnnounce;
      [[fallthrough]];
    case kAnnounce:
      if (EnterAnnounce()) state_ = kStartMain;
      break;
    case kStartMain:
      if (!StartMain()) break;
      state_ = kMain;
      [[fallthrough]];
    case kMain:
      // On false, state_ is left as the calls inside UpdateMain set it: a save entry has by then
      // switched it to kSaving, and writing kMain here would undo that.
      if (!UpdateMain()) break;
      state_ = kLeave;
      [[fallthrough]];
    case kLeave:
      UpdateLeave();
      break;
    case kStartTimeRestore:
      if (!StartTimeRestore()) break;
      state_ = kTimeRestore;
      [[fallthrough]];
    case kTimeRestore:
      if (!UpdateTimeRestore()) break;
      state_ = kRestoreTime;
      [[fallthrough]];
    case kRestoreTime:
      // Goes back through StartMain, which may set the quest timer running again.
      if (RestoreTime()) state_ = kStartMain;
      break;
    case kStartLogView:
      if (StartLogView()) state_ = kLogView;
      break;
    case kLogView:
      if (UpdateLogView()) state_ = kEndLogView;
      break;
    case kEndLogView:
      if (EndLogView()) state_ = kStartMain;
      break;
    case kSaving:
      // Returns straight to kMain. Going through StartMain could overwrite the timer state
      // UpdateSaving has just put back.
      if (UpdateSaving()) state_ = kMain;
      break;
    default:
      break;
  }
  return 0;
}

bool CDoriTown::EnterPlaceDori() {
  CCharDori* hero = Hero();
  // Without a hero the entry steps report done, so the state machine does not get stuck.
  if (hero == nullptr) return true;
  const float y = DataClassicLook() ? 240.0f : (compact_ ? 268.0f : 372.0f);
  hero->GetNode()->SetPos(kEnterX, y);
  hero->SetDirection(1);
  // The other players see the hero come in at the entrance.
  root_->SendTownState(requestInt & 0xFF, 1);
  return true;
}

bool CDoriTown::EnterWalkIn() {
  CCharDori* hero = Hero();
  if (hero == nullptr) return true;
  cMovableNode* node = hero->GetNode();
  // Tested before stepping, so the hero can stop up to one step beyond kWalkInX. The arrival is
  // reported to the other players once.
  if (node->x >= kWalkInX) {
    root_->SendTownState(requestInt & 0xFF, 0);
    return true;
  }
  node->SetPos(node->x + kWalkInStep, node->y);
  return false;
}

bool CDoriTown::EnterAnnounce() { return true; }

bool CDoriTown::StartMain() {
  CCharDori* hero = Hero();
  if (hero == nullptr || !hero->HasTrump()) SetTimerRunning(true);
  return true;
}

bool CDoriTown::UpdateMain() {
  UpdateTouch();
  // Follows UpdateTouch, so touching is judged by the hero's place before this frame's walking
  // input is applied.
  UpdateDoriWalk();
  // Where the hero walks, twice a second for the other players.
  if (frameCount % kTownReportFrames == 0) root_->SendTownState(requestInt & 0xFF, 0);
  return false;
}

void CDoriTown::UpdateDoriWalk() {
  CCharDori* hero = Hero();
  if (hero == nullptr || root_->onlinePauseMenu != nullptr) return;
  // Any rate other than 50 counts as 60.
  const int frameRate = CurrentGameContext().frameRate == 50 ? 50 : 60;
  // Scales the step so the pace per second is the same at both rates. A walk speed of 2 gives 3 /
  // 0.375 = 8 units a frame at 60 and 9.6 at 50, both 480 a second.
  const float base = (hero->GetWalkSpeed() + 1.0f) * 60.0f / static_cast<float>(frameRate) / 0.375f;
  int32_t direction = hero->GetDirection();
  float speed = 0.0f;
  // Left wins over right and right over down; the stick is read when none of the three keys is
  // held. Down turns the hero without moving him.
  if (KeyHeld(kKeyLeft)) {
    direction = 3;
    speed = -base;
  } else if (KeyHeld(kKeyRight)) {
    direction = 1;
    speed = base;
  } else if (KeyHeld(kKeyDown)) {
    direction = 2;
  } else {
    const CWin32Input& pad = CWin32Input::Instance();
    if (pad.GetLeftX() < -kStickThreshold) {
      direction = 3;
      speed = -base;
    } else if (pad.GetLeftX() > kStickThreshold) {
      direction = 1;
      speed = base;
    } else if (pad.GetLeftY() > kStickThreshold) {
      direction = 2;
    }
  }
  // Dashing doubles the speed and alternates dust and sound. The counter rests at 1, so the first
  // dash frame brings it to 0 and asks for dust. Once dustRequest_ has been cleared, the sound
  // plays and the counter restarts from dashInterval_.
  if (KeyHeld(kKeyDash) && speed != 0.0f) {
    speed *= 2.0f;
    if (dashCounter_ > 0 && --dashCounter_ == 0) {
      dustRequest_ = 1;
    } else if (!dustRequest_ && dashCounter_ <= 0) {
      PlaySE(kSeDash);
      dashCounter_ = dashInterval_;
    }
  } else {
    dashCounter_ = 1;
    dustRequest_ = 0;
  }
  cMovableNode* node = hero->GetNode();
  // A step under way is finished first: the hero keeps his direction and no new move is queued on
  // top.
  if (node->IsMoving()) {
    direction = hero->GetDirection();
  } else if ((speed < 0.0f && node->x > 0.0f) || (speed > 0.0f && node->x < kStreetEnd)) {
    // The step's distance is speed times its frames, which keeps the pace whatever the step's
    // length: speed 8 over 8 frames moves 64 units. A frame count of 0 or less is replaced by 1.
    // The street's ends are tested where a step starts, not where it lands.
    const int frames = static_cast<int>(hero->GetStepFrames() * 2.0f);
    node->MoveBy(speed * static_cast<float>(frames > 0 ? frames : 1), 0.0f, frames > 0 ? frames : 1);
  }
  hero->SetDirection(direction);
}

void CDoriTown::UpdateTouch() {
  CCharDori* hero = Hero();
  const int centre = hero != nullptr ? static_cast<int>(hero->GetX() + kHeroCentre) : 0;
  for (int i = 0; i < objectCount_; ++i) {
    TownObject& object = objects_[i];
    // A simple hop. From the starting velocity 5 the height goes 4.3, 7.9, 10.8 and so on to a
    // peak of 15.4, then falls. Below 0 both values are zeroed, and UpdateShopList starts the next
    // hop while the hero is still there.
    object.bounceVelocity -= 0.7f;
    object.bounceHeight += object.bounceVelocity;
    if (object.bounceHeight < 0.0f) object.bounceHeight = object.bounceVelocity = 0.0f;
    if (object.prop) object.offsetY = -object.bounceHeight / 0.375f;
  }
  int found = -1;
  // Where objects overlap, the first in table order is taken.
  for (int i = 0; i < objectCount_ && found < 0; ++i) {
    const TownObject& object = objects_[i];
    const int32_t kind = object.row->kind;
    if ((kind != kStandRow && kind != kNewsRow) || !RowCounts(*object.row)) continue;
    const float half = static_cast<float>(object.right - object.left) / 2.0f;
    const float middle = static_cast<float>(object.left) + half;
    // Compares the distance between centres with the sum of the half widths. An object from 100 to
    // 200 has its middle at 150 and is touched within 50 plus kHeroHalfWidth of it; exactly at
    // that distance it is not.
    if (std::fabs(static_cast<float>(centre) - middle) < half + static_cast<float>(kHeroHalfWidth)) found = i;
  }
  if (found >= 0) {
    // Called before currentObject_ changes, because it compares the two to notice that the hero
    // has come to another object and the entry views must be rebuilt.
    UpdateShopList(found, centre, true);
    currentObject_ = found;
  } else if (currentObject_ >= 0) {
    for (int slot = 0; slot < 4; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
    ClearViews();
    currentObject_ = -1;
  }
  if (!refresh_) return;
  for (int slot = 0; slot < kEntries; ++slot) {
    SetTextSlot(0, views_[slot].label, slot * 2, 0, 0.0f, 0);
    SetTextSlot(0, views_[slot].priceText, slot * 2 + 1, 0, 0.0f, 0);
  }
  for (int i = 0; i < objectCount_; ++i) {
    // Wagon rows are left out here, so their highlight stays as it was.
    if (objects_[i].row->kind != kWagonRow) objects_[i].highlighted = i == currentObject_;
  }
}

// A goddess entry counts as no entry unless the hero has HasTrump(). UseEntry then refuses it like
// an empty one.
int32_t CDoriTown::EntryKind(const tagCscvTownTable::Entry& entry) const {
  if (entry.kind != kEntryGoddess) return entry.kind;
  const CCharDori* hero = Hero();
  return hero != nullptr && hero->HasTrump() ? kEntryGoddess : kEntryNone;
}

bool CDoriTown::UpdateShopList(int object, int /*heroCentre*/, bool active) {
  TownObject& at = objects_[object];
  if (ProcessFrameCount() % 4 == 0 && at.row->picture == kSparklePicture) {
    // The goddess's statue sparkles while the hero stands at it.
    const int half = (at.right - at.left) / 2;
    // A half width of 40 gives rand() % 81 - 40, from -40 to 40. The guard gives a zero or
    // negative width no spread and keeps it out of the modulus.
    const int spread = half > 0 ? compat::rand() % (2 * half + 1) - half : 0;
    const float x = static_cast<float>(at.left + half) + static_cast<float>(spread) / 0.375f;
    const float y = at.y + static_cast<float>(compat::rand() % 64) / 0.375f;
    EffectEntry(3, 3, x, y, 50.0f, kSparkleEffect, kTownEffectGroup, 0.0f, 0.0f);
  }
  if (at.bounceHeight <= 0.0f) at.bounceVelocity = 5.0f;
  // The online pause menu blocks the entry keys only in an online game. The hop and the entry
  // views go on behind it.
  const bool paused = root_->onlinePauseMenu != nullptr && root_->State().online;
  if (active && !paused) {
    for (int entry = 0; entry < kEntries; ++entry) {
      // One entry at most is used per frame, the lowest-numbered one whose key was pressed.
      if (CWin32Input::Instance().GetButton(kEntryKeys[entry], true, true) != kKeyPressed) continue;
      UseEntry(object, entry);
      break;
    }
  }
  if (object != currentObject_ || refresh_) {
    for (int entry = 0; entry < kEntries; ++entry) BuildEntryView(at.row->entries[entry], &views_[entry]);
  }
  refresh_ = 1;
  return true;
}

void CDoriTown::UseEntry(int object, int entry) {
  const tagCscvTownTable::Entry& row = objects_[object].row->entries[entry];
  // Labels and arguments are copied and ended: the table's bytes are outside input.
  char label[sizeof row.label + 1] = {};
  char argument[sizeof row.argument + 1] = {};
  std::memcpy(label, row.label, sizeof row.label);
  std::memcpy(argument, row.argument, sizeof row.argument);
  const int32_t kind = EntryKind(row);
  // A refused goddess entry must not fire its event, so the event is dropped. An entry that is
  // empty in the table itself keeps its event, and it runs after the refusal sound.
  const int32_t event = kind == kEntryNone && row.kind == kEntryGoddess ? -1 : row.event;
  CCharDori* hero = Hero();
  if (kind != kEntryLeave && hero != nullptr) hero->SetDirection(0);
  // Buying, the inn and praying can hold the event back by returning false. The results of the
  // other actions are not used, so LeaveTown's false does not stop its event.
  bool runEvent = true;
  switch (kind) {
    case -1:
    case kEntryNone:
      PlaySE(kSeRefused);
      break;
    case kEntryShop:
      runEvent = BuyItem(label, argument);
      break;
    case kEntryTalk: {
      // False when the last talk was with this same entry of this same object. Talking elsewhere
      // in between makes it a first talk again.
      const bool first = !(lastTalkObject_ == object && lastTalkEntry_ == entry);
      lastTalkObject_ = object;
      lastTalkEntry_ = entry;
      Talk(label, argument, first);
      break;
    }
    case kEntryInn:
      runEvent = CureHP(label, argument);
      break;
    case kEntryGoddess:
      runEvent = PrayForTime(label, argument);
      break;
    case kEntryLeave:
      LeaveTown(label, argument);
      break;
    case kEntryStatus:
      OpenStatus(label, argument);
      break;
    case kEntrySave:
      SaveGame(label, argument);
      break;
    case kEntryLog:
      OpenLog(label, argument);
      break;
    default:
      break;
  }
  if (runEvent && event >= 0) RunEntryEvent(event);
}

void CDoriTown::RunEntryEvent(int32_t id) { root_->RunEventActions(id); }

bool CDoriTown::LeaveTown(const char* /*label*/, const char* /*argument*/) {
  // The town may have stopped the quest timer, so it is set running before the field takes over.
  SetTimerRunning(true);
  root_->PlayStageMusic();
  scenes::RequestSubScene(kFieldSceneId, kFieldFromTown, "");
  return false;
}

// The town's window marks items by the first stage's record.
bool CDoriTown::OpenStatus(const char* /*label*/, const char* /*argument*/) {
  if (CCharDori* hero = root_ != nullptr ? root_->State().ownHero : nullptr) hero->OpenStatusWindow(0);
  return false;
}

bool CDoriTown::SaveGame(const char* /*label*/, const char* /*argument*/) {
  Global* global = Global::Existing();
  // Assumes failure, so a missing game state is reported like a refused save.
  saveFailed_ = true;
  if (global != nullptr) {
    // The keeper sets the busy flag only for a job the save system accepted;
    // the frame loop clears it when the job reports done.
    saveFailed_ = !global->save.CommitSave(Global::LiveKeyConfig());
  }
  if (saveFailed_) {
    compat::LogLine("town: the save could not be written");
    PlaySE(kSeRefused);
  }
  // The local file is read by nothing at the next start: the save reaches
  // the cloud save, which the title loads, through the same dialog as the
  // world map's. The town stands still while the dialog takes the keys.
  if (root_ != nullptr) {
    RequestSaveMenu();
    // Both values are remembered before the lines below change them. The timer may already have
    // been stopped by a town setting, so UpdateSaving restores the old value instead of just
    // starting it.
    timerBeforeSave_ = root_->QuestTimer().running;
    pauseBeforeSave_ = root_->QuestFlagOn(CDoriZemra::kPauseAllowed);
    SetTimerRunning(false);
    root_->SetQuestFlags(CDoriZemra::kPauseAllowed, false);
    state_ = kSaving;
  }
  return false;
}

bool CDoriTown::UpdateSaving() {
  // A dialog that has been asked for but is not open yet also counts; otherwise the town could
  // resume before it appears.
  if (SaveMenuOpenOrAsked()) return false;
  if (root_ != nullptr) {
    root_->QuestTimer().running = timerBeforeSave_;
    root_->SetQuestFlags(CDoriZemra::kPauseAllowed, pauseBeforeSave_);
  }
  return true;
}
