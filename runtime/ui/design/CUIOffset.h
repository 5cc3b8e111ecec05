// CUIOffset: a design node that moves and gates the nodes after it in its design.
#pragma once

#include "runtime/ui/design/CBaseUI.h"

class CUIOffset : public CBaseUI {
 public:
  explicit CUIOffset(bool unscaled) : CBaseUI(unscaled) {}

  // Position, gate value, relative flag (0 or -1 absolute; a root always is).
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  // Runs every frame, whatever the gates: absolute, it sets the running offset
  // and gate 1; relative, it adds to the running offset and sets gate 2.
  void Update() override;
  void SetActive(int flag) override { gate_ = static_cast<uint8_t>(flag & 0xFF); }
  Vec3 GetDrawPosition() const override { return position_; }
  void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }

  uint8_t Gate() const { return gate_; }
  bool Relative() const { return relative_; }
  const Vec3& AuthoredPosition() const { return authored_; }

 private:
  uint8_t gate_ = 1;
  bool relative_ = false;
  Vec3 authored_;
};
