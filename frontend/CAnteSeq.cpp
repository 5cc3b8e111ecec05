// The music-player host.
#include "frontend/CAnteSeq.h"

// The input refresh, the screen shake and the effect pool join these steps as
// those services arrive; until then the host only holds its layer.
int CAnteSeq::Init(int, const char*) { return 0; }

int CAnteSeq::Update() { return 0; }
