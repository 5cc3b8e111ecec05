// CDoriAdhocError: the scene of a session that cannot go on: it leaves the lobby, shows the message and returns to the title.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CDoriAdhocError : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 45;
  static constexpr int kMessage = 77;
  static constexpr int kFadeFrames = 15;

  CDoriAdhocError();
  ~CDoriAdhocError() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;

  bool Finished() const { return finished_; }

 private:
  bool finished_ = false;
};
