// OptionSyntMenu: the options menu, a small centred window whose rows open the option pages inside it.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/EmbeddablePage.h"

class OperateExpl;

class OptionSyntMenu : public EmbeddablePage {
 public:
  static constexpr int kSceneId = 90;
  // Layer 1's scene while the hero quest runs: the menu then has a row more.
  static constexpr int kHeroRootScene = 15;
  static constexpr int kRootLayer = 1;
  static constexpr int kAllRows = 6;
  static constexpr int kRowsOutsideHero = 5;
  static constexpr int kGuideKind = 37;
  static constexpr float kGuideDepth = 5000.0f;
  // Row n's caption is in text slot n + 1; the cursor glyph in this one.
  static constexpr int kFirstRowSlot = 1;
  static constexpr int kCursorSlot = 18;

  enum Row : int32_t { kHowto = 0, kControls = 1, kKeyConfig = 2, kSound = 3, kCredits = 4, kLeave = 5 };
  enum State : int32_t { kOpening = 0, kChoosing = 1, kClosingToPage = 2, kPageRunning = 3, kClosing = 4 };
  // What Update returns once closed: 1 when the menu was left through the
  // leave row (the owner closes its own menu too), else 0.
  enum Result : int32_t { kCancelled = 0, kLeft = 1 };

  // embedded: 1 when another menu owns and drives it, 0 as scene 90.
  explicit OptionSyntMenu(uint8_t embedded = 0);
  ~OptionSyntMenu() override;

  int Init(int requestInt, const char* requestText) override;
  // Empties its text slots and lets the guide go.
  int Exit() override;
  // The result once the closing has finished, 0 before.
  int Update() override;
  int Draw() override;
  // Closed, after leaving or cancelling.
  bool IsFinished() override;
  // The open page's autosave runs.
  bool IsSaving() override;

  // The row captions and the cursor glyph into their slots (an unchanged text
  // costs nothing, so this runs on every drawn frame).
  void SetTexts();

  int32_t Cursor() const { return cursor_; }
  int32_t Rows() const { return rows_; }
  int32_t CurrentState() const { return state_; }
  int32_t NextId() const { return nextId_; }
  int32_t Outcome() const { return result_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  CSeqMimicry* Page() const { return page_.get(); }
  const OperateExpl* Guide() const { return guide_.get(); }

  // The scene id of each row's page (the leave row has none: 1).
  static int PageSceneOf(int row);

 private:
  void UpdateChoosing();
  void OpenPage();
  void RunPage();
  void UpdateClosing();

  int32_t cursor_ = 0;
  int32_t rows_ = kAllRows;
  int32_t state_ = kOpening;
  int32_t nextId_ = 0;
  int32_t result_ = kCancelled;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<OperateExpl> guide_;
  std::unique_ptr<CSeqMimicry> page_;
};

// The option page of a scene id (91, 92, 93, 94 or 11) built embedded and not
// yet initialised; null for any other id or when it cannot be made.
std::unique_ptr<CSeqMimicry> MakeEmbeddedOptionPage(int sceneId);
