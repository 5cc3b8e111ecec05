// Credit: the staff roll as an option page (scene 93, or embedded in the options menu): the same lines over a dark veil.
#pragma once

#include <cstdint>

#include "frontend/CStaffroll.h"

class Credit : public CStaffroll {
 public:
  static constexpr int kSceneId = 93;
  static constexpr float kVeilMax = 178.5f;
  static constexpr float kVeilStep = 31.875f;
  static constexpr float kDepth = 32001.0f;

  enum State : int32_t {
    kVeilIn = 0,
    kRolling = 1,
    kVeilOut = 2,
    kFinished = 3,
  };

  // embedded: 1 when the options menu owns the page, 0 as a scene.
  explicit Credit(uint8_t embedded = 0);
  ~Credit() override;

  bool IsFinished() override { return state_ == kFinished; }
  bool IsSaving() { return false; }
  int Draw() override;

  int32_t PageState() const { return state_; }
  float Veil() const { return veil_; }

 protected:
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  void UpdateUI() override;
  void OnUpdate(bool opened, bool fading) override;
  void OnTimeline(int32_t linkValue, UITimelineNode* link, CBaseUI* node, int32_t timelineValue) override;
  void RequestNextScene() override;

 private:
  int32_t state_ = kVeilIn;
  float veil_ = 0.0f;
};
