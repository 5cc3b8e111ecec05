// CDoriStatusWindow: the hero's status and equipment window: the part grid around the figure, the carousel of the part's items, the status values, and equipping by decide.
#pragma once

#include <cstdint>
#include <memory>

#include "world/chars/DoriPorts.h"

class OperateExpl;
struct tagCscvItemTable;

class CDoriStatusWindow final : public DoriStatusWindowPort {
 public:
  enum State : int32_t { kOpening = 0, kChoosingPart = 1, kChoosingItem = 2, kClosing = 3, kClosed = 4 };
  static constexpr int kParts = 5;
  static constexpr int kListSize = 64;
  static constexpr int kGridSize = 3;
  static constexpr int kNoPart = -1;
  static constexpr float kDepth = 200.0f;
  static constexpr float kItemStep = 144.0f;
  static constexpr float kCarouselSpeed = 24.0f;
  static constexpr int kPartGuide = 58;
  static constexpr int kItemGuide = 57;
  // The item's obtained mark is this flag plus its row.
  static constexpr int kObtainedFlagBase = 200;

  CDoriStatusWindow();
  ~CDoriStatusWindow() override;

  // The stage number picks the save record whose item marks are shown
  // (the world map's cursor stage; the town passes 0).
  void Open(CCharDori* hero, int stage, CCscvTable* itemTable) override;
  void Close() override;
  // One frame of the window; true once it has closed.
  bool Update();
  void Draw();

  bool IsOpen() const { return hero_ != nullptr; }
  CCharDori* Hero() const { return hero_; }
  int Stage() const { return stage_; }
  CCscvTable* ItemTable() const { return itemTable_; }
  int32_t CurrentState() const { return state_; }
  int32_t Part() const { return part_; }
  int32_t Column() const { return column_; }
  int32_t Row() const { return row_; }
  int32_t Cursor(int part) const;
  int32_t ListCount(int part) const;
  // The item row at a place of a part's list, or -1.
  int32_t ListItem(int part, int place) const;
  float CarouselOffset() const { return carousel_; }
  int GuideKind() const;
  // The part of a grid cell, or kNoPart for the empty corners and outside.
  static int PartAt(int column, int row);

  // The factory the hero mode installs for the characters.
  static DoriStatusWindowPort* Make();

 private:
  void BuildLists();
  void UpdatePartSelect();
  void UpdateItemSelect();
  void MoveOnGrid(int columnStep, int rowStep);
  const tagCscvItemTable* ItemRow(int32_t item) const;
  const tagCscvItemTable* ItemAtCursor() const;
  bool MarkedInStage(int32_t itemId) const;
  void DrawStatus() const;
  void DrawWornParts() const;
  void DrawCarousel() const;
  void DrawItemName() const;
  void DrawStageMark(int32_t itemId, float x, float y, float size, uint32_t colour) const;

  CCharDori* hero_ = nullptr;
  CCscvTable* itemTable_ = nullptr;
  int stage_ = 0;
  bool showAll_ = false;
  int32_t part_ = 1;
  int32_t column_ = 1;
  int32_t row_ = 1;
  int32_t cursors_[kParts] = {};
  int32_t counts_[kParts] = {};
  int32_t lists_[kParts][kListSize] = {};
  float carousel_ = 0.0f;
  int32_t state_ = kClosed;
  std::unique_ptr<OperateExpl> guide_;
};
