// CPrincessEntry (scene 67): the princess mode's first name entry, then the opening.
#pragma once

#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CPrincessNaming;

class CPrincessEntry : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 67;
  static constexpr int kOpeningSceneId = 68;

  CPrincessEntry();
  ~CPrincessEntry() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  // The naming's frame; once it is done the mode counts as played and the opening follows.
  int Update() override;
  int Draw() override;

  CPrincessNaming* Naming() const { return naming_.get(); }

 private:
  std::unique_ptr<CPrincessNaming> naming_;
};
