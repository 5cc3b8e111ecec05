// ProtoTopMenu: the prototype mode menu of six items: the hero mode, four that only sound, and the two install stubs.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class ProtoTopMenu : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 86;
  static constexpr int kItems = 6;
  static constexpr int kClearedSlots = 15;
  static constexpr int kFirstItemY = 280;
  static constexpr int kItemStep = 32;
  enum Item : int { kHeroMode = 0, kAdhoc = 1, kLeaderboards = 2, kAchievements = 3, kInstall = 4, kUnInstall = 5 };
  enum State : int32_t { kStarting = 0, kRunning = 2 };

  ProtoTopMenu();
  ~ProtoTopMenu() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // The scene an item's decide starts in layer 1, or 0 for none.
  static int SceneOfItem(int item);
  // The item's text in the settings' language (Shift-JIS); empty outside 0-5.
  static const char* ItemText(int item);

  int32_t Cursor() const { return cursor_; }
  int32_t CurrentState() const { return state_; }

 private:
  int32_t cursor_ = 0;
  int32_t state_ = kStarting;
};
