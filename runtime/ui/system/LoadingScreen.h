// LoadingScreen: the loading picture with its rotating element and seven fading dots, from the loading pack, and the loading label.
#pragma once

#include <cstdint>

#include "runtime/ui/system/LoadingDots.h"

class CDrawTex;

class LoadingScreen {
 public:
  static constexpr uint32_t kOwnerId = 44797;
  static constexpr int kDefaultSlot = 92;
  static constexpr const char* kPackPath = "res/texture/loading.bin";
  // Sub-textures of the pack.
  static constexpr int kBackground = 0;
  static constexpr int kFirstDot = 1;
  static constexpr int kRotating = 8;
  static constexpr int kLabelText = 352;
  static constexpr int kLabelSlot = 35;

  LoadingScreen() = default;
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;

  // Takes a drawable and loads the pack into the texture slot with every
  // sub-texture built. Loading screens alive together share the slot: the
  // first loads it, the others draw from it. A second Load does nothing.
  void Load();
  // The dots step of one frame; nothing until loaded.
  void Update();
  // Dots, picture and rotating element centred on the screen, moved by (x, y),
  // at depth z; drawn in the large layout. A missing sub-texture is left out.
  void Draw(float x, float y, float z);
  void DrawIfLoaded();
  // Gives back its own drawable, and the slot's sub-textures when no other
  // loaded loading screen still draws from them.
  void Release();
  ~LoadingScreen() { Release(); }

  // The loading label: icon then "Now loading"-text (text slot 35), aligned
  // on x (1 right, 2 left, else centred), y its baseline.
  static void DrawLabel(CDrawTex* icon, float x, float y, float z, int alignment);

  bool IsLoaded() const { return loaded_ != 0; }
  const LoadingDots& Dots() const { return dots_; }

 private:
  // Draws sub-texture index of the slot at (x, y) with its own size; false when it does not exist.
  bool DrawSubTexture(int index, float x, float y, float z, uint32_t colour, bool centred);

  CDrawTex* drawable_ = nullptr;
  uint8_t loaded_ = 0;
  int32_t slot_ = kDefaultSlot;
  LoadingDots dots_;
};
