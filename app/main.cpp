// Entry of the game: start-up, frames until the loop ends, shutdown.
#include "game/Game.h"

int main() {
  if (!game::StartUp()) return 0;
  while (game::RunFrame()) {
  }
  game::Shutdown();
  return 0;
}
