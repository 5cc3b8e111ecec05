// CUIEvent: a design node that, when fired, opens, closes, fades or steers designs and nodes by name.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CBaseUI.h"

class CUIEvent : public CBaseUI {
 public:
  enum EventKind : int32_t {
    kNone = -1,
    kOpen = 0,
    kDraw = 1,
    kOut = 2,
    kClose = 3,
    kCall = 4,
    kUp = 5,
    kDown = 6,
    kMes = 7,
    kFade = 8,
    kWarkNum = 9,
    kLock = 10,
    kUnlock = 11,
  };
  static constexpr int kTargets = 4;
  // The record's work number while no timed close or fade counts down.
  static constexpr int32_t kIdle = -1;

  explicit CUIEvent(bool unscaled) : CBaseUI(unscaled) {}

  // The event kind by its exact name and up to four targets; the node starts
  // inactive and the record's work number becomes the idle countdown.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  // Carries the event out (once when fired; every frame while counting down).
  void Update() override;

  // The kind named, or kNone for a name no event has.
  static EventKind KindOf(const char* name);
  EventKind Kind() const { return kind_; }
  // Target 1-4, or null when the parameter was empty or "-".
  const char* Target(int n) const { return n >= 1 && n <= kTargets ? targets_[n - 1] : nullptr; }

 private:
  void TimedClose();
  void TimedFade();
  // Lock or unlock the own design and every target.
  void SetLocks(int flag);
  int32_t& Countdown();

  EventKind kind_ = kNone;
  const char* targets_[kTargets] = {};
};
