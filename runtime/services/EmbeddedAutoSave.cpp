// The embedded autosave's factory.
#include "runtime/services/EmbeddedAutoSave.h"

#include "runtime/scene/CSeqMimicry.h"

namespace {
// Makes the autosave dialog through a replaceable function; the caller owns the result and must
// check it for null before Init.
EmbeddedAutoSaveFactory g_autoSaveFactory = nullptr;
}

void SetEmbeddedAutoSaveFactory(EmbeddedAutoSaveFactory factory) { g_autoSaveFactory = factory; }

std::unique_ptr<CSeqMimicry> MakeEmbeddedAutoSave() {
  return g_autoSaveFactory != nullptr ? g_autoSaveFactory() : nullptr;
}
