// SceneRecorder: a scene factory that makes scenes as the game's does and records each request it was asked for, in order.
#pragma once

#include <vector>

class CSeqManagerMeta;

namespace hgtest {

struct SceneCreation {
  int layer = 0;
  int sceneId = 0;
  bool made = false;  // a scene object came out
  friend bool operator==(const SceneCreation&, const SceneCreation&) = default;
};

class SceneRecorder {
 public:
  // Puts the recording factory into all six layers; the destructor puts the game's back.
  explicit SceneRecorder(CSeqManagerMeta& layers);
  ~SceneRecorder();
  SceneRecorder(const SceneRecorder&) = delete;
  SceneRecorder& operator=(const SceneRecorder&) = delete;

  const std::vector<SceneCreation>& Creations() const;
  void Clear();

 private:
  CSeqManagerMeta& layers_;
};

}  // namespace hgtest
