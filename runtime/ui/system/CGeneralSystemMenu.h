// CGeneralSystemMenu: the pop-up menu of the stage-select screens (resume, save, return to the title) that pauses the game and lowers the music while it is open.
#pragma once

#include <memory>

#include "runtime/ui/system/CGeneralWindow.h"

class CSelectMenu;
class OperateExpl;

class CGeneralSystemMenu : public CGeneralWindow {
 public:
  enum Row : int { kResume = 0, kSave = 1, kReturnToTitle = 2 };
  static constexpr float kDepth = 4000.0f;
  static constexpr int kGuideKind = 23;
  // The rows' text slots (8, 9, 10) and the cursor mark's.
  static constexpr int kFirstRowSlot = 8;
  static constexpr int kMarkSlot = 11;
  static constexpr float kRowStep = 48.0f;

  // Lays the row texts out and starts growing; Open pauses the game.
  CGeneralSystemMenu();
  virtual ~CGeneralSystemMenu();
  CGeneralSystemMenu(const CGeneralSystemMenu&) = delete;
  CGeneralSystemMenu& operator=(const CGeneralSystemMenu&) = delete;

  virtual int RowCount() const { return 3; }
  virtual void SetupTexts();
  // Acts on the row under the cursor.
  virtual void Decide();

  // Lowers the music, pauses, grows open on row 0 and makes the button guide.
  void Open();
  // Widens the window to its widest row text and a margin.
  void Layout();
  // False once the menu has closed.
  bool Update();
  void Draw();
  // Clears its text slots, deletes the confirmation and the guide, restores
  // the music volume and ends the pause (also done by the destructor).
  void Destruct();

  const CSelectMenu* Confirmation() const { return select_.get(); }
  const OperateExpl* Guide() const { return guide_.get(); }

 private:
  // Cancel: the music comes back and the menu closes.
  void Cancel();
  float RowY(int row) const;
  void DrawRows();

  std::unique_ptr<OperateExpl> guide_;
  std::unique_ptr<CSelectMenu> select_;
};
