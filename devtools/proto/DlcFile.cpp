// The install stubs' one frame.
#include "devtools/proto/DlcFile.h"

#include "runtime/scene/SceneRequests.h"

int DlcFile::Update() {
  if (done_) return 0;
  done_ = true;
  scenes::RequestMainScene(kMenuSceneId);
  return 0;
}
