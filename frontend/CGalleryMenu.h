// CGalleryMenu: the gallery menu on layer 2: money counter, goddess, falling coins, four category tabs, the ten-row entry list and the completion.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/COIN_OBJECT.h"
#include "frontend/GalleryCategory.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/ui/design/CUIDesignBase.h"

class CCscvTable;
class CGalleryControl;

class CGalleryMenu : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 13;
  static constexpr const char* kDesign = "GalleryMenu_Control";
  static constexpr int kObjects = 130;
  static constexpr int kListRows = 10;
  // Text slot of the money counter.
  static constexpr int kMoneySlot = 23;
  static constexpr uint64_t kMoneyShown = 19'999'999;  // more shows no more objects
  static constexpr int kBackToTitle = 7;                // the next scene that leaves the gallery

  // The objects the money buys.
  struct MoneySplit {
    int statues = 0;
    int rubies = 0;
    int dollars = 0;
    int coins = 0;
  };
  static MoneySplit SplitMoney(uint64_t money);
  // 2 above 999,999, 1 above 99,999, else 0.
  static int GoddessLevel(uint64_t money);
  // "%18uG", or "%9u%09uG" from 1,000,000,000 on; out holds at least 32 bytes.
  static void FormatMoney(uint64_t money, char* out, size_t size);

  // The list window over rowCount rows: cursor and top after the tab's row
  // count changed and the keys moved the cursor by delta (-1, 0, +1).
  struct ListWindow {
    int32_t cursor = 0;
    int32_t top = 0;
    // Keeps the window inside the rows (top 0 below ten rows, the cursor on
    // the last row when the window had run past the end); false for no rows.
    bool Fit(int rowCount);
    // Moves with wrap; true when the cursor moved.
    bool Move(int delta, int rowCount);
  };

  CGalleryMenu();
  ~CGalleryMenu() override;

  // Design handlers, the money's objects, the goddess and the completion.
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  // Steps the objects.
  void OnUpdate(bool opened, bool fading) override;
  // Steps and draws the objects' animations.
  int Draw() override;
  bool OnColumnDecide(int32_t workNum) override;
  bool OnColumnCancel(int32_t workNum) override;
  void RequestNextScene() override;
  // The list's cursor: window fit, keys, cursor node.
  virtual void UpdateListCursor(int32_t& cursor, CBaseUI* root);

  // Node and design callbacks.
  static int CategoryCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  static int ListCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  static int ListRowText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ListArrow(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int MoneyCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int PercentText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

  int32_t Percent() const { return percent_; }
  int32_t Top() const { return window_.top; }
  int32_t Spawned() const { return spawned_; }
  const int32_t* KindCounts() const { return kindCount_; }
  const COIN_OBJECT& Object(int i) const { return objects_[i]; }
  int32_t ListCategory() const { return listCategory_; }
  const GalleryCategory& List() const { return list_; }
  int32_t NextSceneChoice() const { return nextScene_; }

 private:
  void SpawnObjects(int kind);
  void ComputeCompletion();
  void ShowCategory(int c);

  int32_t percent_ = 0;
  COIN_OBJECT objects_[kObjects];
  const CCscvTable* animTable_ = nullptr;
  CAnimePool pool_;
  int32_t kindCount_[4] = {};
  int32_t spawned_ = 0;
  CGalleryControl* host_ = nullptr;
  GalleryCategory list_;  // rows and row count of the current category
  ListWindow window_;
  int32_t listCategory_ = 0;
  int32_t nextScene_ = 0;  // 0 none, 7 back to the title, 14 the viewer
};
