// PrincessControlWindows: what the control set asks of the mode's windows - opening designs by name, their nodes' texts, tints and positions - met by the window code.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"

// The control set never looks inside a window: it holds the handle the window
// code gave it and hands it back. A null handle is no window.
class PrincessControlWindows {
 public:
  using Window = void*;

  virtual ~PrincessControlWindows() = default;

  // Opens the design of that name; null when it could not be opened.
  virtual Window Open(const char* design) = 0;
  // Closes the design of that name; nothing when it is not open.
  virtual void Close(const char* design) = 0;
  // The root node's position and size.
  virtual void Place(Window window, const Vec2& position) = 0;
  virtual void Resize(Window window, float width, float height) = 0;
  // Copies the text (at most 127 characters) into the window's node of that
  // name; false when the window has no such node.
  virtual bool SetNodeText(Window window, const char* node, const char* text) = 0;
  // Gives the node that ARGB colour (all four corners); false without the node.
  virtual bool TintNode(Window window, const char* node, uint32_t argb) = 0;
  // The node's position in the window; false without the node.
  virtual bool NodePosition(Window window, const char* node, Vec2* position) = 0;
  // Moves the node to that position in the window; false without the node.
  virtual bool PlaceNode(Window window, const char* node, const Vec2& position) = 0;
};

// A modal step a script starts and the control set runs instead of its
// scripts until it finishes - the name entry.
class PrincessScriptModal {
 public:
  virtual ~PrincessScriptModal() = default;
  // One frame; true when finished (the control set then deletes it).
  virtual bool Update() = 0;
  virtual void Draw() = 0;
};
