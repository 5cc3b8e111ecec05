// Entry of the game: composes start-up, the frame loop and shutdown.
#include <cstdio>

int main() {
  std::puts("Hourglass Quest");
  return 0;
}
