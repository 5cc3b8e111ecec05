// GameGraphicsEnvironment: the graphics services' view of the game: letterbox and language from the settings, shake from the game state.
#pragma once

#include "platform/graphics/GraphicsEnvironment.h"

class GameGraphicsEnvironment final : public GraphicsEnvironment {
 public:
  void Letterbox(float& x, float& y) const override;
  int LanguageIndex() const override;
  void ShakeOffset(float& x, float& y) const override;
};
