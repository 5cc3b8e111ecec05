// CSelectMenu: the yes/no confirmation that the system menu opens before it returns to the title.
#pragma once

#include <cstdint>

#include "runtime/ui/system/CGeneralWindow.h"

class CSelectMenu : public CGeneralWindow {
 public:
  static constexpr float kDepth = 5000.0f;
  static constexpr float kWidth = 328.0f;
  static constexpr float kHeight = 176.0f;
  static constexpr int kNoChoice = -1;
  enum Choice : int { kYes = 0, kNo = 1 };
  // Its text slots: the question, the two answers and the cursor mark.
  static constexpr int kQuestionSlot = 35;
  static constexpr int kYesSlot = 36;
  static constexpr int kNoSlot = 37;
  static constexpr int kMarkSlot = 38;
  static constexpr int kFadeFrames = 15;

  // Opens with nothing chosen.
  CSelectMenu();
  virtual ~CSelectMenu();
  CSelectMenu(const CSelectMenu&) = delete;
  CSelectMenu& operator=(const CSelectMenu&) = delete;

  // Up and down choose, decide answers: yes fades to black and then asks for
  // the title (the menu stays until its scene goes), no closes. False once closed.
  bool Update();
  void Draw();

  bool IsLeaving() const { return leaving != 0; }

  uint8_t leaving = 0;

 private:
  void SetupTexts();

  bool titleRequested_ = false;
};
