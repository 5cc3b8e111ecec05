// CSeqManager: one scene layer, with its pending request, its enable bits and the factory that makes its scenes.
#pragma once

#include <cstdint>

class CSeqSkeleton;

// Makes the scene of an id for a layer, or null (no scene for that id).
using SeqFactory = CSeqSkeleton* (*)(int sceneId, int layer);

// Which pass of a layer runs: one bit per update and draw pass.
enum SeqEnableBit : uint32_t {
  kSeqPreUpdate = 0x01,
  kSeqUpdate = 0x02,
  kSeqPostUpdate = 0x04,
  kSeqPreDraw = 0x08,
  kSeqDraw = 0x10,
  kSeqPostDraw = 0x20,
};

class CSeqManager {
 public:
  static constexpr int kRequestTextSize = 256;

  explicit CSeqManager(int layer = 0) : layer(layer) {}
  CSeqManager(const CSeqManager&) = delete;
  CSeqManager& operator=(const CSeqManager&) = delete;
  // Deletes the layer's scene without ending it.
  virtual ~CSeqManager();

  // Writes a request, carried out at the start of the next scene update. A
  // text that is null or 256 characters or longer arrives as an empty text.
  void SetNextSeq(int integer, int sceneId, const char* text);
  // Carries out a pending request: the factory makes the new scene (none for
  // id 1 or an id without a scene), the enable bits return to all ones, and
  // the new scene gets the request values and its Init.
  void ChangeSeq();

  int requestInt = -1;
  char requestText[kRequestTextSize] = {};
  int previousSceneId = 0;
  int currentSceneId = 0;
  int requestedSceneId = 0;  // 0: no request
  int creatingSceneId = 0;
  CSeqSkeleton* scene = nullptr;
  uint32_t enableBits = 0xFFFFFFFFu;
  uint32_t bitsToSet = 0;    // applied at the start of the next update
  uint32_t bitsToClear = 0;  // applied after bitsToSet
  SeqFactory factory = nullptr;
  int layer = 0;
};
