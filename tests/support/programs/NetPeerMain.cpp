// Entry of the net peer, the versus session member that the multi-process tests start: runs until SIGTERM, SIGINT or the end of its input.
#include "tests/support/programs/NetPeer.h"

int main(int argc, char** argv) { return hgtest::RunNetPeer(argc, argv); }
