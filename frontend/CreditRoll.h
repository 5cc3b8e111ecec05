// CreditRoll: the staff roll in the credits framing: it waits behind a dark veil, rolls, waits for decide once the roll has ended and fades the veil out.
#pragma once

#include <cstdint>

#include "frontend/CStaffroll.h"

class CreditRoll : public CStaffroll {
 public:
  static constexpr float kVeilMax = 178.5f;
  static constexpr float kVeilStep = 31.875f;
  static constexpr float kVeilDepth = 32000.0f;
  static constexpr float kTextDepth = 32001.0f;

  enum State : int32_t {
    kVeilIn = 0,
    kRollOn = 1,
    kVeilOut = 2,
    kFinished = 3,
  };

  // embedded: 1 when the options menu owns the page.
  explicit CreditRoll(uint8_t embedded);

  // The veil: a black screen-sized rectangle as dark as it has faded in.
  void DrawVeil() const;
  bool IsFinished() override { return state_ == kFinished; }
  int32_t PageState() const { return state_; }
  float Veil() const { return veil_; }

 protected:
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  void UpdateUI() override;
  void OnUpdate(bool opened, bool fading) override;
  void RequestNextScene() override;
  float TextDepth() const override { return kTextDepth; }
  // Once the roll has ended: decide may leave.
  void OnCue(UITimelineNode* link) override;

 private:
  int32_t state_ = kVeilIn;
  float veil_ = 0.0f;
};
