// The look flag's storage.
#include "platform/graphics/LookFlag.h"

namespace {
bool g_classicLook = false;
}  // namespace

bool IsClassicLook() { return g_classicLook; }

void SetClassicLook(bool classic) { g_classicLook = classic; }
