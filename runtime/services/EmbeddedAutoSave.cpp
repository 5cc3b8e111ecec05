// The embedded autosave's factory.
#include "runtime/services/EmbeddedAutoSave.h"

#include "runtime/scene/CSeqMimicry.h"

namespace {
EmbeddedAutoSaveFactory g_factory = nullptr;
}

void SetEmbeddedAutoSaveFactory(EmbeddedAutoSaveFactory factory) { g_factory = factory; }

std::unique_ptr<CSeqMimicry> MakeEmbeddedAutoSave() { return g_factory != nullptr ? g_factory() : nullptr; }
