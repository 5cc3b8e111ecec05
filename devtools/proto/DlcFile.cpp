// The install stubs' one frame.
#include "devtools/proto/DlcFile.h"

#include "runtime/scene/SceneRequests.h"

int DlcFile::Update() {
  if (done_) return 0;
  done_ = true;
  for (int layer : {2, 3, 4}) scenes::EmptyLayer(layer);
  scenes::RequestScene(1, kMenuSceneId);
  return 0;
}
