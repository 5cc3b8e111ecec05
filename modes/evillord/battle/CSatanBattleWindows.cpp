// The evil-lord battle's event windows and pictures: the shared designs, message windows, the eleven event images with their fades and moves, the panel and the choice window.
#include <cstdlib>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/EventCommonCommands.h"
#include "modes/evillord/events/EventWindows.h"
#include "modes/evillord/events/YesNoCursor.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"

namespace {

// Handles the battle's script commands for windows and pictures. Most calls go straight to an
// EventWindows helper working on the battle's event state, while the panel and the two-way choice
// are handled here. A choice begins in CmdSelect, which stores both labels, raises windowOpen and
// registers OnSelectWindow. That handler steps the cursor on running messages until it gets an
// answer, then lowers windowOpen and starts the matching label.
constexpr const char* kCursorDesign = "SatanCursorAnime";
constexpr const char* kSelectDesign = "UIISelectWindow";
constexpr int kPanelImage = 11;
constexpr int kDecideSound = 0;
constexpr int kMaxSelectNodes = 256;
constexpr float kSelectLineDrop = 8.0f;
constexpr int32_t kSelectWindowStyle = 3;

// A new helper is made on each call, so no member of it carries over from one command to the next.
EventWindows WindowsOf(SatanEventState& events) { return EventWindows(kCursorDesign, events.images, false); }

}  // namespace

void CSatanBattle::InitEventWindows() {
  WindowsOf(events).Open();
  events.windowOpen = 0;
  SetupPauseMenu();
}

void CSatanBattle::ShowMessage(const EventCommand& command) { WindowsOf(events).ShowMessage(command, events.skipOn != 0); }

void CSatanBattle::CmdWindow(const EventCommand& command) {
  WindowsOf(events).CmdWindow(command, ParseInt32(command.Text(2)));
}

void CSatanBattle::CmdImage(const EventCommand& command) { WindowsOf(events).CmdImage(command); }

void CSatanBattle::CmdImageHide(const EventCommand& command) { WindowsOf(events).CmdImageHide(command, false); }

void CSatanBattle::CmdImageColor(const EventCommand& command) { WindowsOf(events).CmdImageColor(command); }

void CSatanBattle::CmdImageMove(const EventCommand& command) {
  WindowsOf(events).CmdImageMove(command, events.skipOn != 0);
}

void CSatanBattle::UpdateImageAnims() { WindowsOf(events).UpdateImageAnims(events.skipOn != 0); }

void CSatanBattle::CmdPanel(const EventCommand& command) {
  CUITex* panel = EventWindows::Image(kPanelImage);
  if (panel == nullptr) return;
  if (command.parameter == EventCommand::kOff) {
    panel->Reparse();
    panel->SetActive(0);
    return;
  }
  // Parameters other than on and off leave the panel as it stands.
  if (command.parameter != EventCommand::kOn) return;
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const RectF place = splitter.ParseRect("_");  // x, y, width, height
  panel->SetPosition(place.left, place.top, std::strtof(command.Text(1), nullptr));
  // The third and fourth numbers are a size, not a corner: "10_20_300_40" places the panel at (10,
  // 20) and makes it 300 wide and 40 high.
  panel->SetDest({0.0f, 0.0f, place.right, place.bottom});
  if (CDrawTex* drawable = panel->Drawable(); drawable != nullptr)
    drawable->packet.SetColour(EventWindows::ParseColour(command.Text(2)));
  panel->SetActive(1);
}

void CSatanBattle::CmdSelect(const EventCommand& command) {
  CBaseUI* root = EventSelect_Open(kSelectDesign);
  // Leaves before any state is touched, so a failed opening does not raise windowOpen with nothing
  // to lower it.
  if (root == nullptr) return;
  // -1 is neither answer, so a choice made earlier cannot carry over into this one.
  events.choice = -1;
  SetUIWindowHandler(kSelectDesign, &CSatanBattle::OnSelectWindow, 0, this);
  CUIManager* manager = root->Manager();
  int walked = 0;
  manager->WalkChain(root->Record(), [&](UI_DESIGN* record) {
    if (auto* font = dynamic_cast<CUIFont*>(manager->NodeOf(record)); font != nullptr) {
      const Vec3 at = font->GetDrawPosition();
      font->SetPosition(at.x, at.y + kSelectLineDrop, at.z);
    }
    // Turns false at the 256th record, after that record has been handled, which bounds the walk.
    return ++walked < kMaxSelectNodes;
  });
  // The command's texts point into the script row and the answer comes in a later message, so the
  // battle keeps its own copies.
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
  // Other results mean no answer yet; the test also keeps the index into the two labels within
  // range.
  if (answer != 0 && answer != 1) return 0;
  battle->events.windowOpen = 0;
  PlaySE(kDecideSound);
  battle->StartLabel(battle->events.choiceLabels[answer]);
  CloseUIWindow(kSelectDesign);
  return 0;
}
