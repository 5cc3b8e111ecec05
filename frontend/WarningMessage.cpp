// The message box: page set-up, the key that answers it, its opening and closing, and its drawing.
#include "frontend/WarningMessage.h"

#include "compat/Log.h"
#include "frontend/MessagePages.h"
#include "platform/graphics/Colours.h"
#include "platform/input/CWin32Input.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

constexpr int kLineSpacing = -8;
// One above the window's 120000, which is itself one above the backdrop's 119999, so the three
// layers never share a depth.
constexpr float kTextDepth = 120001.0f;
// Where the loading picture of a page without keys stands.
constexpr float kSpinnerX = 480.0f;
constexpr float kSpinnerY = 270.0f;
// The text slots a page may have used.
constexpr int kFirstUsedSlot = 9;

// Shared by the whole file because callers ask for a close without holding the box. Init clears
// it, and Update looks at it only while the box is open, so a request made during the opening
// waits until the box has fully opened.
uint8_t g_closeRequest = 0;

// The keys that answer, in the order they are tested: decide (C, Enter),
// cancel (X, Space), S, Z.
struct AnswerKey {
  int logicalKey;
  int32_t answer;
  int sound;
};
constexpr AnswerKey kDecideKeys[] = {{5, WarningMessage::kAnswerDecide, 0}, {11, WarningMessage::kAnswerDecide, 0}};
constexpr AnswerKey kCancelKeys[] = {{6, WarningMessage::kAnswerCancel, 2}, {10, WarningMessage::kAnswerCancel, 2}};
constexpr AnswerKey kSKeys[] = {{4, WarningMessage::kAnswerS, 0}};
constexpr AnswerKey kZKeys[] = {{7, WarningMessage::kAnswerZ, 2}};

bool Pressed(int logicalKey) { return CWin32Input::Instance().GetButton(logicalKey, false, false) == kKeyPressed; }

// The sign is tested first so that a negative id is never looked up. An id whose text is empty
// counts as no label too.
bool HasLabel(int16_t id) { return id >= 0 && GetTextById(id)[0] != '\0'; }

}  // namespace

void CloseWarningMessage() {
  g_closeRequest = 1;
  g_messageAnswer = WarningMessage::kAnswerNone;
}

bool WarningCloseRequested() { return g_closeRequest != 0; }

WarningMessage::WarningMessage() {
  // Made under the box's owner id, which is how Exit gives it back; the pointer itself is never
  // deleted here.
  backdrop_ = CreateDrawTexV(kOwnerId, DrawPacket::kNoTexture, 0.0f, 0.0f, 1280.0f, 720.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  if (backdrop_ != nullptr) {
    // The whole screen whatever the camera shows.
    backdrop_->packet.kind = DrawPacket::kScreenSprite;
    backdrop_->packet.SetColour(kBackdropColour);
  }
}

// Defined here because the header only forward-declares the types held by guide_ and spinner_, and
// destroying them needs their full definitions.
WarningMessage::~WarningMessage() = default;

int WarningMessage::Init(int page, const char*) {
  text_[0] = '\0';
  textWidth_ = 0;
  textHeight_ = 0;
  g_closeRequest = 0;
  const MessagePage* row = FindMessagePage(page);
  if (row == nullptr) {
    // No such page: nothing is read or shown, and the caller is answered at once.
    compat::LogLine("message box: page %d does not exist; closed without an answer", page);
    g_messageAnswer = kAnswerNone;
    // Closing with a count of 0 lets the first Update empty the layer, with no shrinking frames
    // before it.
    state_ = kClosing;
    openCount_ = 0;
    return 0;
  }

  // A key can answer only if the page gives it a label, so the guide and the accepted keys come
  // from the same four ids.
  allowDecide_ = HasLabel(row->keys[MessagePage::kDecide]);
  allowCancel_ = HasLabel(row->keys[MessagePage::kCancel]);
  allowS_ = HasLabel(row->keys[MessagePage::kSKey]);
  allowZ_ = HasLabel(row->keys[MessagePage::kZKey]);
  const int32_t labels[4] = {row->keys[0], row->keys[1], row->keys[2], row->keys[3]};
  guide_ = std::make_unique<OperateWarning>(labels, kWindowDepth);
  // With no key allowed, only CloseWarningMessage can end the page, so it shows a loading picture
  // while it waits.
  if (!allowDecide_ && !allowCancel_ && !allowS_ && !allowZ_) {
    spinner_ = std::make_unique<LoadingScreen>();
    spinner_->Load();
  }

  ComposeMessagePage(page, [](int index) { return GetTextById(index); }, text_);
  // Must come before the measuring below, which reads the size of what the slot holds. Without a
  // font both sizes stay 0 and the window is drawn with its margins alone.
  LayOutText();
  if (const Global* global = Global::Existing(); global != nullptr && global->fontDevice != nullptr) {
    textWidth_ = global->fontDevice->TextWidth(kTextSlot);
    textHeight_ = global->fontDevice->TextHeight(kTextSlot);
  }
  return 0;
}

// The page is laid out in the large glyphs whatever the layout.
void WarningMessage::LayOutText() {
  Global* global = Global::Existing();
  CFontDevice* font = global != nullptr ? global->fontDevice : nullptr;
  if (font == nullptr) return;
  // Small mode is lifted just for this layout and set again afterwards if it had been on, so other
  // texts keep their glyph size.
  const bool small = font->TakeSmallMode();
  SetTextSlotMode(kTextSlot, text_, kLineSpacing, 0.0f, 0);
  if (small) font->SetSmallMode();
}

int WarningMessage::Exit() {
  for (int slot = kTextSlot; slot >= kFirstUsedSlot; --slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  ReleaseDrawTex(kOwnerId);
  // Draw tests this pointer, so it must not outlive the drawable released above.
  backdrop_ = nullptr;
  if (spinner_ != nullptr) spinner_->Release();
  return 0;
}

bool WarningMessage::TakeAnswer() {
  struct Group {
    bool allowed;
    const AnswerKey* keys;
    size_t count;
  };
  const Group groups[] = {{allowDecide_, kDecideKeys, std::size(kDecideKeys)},
                          {allowCancel_, kCancelKeys, std::size(kCancelKeys)},
                          {allowS_, kSKeys, std::size(kSKeys)},
                          {allowZ_, kZKeys, std::size(kZKeys)}};
  // The group order settles simultaneous presses: with Enter and X pressed in one frame, decide
  // wins and X is ignored. A group that is not allowed is passed over without its keys being
  // tested.
  for (const Group& group : groups) {
    if (!group.allowed) continue;
    for (size_t i = 0; i < group.count; ++i) {
      if (!Pressed(group.keys[i].logicalKey)) continue;
      g_messageAnswer = group.keys[i].answer;
      PlaySE(group.keys[i].sound);
      return true;
    }
  }
  return false;
}

int WarningMessage::Update() {
  if (state_ == kOpening) {
    ++openCount_;
    // The eighth call brings the count to 8 and falls through, so keys are already read in that
    // same frame.
    if (openCount_ < kOpenFrames) return 0;
    state_ = kOpen;
  }
  if (state_ == kOpen) {
    if (spinner_ != nullptr) spinner_->Update();
    // TakeAnswer runs first, so an allowed key pressed in the frame that honours a close request
    // still sets its own answer and sound.
    if (TakeAnswer() || g_closeRequest != 0) state_ = kClosing;
    return 0;
  }
  // Shrinking takes eight calls from 8 to 0. The guard holds the count at 0 while the layer is
  // still being asked to empty.
  if (openCount_ > 0) --openCount_;
  if (openCount_ <= 0) {
    // Asked again every frame until the layer has changed.
    scenes::EmptyLayer(kLayer);
  }
  return 0;
}

int WarningMessage::Draw() {
  Global* global = Global::Existing();
  if (global == nullptr) return 0;
  // The box is placed in 1280 by 720 coordinates, so a small layout is switched off for the
  // drawing and restored at the end.
  const bool wasSmall = global->smallLayout != 0;
  if (wasSmall) global->SetLargeLayout();

  if (backdrop_ != nullptr) backdrop_->DrawAt(0.0f, 0.0f, kBackdropDepth);
  // Multiplying before dividing keeps the integer steps fine. A text 400 wide at count 4 gives w =
  // 200, so the window starts at 640 - 100 - 32 = 508 and is 264 wide, centred on 640.
  const int w = openCount_ * textWidth_ / kOpenFrames;
  const int h = openCount_ * textHeight_ / kOpenFrames;
  const auto x = static_cast<float>(640 - w / 2 - 32);
  const auto y = static_cast<float>(360 - h / 2 - 32);
  const auto width = static_cast<float>(w + 64);
  const auto height = static_cast<float>(h + 32);
  if (CSystemUI* ui = global->systemUI) {
    if (wasSmall) {
      ui->DrawLargeWindow(colour::kWhite, x, y, kWindowDepth, width, height);
    } else {
      ui->DrawWindow(CSystemUI::kSwitchable, kWindowFirstPart, x, y, kWindowDepth, width, height, colour::kWhite);
    }
  }
  // Text, key guide and loading picture appear only at full size; while the window grows or
  // shrinks it is empty.
  if (state_ == kOpen) {
    if (text_[0] != '\0') LayOutText();
    DrawTextSlot(kTextSlot, static_cast<float>(640 - w / 2), static_cast<float>(360 - h / 2), kTextDepth, 1.0f,
                 colour::kWhite);
    if (guide_ != nullptr) guide_->Activate();
    if (spinner_ != nullptr) spinner_->Draw(kSpinnerX, kSpinnerY, kBackdropDepth + 1.0f);
  }

  if (wasSmall) {
    global->SetSmallLayout();
  } else {
    global->SetLargeLayout();
  }
  return 0;
}
