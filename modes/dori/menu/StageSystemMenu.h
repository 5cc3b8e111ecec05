// StageSystemMenu: the world map's system menu: close, options, leaderboards, save and back to the title.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/menu/MenuChildScene.h"
#include "modes/dori/menu/SlideInfoBase.h"

class OperateExpl;
class SelectYesNoMenu;

// The world map makes it once, opens it with the stage under its cursor,
// updates it until Update reports false (closed) and opens it again later.
class StageSystemMenu : public SlideInfoBase {
 public:
  // Entry action codes.
  enum Entry : int32_t { kClose = 0, kOptions = 2, kLeaderboards = 3, kSave = 4, kBackToTitle = 5 };
  // Slide states while a child runs in place of the rows.
  static constexpr int32_t kOptionsRunning = 3;
  static constexpr int32_t kLeaderboardsRunning = 4;
  static constexpr int kMaxEntries = 6;
  // Row texts from this text slot on (one per entry code 0, 2, 3, 4, 5); the
  // slots up to kLastOwnSlot and the cursor slot are cleared when it goes.
  static constexpr int kFirstRowSlot = 8;
  static constexpr int kLastOwnSlot = 14;
  static constexpr int kCursorSlot = 18;
  static constexpr int kGuideKind = 23;
  static constexpr float kGuideDepth = 4003.0f;
  static constexpr float kWindowDepth = 4000.0f;
  static constexpr uint32_t kWindowColour = 0xE5FFFFFFu;
  // Scenes it asks for.
  static constexpr int kWorldMapSceneId = 31;
  static constexpr int kSaveSceneId = 96;

  StageSystemMenu();
  // Clears its text slots, deletes its children and guide, and gives the
  // music back its volume.
  ~StageSystemMenu() override;

  // The decide action on the row under the cursor.
  virtual void Decide();
  // The overlay gate and the leaderboard scene opened after the logged-on
  // notice; true shuts this update's input.
  virtual bool CheckReturn();
  // Row texts and the cursor glyph into their slots.
  virtual void SetTexts();
  // The width the row texts need.
  virtual void MeasureWidth();
  virtual void BuildEntryList();
  virtual void RefreshEntryList() {}
  // Opens with the stage the leaderboards start on; the cursor is kept.
  virtual void Open(int32_t stage);
  // False once the menu has finished closing.
  virtual bool Update();
  virtual void Draw();

  int32_t Cursor() const { return cursor_; }
  int32_t EntryCount() const { return entryCount_; }
  int32_t EntryAt(int32_t row) const { return row >= 0 && row < entryCount_ ? entries_[row] : -1; }
  int32_t Stage() const { return stage_; }
  bool NoticePending() const { return noticePending_; }
  const CSeqMimicry* Child() const { return child_.Scene(); }
  const OperateExpl* Guide() const { return guide_.get(); }
  bool QuestionOpen() const { return question_ != nullptr; }
  const SelectYesNoMenu* Question() const { return question_.get(); }

 protected:
  // Music back, pause flag cleared, the closing animation started.
  void BeginClose();
  // The rows of the current entry list, centred on centreX, the first at
  // 360 - 24 x rows, and the cursor glyph at the window's left edge.
  void DrawRows(int firstSlot, float centreX) const;

  int32_t cursor_ = 0;
  bool noticePending_ = false;
  int32_t entries_[kMaxEntries] = {};
  int32_t entryCount_ = 0;
  int32_t stage_ = 0;
  std::unique_ptr<SelectYesNoMenu> question_;
  MenuChildScene child_;
  std::unique_ptr<OperateExpl> guide_;

 private:
  void UpdateChild();
  void UpdateAtRest();
};
