// CUINode: a design node that anchors a movable point; users move it and the nodes read where it is.
#pragma once

#include <memory>

#include "runtime/ui/design/CBaseUI.h"
#include "runtime/util/cMovableNode.h"

class CUINode : public CBaseUI {
 public:
  explicit CUINode(bool unscaled) : CBaseUI(unscaled) {}
  // Position (scaled): where the movable point starts.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  // Steps the movable point; the node's position follows it, drawn after the running offset.
  void Update() override;

  cMovableNode& Movable() { return *movable_; }

 private:
  std::unique_ptr<cMovableNode> movable_ = std::make_unique<cMovableNode>();
};
