// GameMultiPauseMenu: the menu of an online session (close, options, leaderboards, back to the title) that opens over running play with the equipment page beside it.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/menu/MenuChildScene.h"
#include "modes/dori/menu/StageSystemMenu.h"

class GamePauseEquip;

// The quest root makes and opens it on the player's request, updates it every
// frame while play goes on underneath and deletes it once Update reports
// false. The root asks it to close when the session's game ends.
class GameMultiPauseMenu : public StageSystemMenu {
 public:
  // Row texts from this text slot on, one per entry (codes 0, 2, 3, 5).
  static constexpr int kFirstOwnRowSlot = 0;

  GameMultiPauseMenu();
  ~GameMultiPauseMenu() override;

  void Decide() override;
  bool CheckReturn() override;
  void SetTexts() override;
  void MeasureWidth() override;
  void BuildEntryList() override;
  void Open(int32_t stage) override;
  // False once the menu has finished: closed, or closed on request.
  bool Update() override;
  void Draw() override;

  // The menu finishes at its next update, with whatever child it runs.
  void RequestClose() { closeRequest_ = true; }
  bool CloseRequested() const { return closeRequest_; }
  float CentreX() const { return centreX_; }
  const GamePauseEquip* EquipPage() const { return equip_.get(); }
  bool OptionsRunning() const { return options_.Running(); }
  bool LeaderboardsRunning() const { return leaderboards_.Running(); }

 private:
  bool UpdateLeaderboards();
  bool UpdateOptions();

  MenuChildScene leaderboards_;
  MenuChildScene options_;
  std::unique_ptr<GamePauseEquip> equip_;
  float centreX_ = kCentreX;
  bool closeRequest_ = false;
};
