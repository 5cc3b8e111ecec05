// SelectYesNoMenu: the centred yes/no question a menu asks before an action that leaves the current play.
#pragma once

#include <cstdint>

#include "modes/dori/menu/SlideInfoBase.h"

class SelectYesNoMenu : public SlideInfoBase {
 public:
  enum Answer : int32_t { kYes = 0, kNo = 1, kNoAnswer = 2 };
  static constexpr float kDepth = 5000.0f;
  // Text slots: the question, the two answers and the cursor glyph.
  static constexpr int kQuestionSlot = 0;
  static constexpr int kYesSlot = 1;
  static constexpr int kNoSlot = 2;
  static constexpr int kCursorSlot = 3;
  static constexpr int kYesText = 270;
  static constexpr int kNoText = 271;
  static constexpr int kFadeFrames = 15;
  // The closing window shrinks by these from its full size, not to nothing.
  static constexpr int32_t kClosingShrinkWidth = 480;
  static constexpr int32_t kClosingShrinkHeight = 160;

  SelectYesNoMenu() = default;
  ~SelectYesNoMenu() override;

  // Done by the owner right after making it: opening, on the opening answer.
  void Open();
  // True while the question runs (its owner then takes no input), false once
  // it has closed; the owner then deletes it.
  bool Update();
  // From the owner's draw, after the owner's rows.
  void Draw();

  // What yes does once its fade has ended; runs once.
  virtual void Execute() = 0;
  // The question and the answers into their text slots.
  virtual void SetTexts();
  // Yes was chosen: the fade to black starts.
  virtual void Confirm();

  // The drawn window for the running animation (the question's own closing rule).
  int32_t DrawnQuestionWidth() const;
  int32_t DrawnQuestionHeight() const;

  int32_t answer = kNoAnswer;
  bool confirmed = false;

 protected:
  // The question's text number.
  virtual int QuestionText() const = 0;
  // The answer highlighted when the question opens; none by default.
  virtual int32_t OpeningAnswer() const { return kNoAnswer; }

 private:
  void ReadAnswerKeys();
  // Full size from the texts in their slots.
  void MeasureTexts();

  bool executed_ = false;
};
