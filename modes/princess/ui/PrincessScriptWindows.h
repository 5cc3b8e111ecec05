// PrincessScriptWindows: the windows the princess scripts drive, as open designs found and written by name.
#pragma once

#include <string>
#include <vector>

#include "modes/princess/control/PrincessControlWindows.h"

class CBaseUI;

// A handle is the root node of a design this object opened. Each use checks
// the design is still up under that root, so a window closed behind the
// scripts' back (every window closed at a mode's end) is no window and is
// never touched.
class PrincessScriptWindows final : public PrincessControlWindows {
 public:
  Window Open(const char* design) override;
  void Close(const char* design) override;
  void Place(Window window, const Vec2& position) override;
  // A window frame takes the size in its own units; other roots keep theirs.
  void Resize(Window window, float width, float height) override;
  bool SetNodeText(Window window, const char* node, const char* text) override;
  // Texture nodes are tinted; a window frame node takes the colour as its own.
  bool TintNode(Window window, const char* node, uint32_t argb) override;
  bool NodePosition(Window window, const char* node, Vec2* position) override;
  bool PlaceNode(Window window, const char* node, const Vec2& position) override;
  // Closes every design opened here that is still up.
  void CloseAll();

 private:
  struct Opened {
    CBaseUI* root;
    std::string design;
  };
  // The window's root while its design is still up under it, else null.
  CBaseUI* Live(Window window);
  // A node of a live window: the root itself when it bears the name.
  CBaseUI* NodeOf(Window window, const char* node);

  std::vector<Opened> opened_;
};
