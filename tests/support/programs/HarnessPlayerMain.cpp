// Entry of the harness player, one whole game per process that the versus race tests start: plays its key script and reports what it saw.
#include "tests/support/HarnessPlayer.h"

int main(int argc, char** argv) { return hgtest::RunHarnessPlayer(argc, argv); }
