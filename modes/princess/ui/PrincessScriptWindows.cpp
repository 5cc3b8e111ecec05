// The princess scripts' windows over the design system: opened, found, written, tinted and moved by name.
#include "modes/princess/ui/PrincessScriptWindows.h"

#include <algorithm>
#include <cstring>

#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"

// Lets scripts drive windows through root pointers that may have gone stale. Open records each
// root with its design name, and Live compares the handle by address alone, then asks FindUIWindow
// whether that design still has this root. The handle is therefore not dereferenced before it is
// confirmed, and a stale entry is dropped on its first use. NodeOf builds on Live, and the node
// methods build on NodeOf, so a closed window makes them return false.
CBaseUI* PrincessScriptWindows::Live(Window window) {
  if (window == nullptr) return nullptr;
  for (auto it = opened_.begin(); it != opened_.end(); ++it) {
    if (it->root != window) continue;
    if (FindUIWindow(it->design.c_str()) == it->root) return it->root;
    opened_.erase(it);  // closed elsewhere: forgotten, never touched again
    return nullptr;
  }
  return nullptr;
}

CBaseUI* PrincessScriptWindows::NodeOf(Window window, const char* node) {
  CBaseUI* root = Live(window);
  if (root == nullptr || node == nullptr) return nullptr;
  // The root is compared before the search, so it wins over a descendant of the same name.
  if (std::strcmp(root->Name(), node) == 0) return root;
  return CBaseUI::FindChild(root, node);
}

PrincessControlWindows::Window PrincessScriptWindows::Open(const char* design) {
  if (design == nullptr || design[0] == '\0') return nullptr;
  CBaseUI* root = OpenUIWindowEx(nullptr, design, nullptr);
  if (root == nullptr) return nullptr;
  // A root already in the list is not added again, so Live, which stops at its first match, has
  // one entry per root to find.
  const bool known = std::any_of(opened_.begin(), opened_.end(), [&](const Opened& o) { return o.root == root; });
  if (!known) opened_.push_back({root, design});
  return root;
}

void PrincessScriptWindows::Close(const char* design) {
  if (design == nullptr) return;
  // This goes by name, not by handle: the close is requested even for a design that is not in the
  // list, and then the entries with an equal name are removed.
  CloseUIWindow(design);
  std::erase_if(opened_, [&](const Opened& o) { return o.design == design; });
}

void PrincessScriptWindows::Place(Window window, const Vec2& position) {
  if (CBaseUI* root = Live(window)) root->SetPosition(position.x, position.y, root->Position().z);
}

void PrincessScriptWindows::Resize(Window window, float width, float height) {
  // The cast of a null pointer gives null, so a closed window and a root that is no frame both
  // leave at the next test.
  auto* frame = dynamic_cast<CUIWindow*>(Live(window));
  if (frame == nullptr) return;
  // SetRect takes place and size together, so the current place is handed back to keep the frame
  // where it is.
  const Vec3 at = frame->GetPosition();
  frame->SetRect(at.x, at.y, width, height);
}

bool PrincessScriptWindows::SetNodeText(Window window, const char* node, const char* text) {
  CBaseUI* found = NodeOf(window, node);
  // The static_cast below is unchecked and relies on this kind test.
  if (found == nullptr || found->Record()->kind != kUIKindFont) return false;
  static_cast<CUIFont*>(found)->SetText(text);
  return true;
}

bool PrincessScriptWindows::TintNode(Window window, const char* node, uint32_t argb) {
  CBaseUI* found = NodeOf(window, node);
  if (found == nullptr) return false;
  // A frame is coloured directly; any other node goes on to the texture helper, which finds it
  // again by name and returns false if it is no texture.
  if (auto* frame = dynamic_cast<CUIWindow*>(found)) {
    frame->SetColour(argb);
    return true;
  }
  return TintPrincessNodeTexture(Live(window), node, argb);
}

bool PrincessScriptWindows::NodePosition(Window window, const char* node, Vec2* position) {
  CBaseUI* found = NodeOf(window, node);
  // On failure the caller's position is left unwritten.
  if (found == nullptr || position == nullptr) return false;
  const Vec3 at = found->GetDrawPosition();
  *position = {at.x, at.y};
  return true;
}

bool PrincessScriptWindows::PlaceNode(Window window, const char* node, const Vec2& position) {
  CBaseUI* found = NodeOf(window, node);
  if (found == nullptr) return false;
  found->SetPosition(position.x, position.y, found->GetDrawPosition().z);
  return true;
}

void PrincessScriptWindows::CloseAll() {
  for (const Opened& o : opened_) {
    // The root is compared as well as the name, so a window that now holds the name under another
    // root stays up.
    if (FindUIWindow(o.design.c_str()) == o.root) CloseUIWindow(o.design.c_str());
  }
  opened_.clear();
}
