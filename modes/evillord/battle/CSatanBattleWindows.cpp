// The evil-lord battle's event windows and pictures: the shared designs, message windows, the eleven event images with their fades and moves, the panel and the choice window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compat/Log.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/YesNoCursor.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"

namespace {

constexpr const char* kWindowDesign = "UIWindow_Offset";
constexpr const char* kImageDesign = "UIImage_Offset";
constexpr const char* kCursorDesign = "SatanCursorAnime";
constexpr const char* kSelectDesign = "UIISelectWindow";
constexpr const char* kLineNodes[3] = {"font1", "font2", "font3"};
// Numbered names are two digits.
constexpr int kMaxNumbered = 99;
constexpr int kPanelImage = 11;
// Message lines: their text slots and how they are revealed.
constexpr int kFirstLineSlot = 6;
constexpr float kRevealSpeed = 2.0f;
constexpr float kRevealLeadPerByte = 0.25f;
constexpr int kMessageSound = 8;
constexpr int kDecideSound = 0;
constexpr int kMaxSelectNodes = 256;
constexpr float kSelectLineDrop = 8.0f;
constexpr int32_t kSelectWindowStyle = 3;

CBaseUI* Numbered(const char* design, const char* prefix, int number) {
  CBaseUI* root = FindUIWindow(design);
  if (root == nullptr) return nullptr;
  char name[CBaseUI::kNameSize];
  std::snprintf(name, sizeof name, "%s%02d", prefix, number);
  return CBaseUI::FindChild(root, name);
}

CBaseUI* EventWindow(int number) { return Numbered(kWindowDesign, "UIWindow", number); }

// Event images are numbered 1 to 11; other numbers name none.
CUITex* EventImage(int number) {
  if (number < 1 || number > SatanEventState::kImages) return nullptr;
  return dynamic_cast<CUITex*>(Numbered(kImageDesign, "UIImage", number));
}

CUIFont* LineNode(CBaseUI* window, int line) {
  return dynamic_cast<CUIFont*>(CBaseUI::FindChild(window, kLineNodes[line]));
}

// The four channels of an ARGB colour, alpha first.
int32_t Channel(uint32_t colour, int channel) { return static_cast<int32_t>((colour >> (24 - 8 * channel)) & 0xFFu); }

// Each channel moved by its step, wrapping within 0..255.
uint32_t Stepped(uint32_t colour, const int32_t steps[4]) {
  uint32_t result = 0;
  for (int channel = 0; channel < 4; ++channel) {
    const uint32_t value = static_cast<uint32_t>(Channel(colour, channel) + steps[channel]) & 0xFFu;
    result |= value << (24 - 8 * channel);
  }
  return result;
}

uint32_t ParseColour(const char* text) {
  CTextSplitter splitter;
  splitter.SetText(text);
  return splitter.ParseByte4("_");
}

void HideNumbered(const char* design, const char* prefix) {
  for (int n = 1; n <= kMaxNumbered; ++n) {
    CBaseUI* node = Numbered(design, prefix, n);
    if (node == nullptr) return;
    node->SetActive(0);
  }
}

}  // namespace

void CSatanBattle::InitEventWindows() {
  for (const char* design : {kWindowDesign, kImageDesign, kCursorDesign}) OpenUIWindow(design, true);
  SetUIWindowActive(kCursorDesign, 0);
  events.windowOpen = 0;
  for (SatanEventState::ImageAnim& image : events.images) image = {};
  HideNumbered(kWindowDesign, "UIWindow");
  HideNumbered(kImageDesign, "UIImage");
  SetupPauseMenu();
}

void CSatanBattle::ShowMessage(const EventCommand& command) {
  CBaseUI* window = EventWindow(ParseInt32(command.Text(0)));
  const char* lines[3];
  for (int i = 0; i < 3; ++i) lines[i] = GetLabelText(command.Text(i + 1));
  // Lines 2 and 3 start revealing after a pause as long as the text above them.
  const float first = static_cast<float>(std::strlen(lines[0]));
  const float second = static_cast<float>(std::strlen(lines[1]));
  const float speeds[3] = {0.0f, kRevealSpeed, kRevealSpeed};
  const float starts[3] = {0.0f, -kRevealLeadPerByte * first, -kRevealLeadPerByte * (first + second)};
  for (int i = 0; i < 3; ++i) {
    CUIFont* font = LineNode(window, i);
    if (font == nullptr) continue;
    font->SetText(lines[i]);
    font->slot = kFirstLineSlot + i;
    font->layout0 = events.skipOn != 0 ? 0.0f : speeds[i];
    font->layout1 = events.skipOn != 0 ? 0 : static_cast<int>(starts[i]);
    // An emptied slot takes the text afresh, so its reveal starts over.
    SetTextSlotF("", 0, font->slot, 0.0f, 0);
  }
  PlaySE(kMessageSound);
}

void CSatanBattle::CmdWindow(const EventCommand& command) {
  CBaseUI* window = EventWindow(ParseInt32(command.Text(0)));
  if (window == nullptr) return;
  if (command.parameter == EventCommand::kOn) OpenEventWindow(window, command);
  if (command.parameter == EventCommand::kOff) window->SetActive(0);
}

void CSatanBattle::OpenEventWindow(CBaseUI* window, const EventCommand& command) {
  window->SetActive(1);
  if (auto* frame = dynamic_cast<CUIWindow*>(window); frame != nullptr) {
    CTextSplitter splitter;
    splitter.SetText(command.Text(1));
    const RectF place = splitter.ParseRect("_");  // x, y, width, height
    frame->SetRect(place.left, place.top, place.right, place.bottom);
  }
  if (window->Record() != nullptr) window->Record()->workNum = ParseInt32(command.Text(2));
  for (int i = 0; i < 3; ++i) {
    if (CUIFont* font = LineNode(window, i); font != nullptr) font->SetText("");
  }
}

void CSatanBattle::CmdImage(const EventCommand& command) {
  CUITex* image = EventImage(command.parameter);
  if (image == nullptr) return;
  image->SetActive(1);
  // Without a texture of that name the image is a plain rectangle.
  image->SetTexture(GetTextureIdByFile(command.Text(0)));
  CTextSplitter splitter;
  splitter.SetText(command.Text(1));
  const Vec3 at = splitter.ParseVec3("_");
  image->SetPosition(at.x, at.y, at.z);
  for (int i = 2; i <= 3; ++i) {
    splitter.SetText(command.Text(i));
    const RectF r = splitter.ParseRect("_");
    const TexRect rect{r.left, r.top, r.right, r.bottom};
    if (i == 2) image->SetDest(rect);
    if (i == 3) image->SetSrc(rect);
  }
  if (image->Record() != nullptr) image->Record()->workNum = 0;
}

void CSatanBattle::CmdImageHide(const EventCommand& command) {
  if (CUITex* image = EventImage(command.parameter); image != nullptr) image->SetActive(0);
}

void CSatanBattle::CmdImageColor(const EventCommand& command) {
  CUITex* image = EventImage(command.parameter);
  if (image == nullptr || image->Drawable() == nullptr || image->Record() == nullptr) return;
  DrawPacket& packet = image->Drawable()->packet;
  const uint32_t target = ParseColour(command.Text(0));
  const int32_t frames = ParseInt32(command.Text(1));
  // No frames (or a count below none) sets the colour at once.
  if (frames <= 0) {
    packet.SetColour(target);
    image->Record()->workNum = 0;
    return;
  }
  image->Record()->workNum = frames;
  int32_t* steps = events.images[command.parameter - 1].colourStep;
  for (int channel = 0; channel < 4; ++channel) {
    steps[channel] = (Channel(target, channel) - Channel(packet.colour[0], channel)) / frames;
  }
}

void CSatanBattle::CmdImageMove(const EventCommand& command) {
  CUITex* image = EventImage(command.parameter);
  if (image == nullptr) return;
  SatanEventState::ImageAnim& anim = events.images[command.parameter - 1];
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  anim.target = splitter.ParseVec3("_");
  const Vec3 at = image->GetDrawPosition();
  const int32_t frames = ParseInt32(command.Text(1));
  // Skipping, or no frames to move in: the image is there at once.
  if (events.skipOn != 0 || frames <= 0) {
    image->SetPosition(anim.target.x, anim.target.y, at.z);
    anim.framesLeft = 0;
    return;
  }
  const float n = static_cast<float>(frames);
  anim.framesLeft = frames;
  anim.step = {(anim.target.x - at.x) / n, (anim.target.y - at.y) / n, (anim.target.z - at.z) / n};
}

void CSatanBattle::UpdateImageAnims() {
  for (int n = 1; n <= SatanEventState::kImages; ++n) {
    CUITex* image = EventImage(n);
    if (image == nullptr) continue;
    SatanEventState::ImageAnim& anim = events.images[n - 1];
    UI_DESIGN* record = image->Record();
    if (record != nullptr && record->workNum > 0) {
      if (CDrawTex* drawable = image->Drawable(); drawable != nullptr) {
        drawable->packet.SetColour(Stepped(drawable->packet.colour[0], anim.colourStep));
      }
      --record->workNum;
    }
    if (anim.framesLeft > 0) {
      const float steps = events.skipOn != 0 ? static_cast<float>(anim.framesLeft) : 1.0f;
      const Vec3 at = image->GetDrawPosition();
      image->SetPosition(at.x + anim.step.x * steps, at.y + anim.step.y * steps, at.z);
      anim.framesLeft = events.skipOn != 0 ? 0 : anim.framesLeft - 1;
    }
  }
}

void CSatanBattle::CmdPanel(const EventCommand& command) {
  CUITex* panel = EventImage(kPanelImage);
  if (panel == nullptr) return;
  if (command.parameter == EventCommand::kOff) {
    panel->Reparse();
    panel->SetActive(0);
    return;
  }
  if (command.parameter != EventCommand::kOn) return;
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const RectF place = splitter.ParseRect("_");  // x, y, width, height
  panel->SetPosition(place.left, place.top, std::strtof(command.Text(1), nullptr));
  panel->SetDest({0.0f, 0.0f, place.right, place.bottom});
  if (CDrawTex* drawable = panel->Drawable(); drawable != nullptr)
    drawable->packet.SetColour(ParseColour(command.Text(2)));
  panel->SetActive(1);
}

void CSatanBattle::CmdSelect(const EventCommand& command) {
  CBaseUI* root = OpenUIWindow(kSelectDesign, true);
  if (root == nullptr || root->Manager() == nullptr || root->Record() == nullptr) {
    compat::LogLine("[EVENT] the choice window \"%s\" is not among the designs; no choice is asked", kSelectDesign);
    return;
  }
  for (const char* node : {"Yes", "No", "NULL", "Cursor"}) {
    if (CBaseUI::FindChild(root, node) != nullptr) continue;
    // Without all four the answer could never be given and the battle would wait for good.
    compat::LogLine("[EVENT] the choice window lacks its node \"%s\"; no choice is asked", node);
    CloseUIWindow(kSelectDesign);
    return;
  }
  events.choice = -1;
  SetUIWindowHandler(kSelectDesign, &CSatanBattle::OnSelectWindow, 0, this);
  CUIManager* manager = root->Manager();
  int walked = 0;
  manager->WalkChain(root->Record(), [&](UI_DESIGN* record) {
    if (auto* font = dynamic_cast<CUIFont*>(manager->NodeOf(record)); font != nullptr) {
      const Vec3 at = font->GetDrawPosition();
      font->SetPosition(at.x, at.y + kSelectLineDrop, at.z);
    }
    return ++walked < kMaxSelectNodes;
  });
  for (int i = 0; i < 2; ++i) CopyUtf8(events.choiceLabels[i], sizeof events.choiceLabels[i], command.Text(i));
  events.windowOpen = 1;
  events.skipOn = 0;
}

int CSatanBattle::OnSelectWindow(int message, int32_t, CSeqSkeleton* owner, CBaseUI* root) {
  auto* battle = dynamic_cast<CSatanBattle*>(owner);
  if (battle == nullptr) return 0;
  if (message == kUIMessageOpen) {
    if (CBaseUI* frame = CBaseUI::FindChild(root, "Window"); frame != nullptr && frame->Record() != nullptr) {
      frame->Record()->workNum = kSelectWindowStyle;
    }
    return 0;
  }
  if (message != kUIMessageRunning) return 0;
  battle->events.windowOpen = 1;
  const int answer = YesNoCursor::Step(root, &battle->events.choice);
  if (answer != 0 && answer != 1) return 0;
  battle->events.windowOpen = 0;
  PlaySE(kDecideSound);
  battle->StartLabel(battle->events.choiceLabels[answer]);
  CloseUIWindow(kSelectDesign);
  return 0;
}
