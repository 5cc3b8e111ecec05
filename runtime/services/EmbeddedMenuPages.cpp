// The embedded menu pages' factory.
#include "runtime/services/EmbeddedMenuPages.h"

#include "runtime/scene/CSeqMimicry.h"

namespace {
// Hands the page choice to a replaceable factory and passes on the result, which the caller owns
// and must check for null.
EmbeddedMenuPageFactory g_factory = nullptr;
}

void SetEmbeddedMenuPageFactory(EmbeddedMenuPageFactory factory) { g_factory = factory; }

std::unique_ptr<CSeqMimicry> MakeEmbeddedMenuPage(EmbeddedMenuPage page) {
  return g_factory != nullptr ? g_factory(page) : nullptr;
}
