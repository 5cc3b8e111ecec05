// DlcFile: the install stubs: on their first frame they empty the sub-layers and return to the prototype menu.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class DlcFile : public CSeqSkeleton {
 public:
  static constexpr int kMenuSceneId = 86;

  int Update() override;

 private:
  bool done_ = false;
};

class Install : public DlcFile {
 public:
  static constexpr int kSceneId = 88;
};

class UnInstall : public DlcFile {
 public:
  static constexpr int kSceneId = 89;
};
