// The quest root's shared designs: message windows, event pictures and their tweens, the page wait and the select window.
#include <algorithm>
#include <cstdio>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriSounds.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/PictureGeometry.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/graphics/LookFlag.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIText.h"
#include "runtime/tables/GlobalTables.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr const char* kSelectDesign = "UIISelectWindow";
// The nodes the select window cannot do without.
constexpr const char* kYesNode = "Yes";
constexpr const char* kNoNode = "No";
constexpr const char* kNoAnswerNode = "NULL";
constexpr const char* kCursorNode = "Cursor";
// Designs are authored for the 480-wide layout.
constexpr bool kUnscaled = false;
// Bounds the walk over the design's chain, so that a chain linked back into itself still comes to
// an end.
constexpr int kMaxSelectNodes = 256;
constexpr int kCursorUpKey = 0;
constexpr int kCursorDownKey = 1;
constexpr int kKeyDecide = 5;
using dori::kSoundDecide;
using dori::kSoundCursor;
constexpr int kSoundPage = 9;
// Pictures 1-9 take the pale time tint, 10 the strong one, 11 none.
constexpr int kStrongTintPicture = 10;
constexpr int kUntintedPicture = 11;
constexpr uint32_t kGreyCursor = 0xFF646464u;
using dori::kWhite;

// The node of the design's chain named "<prefix>NN", or null.
CBaseUI* FindNumbered(CBaseUI* root, const char* prefix, int number) {
  if (root == nullptr) return nullptr;
  char name[CBaseUI::kNameSize];
  // Numbers below ten get a leading zero, so picture 3 is looked up as "UIImage03".
  std::snprintf(name, sizeof name, "%s%02d", prefix, number);
  return CBaseUI::FindChild(root, name);
}

bool DecidePressed() { return CWin32Input::Instance().GetKeyState(kKeyDecide) == kKeyPressed; }

// The field re-arms its decide key when a page or an answer took the press.
void RearmFieldDecide() {
  // The field reads its decide key afresh on its own; until it keeps a
  // re-arm byte there is nothing to clear.
}

// A message window's text line fades in over its record's work number of frames.
constexpr const char* kWindowLines[] = {"font1", "font2", "font3"};
int FadeInWindowLine(int message, int32_t, CSeqSkeleton*, CBaseUI* node) {
  auto* line = dynamic_cast<CUIFont*>(node);
  if (line == nullptr || node->Record() == nullptr) return 0;
  return picture::FadeInWindowCallback(message, line->colour, node->Record()->workNum);
}

uint32_t WithChannelSteps(uint32_t colour, const int32_t steps[4]) {
  uint32_t result = 0;
  for (int channel = 0; channel < 4; ++channel) {
    const int shift = 24 - 8 * channel;  // alpha, red, green, blue
    // Each channel wraps within its own eight bits and never carries into its neighbour. Negative
    // steps work through the unsigned wrap: 0x10 with a step of -1 gives 0x0F, while 0xFF with a
    // step of 1 gives 0x00, as nothing is clamped.
    const uint32_t value = ((colour >> shift) + static_cast<uint32_t>(steps[channel])) & 0xFFu;
    result |= value << shift;
  }
  return result;
}

}  // namespace

void CDoriZemra::PrepareWindows() {
  EffectClearAll();
  state_.hud = 1;
  hudShown = 1;
  state_.control = 1;
  eventPictureSlot = 0;
  skipping = 0;
  logScroll = 0;
  // The two-dimensional arrays are filled as one flat run of three values per picture, so moves
  // left over from the previous event or stage end here.
  std::fill(&pictureTargets[0][0], &pictureTargets[0][0] + kEventPictures * 3, 0.0f);
  std::fill(&pictureMoveSteps[0][0], &pictureMoveSteps[0][0] + kEventPictures * 3, 0.0f);
  std::fill(std::begin(pictureMoveFrames), std::end(pictureMoveFrames), 0);
  selectCursor = -1;

  // The handler gets this root as its owner, which lets OnSharedDesign drop the pointers kept
  // below when one of the designs is closed.
  for (const char* design : kSharedDesigns) {
    OpenUIWindow(design, kUnscaled);
    SetUIWindowLock(design, 1);
    SetUIWindowHandler(design, &CDoriZemra::OnSharedDesign, 0, this);
  }
  windowDesignRoot = FindUIWindow(kWindowDesign);
  imageDesignRoot = FindUIWindow(kImageDesign);
  cursorDesignRoot = FindUIWindow(kCursorDesign);
  // The page cursor stays hidden until WaitEventStop has a page waiting for the player.
  SetUIWindowActive(kCursorDesign, 0);

  // The search stops at the first missing number, so the windows have to be numbered from 1
  // without a gap; one past a gap would be neither parsed again nor hidden.
  for (int n = 1; CBaseUI* window = FindMessageWindow(n); ++n) {
    window->Reparse();
    window->SetActive(0);
  }
  for (const char* line : kWindowLines) CBaseUI::SetChildCallback(windowDesignRoot, line, &FadeInWindowLine);

  Global* global = Global::Existing();
  const CCscvTable* heroAnim = global != nullptr ? global->heroAnim : nullptr;
  for (int n = 1; n <= kEventPictures; ++n) {
    CBaseUI* picture = FindPicture(n);
    if (picture == nullptr) break;
    picture->Reparse();
    picture->SetActive(0);
    // This method runs again on retries and on the way back to the map, so a picture already in
    // the pool is not added a second time.
    if (imagePool.Find(picture->Name()) == nullptr) {
      auto* tex = dynamic_cast<CUITex*>(picture);
      imagePool.Add(heroAnim, tex != nullptr ? tex->Drawable() : nullptr, picture->Name());
    }
  }
  ReleaseEventPictures();
}

int CDoriZemra::OnSharedDesign(int message, int32_t, CSeqSkeleton* owner, CBaseUI* root) {
  // Told on the update that deletes the design's nodes, just before it does.
  auto* self = dynamic_cast<CDoriZemra*>(owner);
  // Messages other than closing, and an owner that is not this root, are ignored.
  if (self != nullptr && message == kUIMessageClose) self->ForgetSharedDesign(root);
  return 0;
}

void CDoriZemra::ForgetSharedDesign(const CBaseUI* root) {
  if (root == nullptr) return;
  // Only a kept pointer equal to the closing root is cleared. Closing some other instance leaves
  // the roots in use alone.
  if (root == windowDesignRoot) windowDesignRoot = nullptr;
  if (root == cursorDesignRoot) cursorDesignRoot = nullptr;
  if (root != imageDesignRoot) return;
  // Only the image design reaches this point, because the pool's animations belong to its
  // pictures. They are freed while the nodes still exist, so none is left pointing at a deleted
  // drawable.
  imageDesignRoot = nullptr;
  // The pool holds only the pictures' animations, each on its picture's drawable.
  for (int slot = 0; slot < imagePool.Count(); ++slot) imagePool.Free(slot);
}

bool CDoriZemra::CursorKeyRepeats(int key) {
  // Pressed this frame, or repeating without restarting the key's count.
  return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased;
}

CBaseUI* CDoriZemra::FindMessageWindow(int number) const { return FindNumbered(windowDesignRoot, "UIWindow", number); }

CBaseUI* CDoriZemra::FindPicture(int number) const {
  if (number < 1 || number > kEventPictures) return nullptr;
  return FindNumbered(imageDesignRoot, "UIImage", number);
}

void CDoriZemra::UpdatePictures() {
  const int32_t remain = questTimer_.GetRemain();
  const uint32_t strongTint = GetTimeColor(remain, kTimeColorStrong);
  const uint32_t paleTint = GetTimeColor(remain, kTimeColorPale);
  for (int n = 1; n <= kEventPictures; ++n) {
    CBaseUI* picture = FindPicture(n);
    if (picture == nullptr) continue;
    const int i = n - 1;
    auto* tex = dynamic_cast<CUITex*>(picture);
    CDrawTex* drawable = tex != nullptr ? tex->Drawable() : nullptr;
    if (drawable != nullptr) {
      DrawPacket& packet = drawable->packet;
      UI_DESIGN* record = picture->Record();
      // The record's work number is the count of colour steps still to do. It drops by one on each
      // update, and at 0 the colour is no longer stepped.
      if (record != nullptr && record->workNum > 0) {
        packet.SetColour(WithChannelSteps(packet.colour[0], pictureColourSteps[i]));
        --record->workNum;
      }
      if (n != kUntintedPicture) {
        const uint32_t tint = n == kStrongTintPicture ? strongTint : paleTint;
        // The tint replaces red, green and blue but keeps the alpha. For every picture but the
        // untinted one, the colour steps above therefore show only as a change of transparency.
        packet.SetColour((packet.colour[0] & 0xFF000000u) | (tint & 0x00FFFFFFu));
      }
    }
    if (pictureMoveFrames[i] > 0) {
      // A skipped event puts the picture where it was going at once.
      const float steps = skipping != 0 ? static_cast<float>(pictureMoveFrames[i]) : 1.0f;
      const Vec3 at = picture->Position();
      picture->SetPosition(at.x + pictureMoveSteps[i][0] * steps, at.y + pictureMoveSteps[i][1] * steps, at.z);
      // With 10 frames left and a step of 3, a skipped event moves the picture by 30 and ends the
      // move; otherwise it moves by 3 and 9 frames remain.
      pictureMoveFrames[i] = skipping != 0 ? 0 : pictureMoveFrames[i] - 1;
    }
  }
}

void CDoriZemra::OpenSelectWindow(const char* firstLabel, const char* secondLabel) {
  // A question has to wait for the player even in an event that is being skipped, so waiting is
  // switched on again and the skipping ends before the window opens.
  stageScript.SetWaitsEnabled(true);
  pageCountdown = 0;
  skipping = 0;

  CBaseUI* root = OpenUIWindow(kSelectDesign, kUnscaled);
  if (root == nullptr) {
    Log(ruk::kWarning, "the select window \"%s\" is not among the designs", kSelectDesign);
    return;
  }
  // UpdateSelectCursor gives no answer while one of these nodes is missing, so a window opened
  // without them could never be closed by a choice.
  for (const char* node : {kYesNode, kNoNode, kNoAnswerNode, kCursorNode}) {
    if (CBaseUI::FindChild(root, node) != nullptr) continue;
    // Without all four the cursor has nowhere to go: no question is asked.
    Log(ruk::kWarning, "the select window lacks its node \"%s\"; it stays closed", node);
    if (root->Manager() != nullptr && root->Record() != nullptr) {
      root->Manager()->CloseInstance(root->Manager()->IndexOf(root->Record()));
    }
    return;
  }
  selectCursor = -1;
  SetUIWindowHandler(kSelectDesign, &CDoriZemra::OnSelectWindow, 0, this);

  CUIWindow* frame = nullptr;
  int lines = 0;
  int widest = 0;
  CUIManager* manager = root->Manager();
  if (manager == nullptr || root->Record() == nullptr) return;
  int walked = 0;
  // Returning true goes on to the next record. The root itself is passed over but still counts
  // towards the limit, and the first window node found becomes the frame to be resized.
  manager->WalkChain(root->Record(), [&](UI_DESIGN* record) {
    CBaseUI* node = manager->NodeOf(record);
    if (node == nullptr || node == root) return ++walked < kMaxSelectNodes;
    if (record->kind == kUIKindWindow && frame == nullptr) frame = dynamic_cast<CUIWindow*>(node);
    if (auto* font = dynamic_cast<CUIFont*>(node); font != nullptr && record->kind == kUIKindFont) {
      // The node's text serves as a label: the text found for it goes into the slot, and the slot
      // is measured afterwards so that the frame fits the widest line.
      SetTextSlot(font->option, GetLabelText(font->Text()), font->slot, font->font, font->layout0, font->layout1);
      widest = std::max(widest, GetTextSlotWidth(font->slot));
      const Vec3 at = font->Position();
      font->SetPosition(at.x, at.y + 16.0f, at.z);
      ++lines;
    }
    return ++walked < kMaxSelectNodes;
  });
  if (frame != nullptr) {
    // The window hangs at the right, centred on y 450.
    const float width = static_cast<float>(widest + 64);
    const float height = static_cast<float>(lines * 32 + 16);
    // Two lines with a widest text of 200 give a frame 264 wide and 80 high, placed at x 904 and y
    // 410. The right edge stays at 1168 whatever the width.
    frame->SetRect(1168.0f - width, 450.0f - height / 2.0f, width, height);
  }

  // The labels are copied into the root's own buffers because they are needed only when the player
  // answers, long after the caller's strings may be gone. A null label becomes an empty one.
  const char* labels[2] = {firstLabel, secondLabel};
  for (int i = 0; i < 2; ++i) {
    std::snprintf(answerLabels_[i], kAnswerLabelSize, "%s", labels[i] != nullptr ? labels[i] : "");
    selectAnswers[i] = answerLabels_[i];
  }
  choiceWindowOpen = 1;
}

int CDoriZemra::OnSelectWindow(int message, int32_t, CSeqSkeleton* owner, CBaseUI*) {
  auto* self = dynamic_cast<CDoriZemra*>(owner);
  if (self == nullptr || (message != kUIMessageOpen && message != kUIMessageRunning)) return 0;
  self->choiceWindowOpen = 1;
  // The answer is -1 until the player has decided, so the handler comes through here on each
  // update and leaves the window open.
  const int answer = self->UpdateSelectCursor();
  if (answer < 0) return 0;
  self->choiceWindowOpen = 0;
  PlaySE(kSoundDecide);
  // The index 0 or 1 picks the label copied when the window was opened.
  self->StartLabel(self->answerLabels_[answer]);
  CloseUIWindow(kSelectDesign);
  return 0;
}

int CDoriZemra::UpdateSelectCursor() {
  CBaseUI* root = FindUIWindow(kSelectDesign);
  CBaseUI* cursor = CBaseUI::FindChild(root, kCursorNode);
  CBaseUI* yes = CBaseUI::FindChild(root, kYesNode);
  CBaseUI* no = CBaseUI::FindChild(root, kNoNode);
  CBaseUI* none = CBaseUI::FindChild(root, kNoAnswerNode);
  if (cursor == nullptr || yes == nullptr || no == nullptr || none == nullptr) return -1;

  // The cursor is placed by the choice of the previous update, as the keys are read further down;
  // a new choice moves it one update later.
  const CBaseUI* chosen = selectCursor == 0 ? yes : selectCursor == 1 ? no : none;
  const float lift = IsClassicLook() ? 0.0f : 6.0f;
  const Vec3 at = cursor->Position();
  // The cursor sits 4 below the chosen node in the classic look and, after the lift of 6, 2 above
  // it otherwise.
  cursor->SetPosition(at.x, chosen->Position().y + 4.0f - lift, at.z);
  if (auto* tex = dynamic_cast<CUITex*>(cursor); tex != nullptr && tex->Drawable() != nullptr) {
    tex->Drawable()->packet.SetColour(selectCursor == -1 ? kGreyCursor : kWhite);
  }

  // Up picks the first answer, down the second.
  for (const int answer : {0, 1}) {
    // The answer already chosen is passed over, so holding its key neither repeats the sound nor
    // changes anything. If both keys count in one update, the second answer wins, as it is tested
    // last.
    if (!CursorKeyRepeats(answer == 0 ? kCursorUpKey : kCursorDownKey) || selectCursor == answer) continue;
    selectCursor = answer;
    PlaySE(kSoundCursor);
  }
  // Deciding has no effect before an answer was picked, so the press that turned the last page
  // cannot answer the question by itself.
  if (selectCursor == -1 || !DecidePressed()) return -1;
  RearmFieldDecide();
  return selectCursor;
}

void CDoriZemra::WaitEventStop() {
  if (skipping != 0) {
    // While skipping, pages turn by count and not by key. After the 1 set below, the next call
    // returns at 0 and the one after it gets through at -1, so a page is passed on every second
    // call.
    if (--pageCountdown >= 0) return;
    SetQuestFlags(kEventStop, false);
    PlaySE(kSoundPage);
    SetUIWindowActive(kCursorDesign, 0);
    pageCountdown = 1;
    return;
  }
  SetUIWindowActive(kCursorDesign, 1);
  if (!DecidePressed()) return;
  // Clearing the stop flag ends the wait for this page, and the cursor is hidden again until the
  // next one.
  SetQuestFlags(kEventStop, false);
  PlaySE(kSoundPage);
  SetUIWindowActive(kCursorDesign, 0);
  RearmFieldDecide();
}
