// The recording scene factory.
#include "tests/support/SceneRecorder.h"

#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"

namespace hgtest {
namespace {

// The factory is a plain function, so what it records lives here.
std::vector<SceneCreation> g_creations;

CSeqSkeleton* RecordingFactory(int sceneId, int layer) {
  CSeqSkeleton* scene = CreateSeqObject(sceneId, layer);
  g_creations.push_back(SceneCreation{layer, sceneId, scene != nullptr});
  return scene;
}

}  // namespace

SceneRecorder::SceneRecorder(CSeqManagerMeta& layers) : layers_(layers) {
  g_creations.clear();
  layers_.SetFactory(&RecordingFactory);
}

SceneRecorder::~SceneRecorder() {
  layers_.SetFactory(&CreateSeqObject);
  g_creations.clear();
}

const std::vector<SceneCreation>& SceneRecorder::Creations() const { return g_creations; }

void SceneRecorder::Clear() { g_creations.clear(); }

}  // namespace hgtest
