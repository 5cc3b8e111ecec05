// The princess message windows by number: open, place, write, blink and close.
#include "modes/princess/ui/PrincessMessageWindows.h"

#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"

// Caches the root node of each numbered message window and checks it against the design system
// before it is used. Window n sits in slot n - 1, so PrincessMessageDesignName must accept the
// number before the array is indexed. The other methods except Forget go through Root, which nulls
// a slot when its design is gone or now has another root, without dereferencing the old pointer.
CBaseUI* PrincessMessageWindows::Root(int index) {
  char name[kPrincessMessageNameSize];
  if (!PrincessMessageDesignName(index, name)) return nullptr;
  CBaseUI*& root = roots_[index - 1];
  if (root != nullptr && FindUIWindow(name) != root) root = nullptr;
  return root;
}

bool PrincessMessageWindows::Open(int index, float x, float y, float width, float height) {
  char name[kPrincessMessageNameSize];
  if (!PrincessMessageDesignName(index, name)) return false;
  // A window that is already open counts as success, and the given place and size are not applied
  // to it.
  if (Root(index) != nullptr) return true;
  CBaseUI* root = OpenUIWindowEx(nullptr, name, nullptr);
  if (root == nullptr) return false;
  PlacePrincessMessageWindow(root, x, y, width, height);
  roots_[index - 1] = root;
  return true;
}

void PrincessMessageWindows::Close(int index) {
  char name[kPrincessMessageNameSize];
  // The name call also fills the buffer that CloseUIWindow reads, so it must run before the close.
  if (Root(index) == nullptr || !PrincessMessageDesignName(index, name)) return;
  CloseUIWindow(name);
  roots_[index - 1] = nullptr;
}

void PrincessMessageWindows::SetLines(int index, const char* const* lines, int count) {
  SetPrincessMessageLines(Root(index), lines, count);
}

void PrincessMessageWindows::TintLamps(bool waiting, uint32_t counter) {
  for (int index = 1; index <= kPrincessMessageWindows; ++index) {
    if (CBaseUI* root = Root(index); root != nullptr) TintPrincessMessageLamps(root, waiting, counter);
  }
}

void PrincessMessageWindows::Forget() {
  for (CBaseUI*& root : roots_) root = nullptr;
}
