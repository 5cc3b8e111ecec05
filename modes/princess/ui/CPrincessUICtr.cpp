// The princess sub-scenes' window holding: close, replace, and delete with the scene.
#include "modes/princess/ui/CPrincessUICtr.h"

#include "modes/princess/ui/CPrincessUI.h"
#include "runtime/ui/design/UIByName.h"

CPrincessUICtr::CPrincessUICtr() = default;

// Defined here because the header only forward-declares CPrincessUI, and deleting the held window
// needs the complete type.
CPrincessUICtr::~CPrincessUICtr() = default;

std::unique_ptr<CPrincessUI> CPrincessUICtr::CloseWindow() {
  std::unique_ptr<CPrincessUI> former = std::move(window_);
  if (former != nullptr && former->IsOpen()) {
    // Marking comes first, so closing the design can no longer call back into the window, and the
    // window's destructor won't close the design again.
    former->MarkClosed();
    if (const char* design = former->DesignName(); design != nullptr) CloseUIWindow(design);
  }
  return former;
}

void CPrincessUICtr::SetWindow(std::unique_ptr<CPrincessUI> window) {
  // The returned former window is discarded here and so deleted before the new one is stored.
  CloseWindow();
  window_ = std::move(window);
}
