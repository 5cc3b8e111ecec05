// Embeddable scene defaults.
#include "runtime/scene/CSeqMimicry.h"

bool CSeqMimicry::IsFinished() { return false; }
bool CSeqMimicry::IsNestedOpen() { return false; }
