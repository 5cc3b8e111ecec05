// Default answers of the graphics environment.
#include "platform/graphics/GraphicsEnvironment.h"

#include "compat/win32/MessageBox.h"

namespace {
// Answers every query from one process-wide default object until SetGraphicsEnvironment installs
// another. The installed pointer is only borrowed, so its object must stay alive until it is
// replaced or nullptr restores the defaults.
GraphicsEnvironment g_defaults;
GraphicsEnvironment* g_environment = nullptr;
}  // namespace

void GraphicsEnvironment::Letterbox(float& x, float& y) const { x = y = 0.0f; }

int GraphicsEnvironment::LanguageIndex() const { return 0; }

void GraphicsEnvironment::ShakeOffset(float& x, float& y) const { x = y = 0.0f; }

void GraphicsEnvironment::ShowMessage(const char* text) const { compat::win32::MessageBox(text); }

GraphicsEnvironment& CurrentGraphicsEnvironment() { return g_environment != nullptr ? *g_environment : g_defaults; }

void SetGraphicsEnvironment(GraphicsEnvironment* environment) { g_environment = environment; }
