// CDoriStatusWindow: the hero's status and equipment window as the hero opens and closes it; it shows nothing yet.
#pragma once

#include <cstdint>

#include "world/chars/DoriPorts.h"

class CDoriStatusWindow final : public DoriStatusWindowPort {
 public:
  CDoriStatusWindow() = default;
  ~CDoriStatusWindow() override;

  void Open(CCharDori* hero, int argument, CCscvTable* itemTable) override;
  void Close() override;
  // One frame of the window; true once it has closed. Its pages arrive with
  // the status window itself; until then it stays open until the hero closes it.
  bool Update() { return !open_; }

  bool IsOpen() const { return open_; }
  CCharDori* Hero() const { return hero_; }
  int Argument() const { return argument_; }
  CCscvTable* ItemTable() const { return itemTable_; }

  // The factory the hero mode installs for the characters.
  static DoriStatusWindowPort* Make();

 private:
  bool open_ = false;
  CCharDori* hero_ = nullptr;
  int argument_ = 0;
  CCscvTable* itemTable_ = nullptr;
};
