// The versus game over: the dimmed field, the message, the player cards and the keys of rematch, leaving and profiles.
#include "net/versus/CDoriAdhocGameover.h"

#include <algorithm>
#include <cstdio>

#include "modes/dori/DoriLayers.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/RichPresence.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

// Shows who is still in the session after a lost match and turns keys into session actions. Init
// finds the hero mode root, stops its control and clears its message window. From then on Update
// handles at most one action per frame, and Draw paints back to front: field, dimming, message,
// cards. Both read the slot records afresh from the session, so a card disappears when its slot no
// longer holds a member. cursor_ links the two: Update moves it, the cards mark it, and Decide
// opens the profile of the slot it names.
constexpr int kTitleText = 130;
constexpr int kSubtitleText = 131;
constexpr int kTakingPartText = 238;
constexpr int kLeftText = 389;
constexpr int kCardInGameText = 81;
constexpr int kOutText = 82;
constexpr int kCardCursorSlot = 19;
constexpr int kCardTitleSlot = 20;
constexpr int kSubtitleSlot = 21;
constexpr int kFirstCardSlot = 22;  // name, state, presence per slot: 22-33
constexpr uint32_t kCardWhite = 0xFFFFFFFFu;
constexpr uint32_t kDim = 0x32000000u;
constexpr float kCardDepth = 100.0f;

CGameNetPlayer* SlotRecord(int slot) {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr ? session->Record(slot) : nullptr;
}

// Centres the text on x, then pushes it back inside minX to maxX. With limits 96 and 1216, a 400
// wide text centred on 1044 would start at 844 and is moved to 816, so that it ends at 1216.
void CardText(int slot, const char* text, float x, float y, float scale, float minX = 0.0f, float maxX = 1280.0f) {
  SetTextSlot(0, text, slot, 0, 0.0f, 0);
  const float width = static_cast<float>(GetTextSlotWidth(slot)) * scale;
  // std::clamp needs its lower bound not above its upper one, hence the max: a text wider than the
  // range starts at minX and runs over on the right.
  const float left = std::clamp(x - width / 2.0f, minX, std::max(minX, maxX - width));
  DrawTextSlot(slot, left, y, kCardDepth + 1.0f, scale, kCardWhite);
}

}  // namespace

// The layout depends on the number of entries as well as the slot. With three entries, slot 0
// stands alone at the left middle while slots 1 and 2 share the right side, at 128 and 424. Four
// entries give a two by two grid, even slots left and odd ones right.
CDoriAdhocGameover::Anchor CDoriAdhocGameover::CardAnchor(int entries, int slot) {
  constexpr float kLeft = 195.0f;
  constexpr float kRight = 1044.0f;
  constexpr float kTop = 128.0f;
  constexpr float kBottom = 424.0f;
  constexpr float kMiddle = 360.0f;
  switch (entries) {
    case 1:
      return {640.0f, slot <= 1 ? kTop : kBottom};
    case 2:
      return {slot == 0 ? kLeft : kRight, kMiddle};
    case 3:
      if (slot == 0) return {kLeft, kMiddle};
      return {kRight, slot == 1 ? kTop : slot == 2 ? kBottom : kMiddle};
    default:
      return {slot % 2 == 0 ? kLeft : kRight, slot <= 1 ? kTop : kBottom};
  }
}

CDoriAdhocGameover::CDoriAdhocGameover() {
  versusscenes::ResetCamera();
  EffectClearAll();
}

CDoriAdhocGameover::~CDoriAdhocGameover() { versusscenes::ResetCamera(); }

int CDoriAdhocGameover::Init(int, const char*) {
  // The cast gives null when there is no root or it is of another type, so later direct uses of
  // root_ test it first.
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  CPostSeq::SetFade(kCardWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kWhiteFadeFrames);
  if (root_ != nullptr) {
    root_->State().control = 0;
    root_->ClearMessageWindow();
  }
  SetPresenceRow(kPresenceFailedDori);
  versusscenes::SetGuideKind(root_, kDesignGameOver);
  versusscenes::ReopenLobby();
  return 0;
}

int CDoriAdhocGameover::Exit() { return 0; }

int32_t CDoriAdhocGameover::DesignState() const { return versusscenes::GuideKind(root_); }

void CDoriAdhocGameover::StepCursor(int direction) {
  int slot = cursor_;
  for (int step = 0; step < kPlayerSlots; ++step) {
    // Adding kPlayerSlots before the remainder keeps the result from going negative: with four
    // slots, stepping left from 0 gives (0 - 1 + 4) % 4 = 3.
    slot = (slot + direction + kPlayerSlots) % kPlayerSlots;
    if (versusscenes::HoldsMember(SlotRecord(slot))) break;
  }
  // When no other slot holds a member, the walk ends on the starting slot, and the cursor stays
  // put without a sound.
  if (slot == cursor_) return;
  cursor_ = slot;
  PlaySE(versusscenes::kSoundCursor);
}

int CDoriAdhocGameover::Update() {
  using versusscenes::Pressed;
  // Keeps the cursor a valid slot number before SlotHolder and the card drawing use it.
  if (cursor_ < 0 || cursor_ >= kPlayerSlots) cursor_ = 0;
  // The order sets the priority when several keys arrive in one frame: rematch, leave, profile,
  // then cursor movement.
  if (Pressed(versusscenes::kRematchKey)) {
    versusscenes::Rematch();
  } else if (Pressed(versusscenes::kLeaveKey)) {
    versusscenes::LeaveSession();
  } else if (Pressed(logical_key::kDecide)) {
    CGameNetWork* session = CGameNetWork::Instance();
    versusscenes::OpenProfile(session != nullptr ? session->SlotHolder(cursor_) : CSteamID());
  } else if (versusscenes::PressedOrRepeated(logical_key::kLeft)) {
    StepCursor(-1);
  } else if (versusscenes::PressedOrRepeated(logical_key::kRight)) {
    StepCursor(1);
  }
  return 0;
}

int CDoriAdhocGameover::Draw() {
  DrawBackground();
  DrawMessage();
  DrawPlayerCards();
  versusscenes::ActivateGuide(root_);
  return 0;
}

void CDoriAdhocGameover::DrawBackground() const {
  if (root_ != nullptr) {
    if (CMapChip* map = root_->CurrentMap()) {
      if (map->Style() != CMapChip::kStyleLarge) {
        map->DrawType1(kCardWhite, 0);
      } else {
        map->DrawType0(kCardWhite, 0);
      }
    }
  }
  // One depth step behind kCardDepth, while the texts lie one step in front of it, so the dimming
  // covers the field and not the writing.
  DrawRect(0, 0.0f, 0.0f, 1280.0f, 720.0f, kCardDepth - 1.0f, 0, kDim);
}

void CDoriAdhocGameover::DrawMessage() const {
  CardText(kCardTitleSlot, GetTextById(kTitleText), 640.0f, 320.0f, 1.5625f);
  CardText(kSubtitleSlot, GetTextById(kSubtitleText), 640.0f, 360.0f, 1.0f);
}

void CDoriAdhocGameover::DrawPlayerCards() const {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return;
  // The anchors follow the assigned count, not the number of cards drawn; a slot without a member
  // leaves its place empty and the other cards do not close up.
  const int entries = session->AssignedCount();
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    if (versusscenes::HoldsMember(session->Record(slot))) DrawPlayerCard(slot, CardAnchor(entries, slot));
  }
}

void CDoriAdhocGameover::DrawPlayerCard(int slot, Anchor anchor) const {
  CGameNetPlayer* record = SlotRecord(slot);
  if (record == nullptr) return;
  const CGameNetPlayer::Info& info = record->PlayerInfo();
  const bool inGame = record->IsPlaying();
  const bool takingPart = info.hero != nullptr && info.hero->present != 0;
  // Each card owns three consecutive text slots, so the cards do not overwrite one another: slot 2
  // uses 28, 29 and 30.
  const int base = kFirstCardSlot + 3 * slot;
  char line[96];
  std::snprintf(line, sizeof line, "|%s|", info.name);
  CardText(base, line, anchor.x, anchor.y + 60.0f, 1.0f, 96.0f, 1216.0f);
  if (slot == cursor_) {
    // Filled here: the slot is shared with other screens.
    SetTextSlot(0, CGeneralWindow::kCursorMark, kCardCursorSlot, 0, 0.0f, 0);
    DrawTextSlot(kCardCursorSlot, anchor.x - 96.0f, anchor.y + 60.0f, kCardDepth + 1.0f, 1.0f, kCardWhite);
  }
  if (takingPart) {
    CardText(base + 1, GetTextById(kTakingPartText), anchor.x, anchor.y + 84.0f, 1.0f);
  } else {
    std::snprintf(line, sizeof line, "|%s|", GetTextById(kLeftText));
    CardText(base + 1, line, anchor.x, anchor.y + 84.0f, 1.0f);
  }
  std::snprintf(line, sizeof line, "|%s|", GetTextById(inGame ? kCardInGameText : kOutText));
  CardText(base + 2, line, anchor.x, anchor.y + 108.0f, 1.0f);
}
