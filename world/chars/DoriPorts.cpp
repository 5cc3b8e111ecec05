// The hero mode's ports as the world layer finds them: the root scene and the
// status-window factory.
#include "world/chars/DoriPorts.h"

namespace {
DoriStatusWindowFactory g_statusWindowFactory = nullptr;
}  // namespace

void SetDoriStatusWindowFactory(DoriStatusWindowFactory factory) { g_statusWindowFactory = factory; }
DoriStatusWindowPort *MakeDoriStatusWindow() {
  return g_statusWindowFactory != nullptr ? g_statusWindowFactory() : nullptr;
}

DoriQuestRoot *DoriQuestRoot::Find() { return nullptr; }
CMapChip *DoriQuestRoot::CurrentMap() { return nullptr; }
void DoriQuestRoot::StartLabel(const char *) {}
