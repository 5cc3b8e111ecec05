// CDoriEnding: the closing caption page, the closing line under text slot 1's caption, and the way on to the total result or the title.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CDoriEnding : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 39;
  static constexpr int kTotalResultSceneId = 40;
  static constexpr int kTitleSceneId = 10;
  static constexpr int kTitleRequest = 8;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;
  int Exit() override;
};
