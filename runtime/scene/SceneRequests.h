// The scene requests every scene makes of the running game's layers: a scene on a layer, an emptied layer, a sub-scene, the current scene, and the black fades around them.
#pragma once

#include <cstdint>

class CSeqManagerMeta;
class CSeqSkeleton;

namespace scenes {

// The running game's layers; null before the game state has them.
CSeqManagerMeta* Layers();

// Asks layer for sceneId with the request's integer and text; nothing before
// the game has its layers or for a layer outside 0..5.
void RequestScene(int layer, int sceneId, int integer = 0, const char* text = "");
// Asks layer for the empty scene.
void EmptyLayer(int layer);
// Layers 3 and 4 emptied, layer 2 given the scene.
void RequestSubScene(int sceneId, int integer = 0, const char* text = "");
// Layers 2, 3 and 4 emptied, layer 1 given the scene.
void RequestMainScene(int sceneId, int integer = 0, const char* text = "");
// Whether layer's current scene is sceneId (false without layers).
bool LayerHolds(int layer, int sceneId);
// Layer's scene while its current scene id is sceneId, else null.
CSeqSkeleton* SceneOn(int layer, int sceneId);
// Switches the given passes (kSeqUpdate, kSeqDraw...) of a layer on or off at
// once, so this frame's later passes see it; nothing without layers or for a
// layer outside 0..5.
void SetLayerPasses(int layer, uint32_t passes, bool on);

// A fade from opaque black to clear, or from clear to opaque black, over
// frames on the running game's fade layer.
void FadeFromBlack(int frames);
void FadeToBlack(int frames);

}  // namespace scenes
