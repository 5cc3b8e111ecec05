// The hero mode's root scene.
#include "modes/dori/CDoriZemra.h"

CDoriZemra::CDoriZemra() { SetName("CDoriZemra"); }

CDoriZemra::~CDoriZemra() = default;
