// The music-player overlay: its keys, its track list and shuffle, and the callbacks of its design's nodes.
#include "frontend/CMusicPlayer.h"

#include <cstdio>

#include "compat/win32/Random.h"
#include "platform/graphics/Colours.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIInstance.h"
#include "runtime/ui/system/CGeneralWindow.h"

namespace {

// Logical keys the overlay reads.
constexpr int kKeyStop = 7;
constexpr int kKeyCancel = 6;
constexpr int kKeyDecide = 5;
// HandleButtons tests the three spare keys but gives them no command.
constexpr int kKeySpare4 = 4;
constexpr int kKeySpare8 = 8;
constexpr int kKeySpare9 = 9;

constexpr uint32_t kSelected = 0xFFFF9966u;
constexpr uint32_t kPlaying = 0xFF3FFF3Fu;
constexpr uint32_t kLampOff = 0xFF323232u;
// The list backdrop fades out to the right.
constexpr uint32_t kBackOpaque = 0xC80A0A0Au;
// Only the alpha differs from kBackOpaque, 0 against 200, so the colour itself stays the same
// across the fade.
constexpr uint32_t kBackClear = 0x000A0A0Au;

// "．" and "♪　" in the game's Shift-JIS texts.
constexpr const char* kListRowFormat = "%02d\x81\x44%s";
constexpr const char* kInfoTitleFormat = "\x81\xF4\x81\x40%s";

// The remainder in C++ keeps the sign of the value, so count is added before the second one:
// Wrap(-1, 5) goes -1, 4, 4. The count must be above zero, which callers check for the track
// count.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

// Gives null for a null owner or one of another class; the callbacks test for that before they use
// the player.
CMusicPlayer* PlayerOf(CSeqSkeleton* owner) { return dynamic_cast<CMusicPlayer*>(owner); }

// Every corner of a sprite node's drawable in the colours given (TL, TR, BL, BR).
void SetCorners(CBaseUI* node, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
  // The kind must be checked before the static_cast, which does no check of its own.
  if (node == nullptr || node->Record()->kind != kUIKindTex) return;
  CDrawTex* drawable = static_cast<CUITex*>(node)->Drawable();
  if (drawable == nullptr) return;
  drawable->packet.colour[0] = tl;
  drawable->packet.colour[1] = tr;
  drawable->packet.colour[2] = bl;
  drawable->packet.colour[3] = br;
}

void SetCorners(CBaseUI* node, uint32_t colour) { SetCorners(node, colour, colour, colour, colour); }

CUIFont* FontOf(CBaseUI* node) {
  return node != nullptr && node->Record()->kind == kUIKindFont ? static_cast<CUIFont*>(node) : nullptr;
}

// Texts and the backdrop are set on opening as well as on running, while the button and lamp
// colours wait for running.
bool Showing(int message) { return message == kUIMessageOpen || message == kUIMessageRunning; }

void HideOverlay() {
  if (Global* global = Global::Existing(); global != nullptr) global->SetMusicPlayerDraw(false);
}

}  // namespace

// Tracks are counted by looking up names from number 1 until one is not found, so a gap ends the
// list: with 01, 02 and 04 present the count is 2.
CMusicPlayer::CMusicPlayer() : CUIDesignBase(false, 0) {
  decideKey = kNoKey;
  cancelKey = kNoKey;
  SetDesignName(kDesignName);
  // The header fills the history with 0, which is the index of the first track. -1 matches no
  // track, so an empty entry keeps nothing out of the shuffle.
  for (int32_t& entry : history_) entry = -1;
  while (FindTrack(trackCount_ + 1) != nullptr) ++trackCount_;
}

// --- The design ---

int CMusicPlayer::OnOpen(int, const char*, CBaseUI* root) {
  // The player's child callbacks are attached by PlayerCallback when that design opens; the list's
  // are registered here by child name.
  SetUIWindowHandler(kPlayerDesign, &PlayerCallback, 0, this);
  SetUIWindowHandler(kListDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kListDesign, "font", &ListRowText);
  SetUIChildCallback(kListDesign, "Back", &ListBack);
  CBaseUI::FireChild(root, "DrawOff");
  return 1;
}

int CMusicPlayer::OnClose(CBaseUI*) {
  // The parts the design opened go with it.
  CloseUIWindow(kPlayerDesign);
  CloseUIWindow(kListDesign);
  CloseUIWindow(kDesignName);
  return 0;
}

bool CMusicPlayer::Shown() {
  // The flag is kept in Global and not in the player, and without a Global the overlay counts as
  // hidden.
  const Global* global = Global::Existing();
  return global != nullptr && global->GetMusicPlayerDraw();
}

void CMusicPlayer::OnDesignClosed() {
  if (Shown()) HideOverlay();
}

// --- Keys ---

void CMusicPlayer::UpdateUI() {
  CWin32Input& input = CWin32Input::Instance();
  // The grant lets the reads below see the keys while the overlay owns them. It is put back to 0
  // at the end, so no path may return in between.
  input.SetGrantMask(kInputOwner);
  if (Shown()) {
    HandleButtons();
    // With no track there is no row to move to.
    if (trackCount_ > 0) {
      if (CGeneralWindow::Repeated(kKeyUp)) {
        --cursor_;
      } else if (CGeneralWindow::Repeated(kKeyDown)) {
        ++cursor_;
      }
      // Moving up from the first track lands on the last one, and FollowCursor then brings the
      // window along.
      cursor_ = Wrap(cursor_, trackCount_);
      FollowCursor();
    }
    if (CGeneralWindow::Repeated(kKeyLeft)) {
      button_ = Wrap(button_ - 1, kButtonCount);
    } else if (CGeneralWindow::Repeated(kKeyRight)) {
      button_ = Wrap(button_ + 1, kButtonCount);
    }
    // Decide comes after the left and right keys, so a press in the same frame acts on the button
    // just reached.
    if (Pressed(kKeyDecide)) Command(button_);
  }
  input.SetGrantMask(0);
}

void CMusicPlayer::HandleButtons() {
  // One branch at most runs in a frame, so cancel or a spare key held with the stop key keeps the
  // music playing.
  if (Pressed(kKeyCancel)) {
    // The rest of the frame's keys still reach the player.
    HideOverlay();
  } else if (Pressed(kKeySpare9) || Pressed(kKeySpare8)) {
    // Taken so that nothing else sees them.
  } else if (Pressed(kKeyStop)) {
    Stop();
  } else if (Pressed(kKeySpare4)) {
    // Taken.
  }
}

void CMusicPlayer::Command(int button) {
  switch (button) {
    case kPlay:
      Play();
      break;
    case kNext:
      PlayNext();
      break;
    case kShuffle:
    case kRepeat:
      // The button number is also the lamp index, so the toggle shows at once on the "Switch" node
      // with that work number.
      lamps_[button] = lamps_[button] != 0 ? 0 : 1;
      break;
    case kPrevious:
      PlayPrevious();
      break;
    default:
      break;
  }
}

// --- Playing ---

const tagCscvBGMList* CMusicPlayer::FindTrack(int number) {
  // The number is padded to two digits, 3 giving "BGM_PLAY_03", and even the longest int fits the
  // 32 characters.
  char name[kTrackNameSize];
  std::snprintf(name, sizeof name, kTrackFormat, number);
  return ::FindBGM(name);
}

void CMusicPlayer::PlayTrack(int index) {
  char name[kTrackNameSize];
  // Indexes start at 0 and track names at 1, so index 0 plays "BGM_PLAY_01". The row that comes
  // back is kept for InfoText.
  std::snprintf(name, sizeof name, kTrackFormat, index + 1);
  currentRow_ = ::PlayJingle(name);
}

void CMusicPlayer::FollowCursor() {
  // With top_ at 0 and the cursor on 10, top_ becomes 1 and tracks 1 to 10 show. A cursor above
  // the window becomes its first row.
  if (cursor_ - top_ >= kListRows) top_ = cursor_ - (kListRows - 1);
  if (cursor_ - top_ < 0) top_ = cursor_;
}

void CMusicPlayer::Play() {
  if (trackCount_ <= 0) return;  // no track under the cursor
  current_ = cursor_;
  PlayTrack(current_);
}

bool CMusicPlayer::InHistory(int track) const {
  for (int32_t entry : history_) {
    if (entry == track) return true;
  }
  return false;
}

int CMusicPlayer::ShuffleCandidate() const {
  // The caller must make sure there is at least one track, since the remainder divides by the
  // count.
  int candidate = compat::rand() % trackCount_;
  // The history holds at most 20 different tracks, so with 21 or more there is one left to draw
  // and the loop can end. A single track is simply repeated.
  if (trackCount_ > kHistorySize) {
    // Enough tracks that some were not among the last ones left.
    while (InHistory(candidate)) candidate = compat::rand() % trackCount_;
  } else if (trackCount_ > 1) {
    // Too few to skip them all: only the one just left is avoided.
    while (candidate == current_) candidate = compat::rand() % trackCount_;
  }
  return candidate;
}

void CMusicPlayer::PlayNext() {
  // After Stop, or before the first track, current_ is -1 and this does nothing.
  if (current_ < 0 || trackCount_ <= 0) return;
  if (!Shuffle()) {
    current_ = Wrap(current_ + 1, trackCount_);
  } else {
    // The track being left is stored before the draw, so it is ruled out too. The position runs
    // from 19 back to 0, replacing the oldest entry.
    history_[historyPos_] = current_;
    historyPos_ = (historyPos_ + 1) % kHistorySize;
    current_ = ShuffleCandidate();
  }
  FollowCursor();
  PlayTrack(current_);
}

void CMusicPlayer::PlayPrevious() {
  if (trackCount_ <= 0) return;
  current_ = Wrap(current_ - 1, trackCount_);
  // Play takes its track from the cursor, so the cursor has to be moved first. Shuffle plays no
  // part in going back.
  cursor_ = current_;
  FollowCursor();
  Play();
}

void CMusicPlayer::Stop() {
  // With -1 no list row is coloured as playing, and the null row below empties the information
  // texts.
  current_ = -1;
  ::EndJingle();
  currentRow_ = nullptr;
}

// --- Texts ---

const char* CMusicPlayer::TitleOf(const tagCscvBGMList& row) { return row.title; }
const char* CMusicPlayer::SecondTextOf(const tagCscvBGMList& row) { return row.text; }

size_t CMusicPlayer::FormatListRow(char* out, size_t size, int number, const tagCscvBGMList& row) {
  if (out == nullptr || size == 0) return 0;
  const int length = std::snprintf(out, size, kListRowFormat, number, TitleOf(row));
  if (length < 0) {
    out[0] = '\0';
    return 0;
  }
  // snprintf returns the length the whole text would need, so a cut text reports what fits: 200
  // wanted in 128 gives 127.
  return static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
}

size_t CMusicPlayer::FormatInfo(char* out, size_t size, int32_t workNum, const tagCscvBGMList* row) {
  if (out == nullptr || size == 0) return 0;
  // Ending the text first leaves it empty, with length 0, for a null row or any other work number.
  out[0] = '\0';
  int length = 0;
  if (row != nullptr && workNum == 0) length = std::snprintf(out, size, "%s", SecondTextOf(*row));
  if (row != nullptr && workNum == 1) length = std::snprintf(out, size, kInfoTitleFormat, TitleOf(*row));
  if (length < 0) {
    out[0] = '\0';
    return 0;
  }
  return static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
}

// --- Node callbacks ---

int CMusicPlayer::PlayerCallback(int message, int32_t, CSeqSkeleton*, CBaseUI* root) {
  if (message != kUIMessageOpen) return 0;
  CBaseUI::SetChildCallback(root, "Button", &ButtonColour);
  CBaseUI::SetChildCallback(root, "Switch", &LampColour);
  CBaseUI::SetChildCallback(root, "font", &InfoText);
  return 0;
}

int CMusicPlayer::ButtonColour(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CMusicPlayer* player = PlayerOf(owner);
  if (message != kUIMessageRunning || player == nullptr || node == nullptr) return 0;
  // The colour is set again on each running message, so a change of button_ needs no notice to the
  // nodes.
  SetCorners(node, node->Record()->workNum == player->button_ ? kSelected : colour::kWhite);
  return 0;
}

int CMusicPlayer::LampColour(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CMusicPlayer* player = PlayerOf(owner);
  if (message != kUIMessageRunning || player == nullptr || node == nullptr) return 0;
  SetCorners(node, player->Lamp(node->Record()->workNum) ? colour::kWhite : kLampOff);
  return 0;
}

int CMusicPlayer::InfoText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CMusicPlayer* player = PlayerOf(owner);
  CUIFont* font = FontOf(node);
  if (!Showing(message) || player == nullptr || font == nullptr) return 0;
  char text[kTextSize];
  FormatInfo(text, sizeof text, node->Record()->workNum, player->currentRow_);
  font->SetText(text);
  return 0;
}

int CMusicPlayer::ListRowText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CMusicPlayer* player = PlayerOf(owner);
  CUIFont* font = FontOf(node);
  if (!Showing(message) || player == nullptr || font == nullptr) return 0;
  // The row number comes from the design: only the ten rows of the list show a track.
  const int32_t listRow = node->Record()->workNum;
  // With top_ at 3, list row 2 shows index 5, which is track number 6.
  const int index = player->top_ + listRow;
  const tagCscvBGMList* row = listRow >= 0 && listRow < kListRows ? FindTrack(index + 1) : nullptr;
  if (row == nullptr) {
    // Rows past the last track are emptied, or they would keep the text they had before.
    font->SetText("");
    return 0;
  }
  char text[kTextSize];
  FormatListRow(text, sizeof text, index + 1, *row);
  font->SetText(text);
  // The cursor's colour wins when the track under it is also the one playing.
  font->colour = index == player->cursor_ ? kSelected : index == player->current_ ? kPlaying : colour::kWhite;
  return 0;
}

int CMusicPlayer::ListBack(int message, int32_t, CSeqSkeleton*, CBaseUI* node) {
  if (!Showing(message) || node == nullptr) return 0;
  node->SetActive(1);
  // The corners go top left, top right, bottom left, bottom right, so both left ones are opaque
  // and both right ones clear.
  SetCorners(node, kBackOpaque, kBackClear, kBackOpaque, kBackClear);
  return 0;
}
