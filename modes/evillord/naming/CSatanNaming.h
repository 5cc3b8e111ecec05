// CSatanNaming: a new evil-lord game: the player names the evil lord on the shared keyboard, the game saves and the first stage's battle starts.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CDrawTex;
class CNameEntry;
class CSatanZemra;
struct SaveData;

class CSatanNaming : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 47;
  static constexpr int kFadeFrames = 15;
  // The evil lord's face beside the keyboard: a cell of the mode's sheet.
  static constexpr int32_t kPictureTexture = 16;
  enum State : int32_t { kEntering = 0, kSaving = 1, kLeaving = 2 };

  CSatanNaming();
  ~CSatanNaming() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  int32_t GetState() const { return state_; }
  CNameEntry& Keyboard() { return *keyboard_; }
  const CDrawTex* Picture() const { return picture_; }

 protected:
  // Another mode's naming: its own picture, and whether it switches the layout.
  CSatanNaming(uint32_t pictureOwner, int32_t pictureTexture, bool smallLayout);

  // The mode's stored name, kNameSize bytes.
  virtual char* NameField(SaveData& save);
  // What the first naming of a new game sets before the name is stored.
  virtual void FirstStart(SaveData& save);
  // The root's part of a new game, after the name is stored.
  virtual void ResetRoot();
  // The way on once the save dialog has left and the fade has run.
  virtual void Leave();

 private:
  void NameEntered();

  uint32_t pictureOwner_;
  int32_t pictureTexture_ = kPictureTexture;
  CSatanZemra* root_ = nullptr;
  CDrawTex* picture_ = nullptr;
  std::unique_ptr<CNameEntry> keyboard_;
  int32_t state_ = kEntering;
};
