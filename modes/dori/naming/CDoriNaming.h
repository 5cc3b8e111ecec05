// CDoriNaming: the first visit of the hero quest: the player names the hero on the shared keyboard, the game saves and the first stage starts.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;
class CDrawTex;
class CNameEntry;

class CDoriNaming : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 29;
  static constexpr int kAutoSaveSceneId = 98;
  static constexpr int kFieldSceneId = 32;
  static constexpr uint32_t kPictureOwner = 0xC0000000u;
  enum Step : int32_t { kEntering = 0, kSaving = 1, kLeaving = 2 };

  CDoriNaming();
  ~CDoriNaming() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  int32_t GetStep() const { return step_; }
  const CNameEntry& Keyboard() const { return *keyboard_; }

 private:
  void NameEntered();

  int32_t step_ = kEntering;
  CDoriZemra* root_ = nullptr;
  CDrawTex* heroPicture_ = nullptr;
  std::unique_ptr<CNameEntry> keyboard_;
  int32_t savedLimit_ = 0;
};
