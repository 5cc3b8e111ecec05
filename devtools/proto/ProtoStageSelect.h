// ProtoStageSelect: the prototype's three-stage select for the hero mode, started straight from a row of the hero root's stage table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CCscvTable;
class CDoriZemra;
struct tagCscvMapSetting;

class ProtoStageSelect : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 87;
  static constexpr int kItems = 3;
  // The stage ids of the items; an item plays stage index id - 1.
  static constexpr int32_t kItemStageIds[kItems] = {3, 4, 19};
  static constexpr int kFieldSceneId = 32;
  static constexpr int kMenuSceneId = 86;
  static constexpr int kItemsCentreY = 360;
  static constexpr int kItemStep = 32;

  ProtoStageSelect();

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  // The item's row of the stage table, or null when the table (or the root) has no such row.
  const tagCscvMapSetting* ItemRow(int item) const;
  // Cuts the value of each "handR=" and "handL=" out of the start text: the
  // double-byte characters after the key up to the next single-byte one.
  // Works within the text's size and stops at its end or its zero.
  static void CutHandItems(char* text, size_t size);

  int32_t Cursor() const { return cursor_; }
  int32_t ItemCount() const { return itemCount_; }
  CDoriZemra* Root() const;

 private:
  void Decide();

  int32_t cursor_ = 0;
  CDoriZemra* root_ = nullptr;
  int32_t itemCount_ = 0;
};
