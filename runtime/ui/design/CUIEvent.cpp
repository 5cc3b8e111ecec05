// Event nodes of the designs.
#include "runtime/ui/design/CUIEvent.h"

#include <cstring>

#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/StringUtil.h"

namespace {

// Turns one parsed event record into calls that steer other designs and nodes by name. Parse maps
// the event name to a kind once, and Update switches on that kind each time the node runs. Most
// kinds finish within one run, but a timed close or fade spans several, so its countdown is kept
// in the record's work number and active_ stays set until it ends. kIdle in that number is what
// tells a first run from a counting one.
struct EventName {
  char name[64];
  CUIEvent::EventKind kind;
};

constexpr EventName kEventNames[] = {
    {"Open", CUIEvent::kOpen}, {"Draw", CUIEvent::kDraw},       {"Out", CUIEvent::kOut},
    {"Close", CUIEvent::kClose}, {"Call", CUIEvent::kCall},     {"Up", CUIEvent::kUp},
    {"Down", CUIEvent::kDown},   {"Mes", CUIEvent::kMes},       {"Fade", CUIEvent::kFade},
    {"WarkNum", CUIEvent::kWarkNum}, {"Lock", CUIEvent::kLock}, {"Unlock", CUIEvent::kUnlock},
};

// Fade lengths come from data; a negative one would become an endless fade.
int FadeFrames(const char* text) {
  const int32_t frames = ParseInt32(text);
  return frames > 0 ? frames : 0;
}

}  // namespace

CUIEvent::EventKind CUIEvent::KindOf(const char* name) {
  if (name == nullptr) return kNone;
  for (const EventName& entry : kEventNames) {
    if (std::strcmp(entry.name, name) == 0) return entry.kind;
  }
  return kNone;
}

void CUIEvent::Parse(UI_DESIGN& record, CTextSplitter&, char*, char*, int, int) {
  kind_ = KindOf(Param(0));
  // Param(1) to Param(4) become Target(1) to Target(4). Pointers are kept rather than copies, so
  // the texts have to outlive the node.
  for (int i = 0; i < kTargets; ++i) targets_[i] = NullIfDash(Param(i + 1));
  active_ = 0;
  record.workNum = kIdle;
}

int32_t& CUIEvent::Countdown() { return Record()->workNum; }

void CUIEvent::Update() {
  switch (kind_) {
    case kOpen:
      for (const char* target : targets_) {
        // The opened design inherits this node's scaling mode.
        if (target != nullptr) OpenUIWindow(target, unscaled_ != 0);
      }
      break;
    case kDraw:
    case kOut:
      for (const char* target : targets_) {
        if (target != nullptr) SetUINodeActive(target, kind_ == kDraw ? 1 : 0);
      }
      break;
    case kClose:
      TimedClose();
      break;
    case kCall:
      // Targets form two independent pairs of design name and number; a pair with one half empty
      // is skipped without affecting the other.
      if (Target(1) != nullptr && Target(2) != nullptr) SetUIWindowWorkNum(Target(1), ParseInt32(Target(2)));
      if (Target(3) != nullptr && Target(4) != nullptr) SetUIWindowWorkNum(Target(3), ParseInt32(Target(4)));
      break;
    case kUp:
    case kDown:
      for (const char* target : targets_) {
        if (target != nullptr) SetUIWindowActive(target, kind_ == kUp ? 1 : 0);
      }
      break;
    case kMes:
      if (Target(1) != nullptr && Target(2) != nullptr) SetUIWindowMessage(Target(1), ParseInt32(Target(2)));
      break;
    case kFade:
      TimedFade();
      break;
    case kWarkNum:
      if (Target(1) != nullptr && Target(2) != nullptr && Target(3) != nullptr) {
        SetUIChildWorkNum(Target(1), Target(2), ParseInt32(Target(3)));
      }
      break;
    case kLock:
      SetLocks(1);
      break;
    case kUnlock:
      SetLocks(0);
      break;
    case kNone:
      break;
  }
}

void CUIEvent::TimedClose() {
  int32_t& countdown = Countdown();
  // The first run starts the fade and stores its length, and later runs count it down. With 30
  // frames the first run stores 30 and the thirtieth run after it reaches 0 and closes.
  if (countdown == kIdle) {
    // With no colour there is nothing to fade, so the designs are told to close at once.
    if (Target(1) == nullptr) {
      CloseAllUIWindows();
      return;
    }
    const int frames = FadeFrames(Target(2));
    CPostSeq::SetFade(ParseColourText(Target(1)), CPostSeq::kFadeOut, CPostSeq::Current(), frames);
    countdown = frames;
    active_ = 1;
    return;
  }
  // A countdown that starts at 0 still ends on the next run.
  if (--countdown <= 0) {
    active_ = 0;
    countdown = kIdle;
    CloseAllUIWindows();
  }
}

void CUIEvent::TimedFade() {
  if (Target(1) == nullptr || Target(2) == nullptr || Target(3) == nullptr) return;
  int32_t& countdown = Countdown();
  if (countdown == kIdle) {
    if (active_ != 0) {
      active_ = 0;
      return;
    }
    const int frames = FadeFrames(Target(3));
    const uint32_t colour = ParseColourText(Target(2));
    if (std::strcmp(Target(1), "IN") == 0) CPostSeq::SetFade(colour, CPostSeq::kFadeIn, CPostSeq::Current(), frames);
    if (std::strcmp(Target(1), "OUT") == 0) CPostSeq::SetFade(colour, CPostSeq::kFadeOut, CPostSeq::Current(), frames);
    // This run counts as the first frame: for a length of 30 it stores 29, and the thirtieth run
    // reaches 0.
    countdown = frames - 1;
    active_ = 1;
    return;
  }
  // The countdown stands still on runs where no fade is running.
  if (!CPostSeq::FadeRunning()) return;
  if (--countdown <= 0) {
    active_ = 0;
    countdown = kIdle;
    FireChild(DesignRoot(), Target(4));
  }
}

void CUIEvent::SetLocks(int flag) {
  // The own design is found through the record's rootIndex. A locked design is passed over by
  // CUIManager::CloseAllUnlocked.
  const UI_DESIGN* root = Manager() != nullptr ? Manager()->Record(Record()->rootIndex) : nullptr;
  if (root != nullptr) SetUIWindowLock(root->name, flag);
  for (const char* target : targets_) {
    if (target != nullptr) SetUIWindowLock(target, flag);
  }
}
