// The graphics services' view of the game.
#include "game/GameGraphicsEnvironment.h"

#include "platform/config/CWin32Config.h"
#include "runtime/Global.h"

// Answers from the values current at each call and keeps no copy: the settings functions give
// letterbox and language, the Global's shake gives the offset, and zeros stand in while there is
// no Global.
void GameGraphicsEnvironment::Letterbox(float& x, float& y) const {
  x = ConfigLetterboxX();
  y = ConfigLetterboxY();
}

int GameGraphicsEnvironment::LanguageIndex() const { return ConfigLanguage(); }

void GameGraphicsEnvironment::ShakeOffset(float& x, float& y) const {
  x = 0.0f;
  y = 0.0f;
  if (const Global* global = Global::Existing()) {
    x = global->shake.offsetX;
    y = global->shake.offsetY;
  }
}
