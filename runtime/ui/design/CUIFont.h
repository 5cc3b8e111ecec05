// CUIFont: a design node that shows one line of text through a text slot.
#pragma once

#include "runtime/ui/design/CBaseUI.h"

class CUIFont : public CBaseUI {
 public:
  static constexpr int kTextSize = 128;
  static constexpr int kDefaultSlot = 48;
  static constexpr int kLastSlot = 48;
  // Line widths a centred line is centred on.
  static constexpr float kUnscaledLine = 480.0f;
  static constexpr float kScaledLine = 1280.0f;

  explicit CUIFont(bool unscaled) : CBaseUI(unscaled) {}

  // Position, scale in percent, colour, text, and a number kept for the node's users.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  // Fills the text slot with the string-list text of that name (or the text
  // itself) and draws it after the running offset.
  void Update() override;
  Vec3 GetDrawPosition() const override { return position_; }
  void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }

  // The x where a centred line of that width starts.
  float CentredX(int textWidth) const;
  // Copies a text, at most 127 characters (null: empty).
  void SetText(const char* text);
  const char* Text() const { return text_; }

  // Set by the node's users.
  float scale = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
  float layout0 = 0.0f;
  int layout1 = 0;
  int slot = kDefaultSlot;
  int32_t number = 1;
  uint32_t option = 0;
  uint8_t centre = 0;
  int font = 0;

 private:
  char text_[kTextSize] = {};
};
