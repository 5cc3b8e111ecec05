// CPrincessNaming: the princess's name entry: the shared keyboard with her picture beside it, the name stored in the princess's slot, then the autosave and the fade-out.
#pragma once

#include <cstdint>
#include <memory>

class CDrawTex;
class CNameEntry;

// Registered as the root's name entry while it exists.
class CPrincessNaming {
 public:
  static constexpr int kNameSlot = 2;  // the princess's slot among the players' names
  static constexpr int kAutoSaveSceneId = 98;
  static constexpr int kAutoSaveLayer = 3;
  static constexpr int kMessageLayer = 4;
  // Her portrait's sheet: the mode's figures.
  static constexpr int32_t kPictureTexture = 18;
  enum Step : int { kEntering = 0, kSaving = 1, kDone = 2 };

  // The keyboard set up with the stored name, and the fade in started.
  CPrincessNaming();
  virtual ~CPrincessNaming();
  CPrincessNaming(const CPrincessNaming&) = delete;
  CPrincessNaming& operator=(const CPrincessNaming&) = delete;

  // One frame; true once the name is stored, the autosave dialog has closed
  // and the fade-out after it has run. Nothing happens while a fade runs.
  bool Update();

  CNameEntry& Keyboard() { return *keyboard_; }
  const CDrawTex* Picture() const { return picture_; }
  int GetStep() const { return step_; }

 private:
  void NameConfirmed();

  CDrawTex* picture_ = nullptr;
  std::unique_ptr<CNameEntry> keyboard_;
  int step_ = kEntering;
};
