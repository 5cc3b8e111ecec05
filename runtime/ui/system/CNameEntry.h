// CNameEntry: the shared name-entry keyboard: a grid of keys per language, a cursor, add and delete, and a confirmation step.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/util/Geometry.h"

class CDrawTex;
class OperateExpl;

// A scene owns one, initialises it with the current name, updates and draws
// it every frame and reads the name once Update answers kFinished. A name
// holds at most nine two-byte characters.
class CNameEntry {
 public:
  static constexpr int kNameSize = 32;
  static constexpr int kLastPlace = 16;  // the ninth character's byte offset
  static constexpr int kColumns = 15;
  static constexpr int kVisibleRows = 4;
  static constexpr int kNameSlot = 0;
  static constexpr int kFirstKeySlot = 1;
  static constexpr int kConfirmSlot = 13;
  static constexpr int kTableNameSlot = 14;
  enum Mode : int32_t { kTyping = 0, kConfirming = 1, kFinished = 2 };
  enum NameCheck : int { kNameOk = 0, kNameEmpty = 1, kNameBlank = 2 };

  explicit CNameEntry(bool small);
  ~CNameEntry();
  CNameEntry(const CNameEntry&) = delete;
  CNameEntry& operator=(const CNameEntry&) = delete;

  // The drawable shown beside the name (may be null) and the name to start
  // from (cut to 31 bytes); the key table follows the game language. 0.
  int Init(CDrawTex* drawable, const char* initialName);
  // One frame of input; the mode (kFinished once the player confirmed).
  int Update();
  void Draw();
  // Empties the keyboard's text slots and ends its button guide.
  void Release();

  int CheckName() const;
  // Writes the character at the cursor; the ninth place takes every further one.
  void AddChar(const char* twoBytes);
  void DeleteChar();
  // The first visible table row (the small layout lays the keys out here).
  void SetPage(int firstRow);
  // Scrolls when the row lies within the table; whether it did.
  bool ChangePage(int firstRow);

  const char* Name() const { return name_; }
  int Cursor() const { return cursor_; }
  int Column() const { return column_; }
  int Row() const { return row_; }
  int FirstRow() const { return firstRow_; }
  int TableIndex() const { return table_; }
  int Choice() const { return choice_; }
  int GetMode() const { return mode_; }
  bool IsSmall() const { return small_ != 0; }
  const OperateExpl* Guide() const { return guide_.get(); }

 private:
  struct WindowRect {
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
  };
  enum Window { kNameWindow = 0, kKeyWindow = 1, kConfirmWindow = 2, kTableWindow = 3, kWindows = 4 };

  void UpdateTyping();
  void UpdateConfirming();
  // Lays the name out in its slot with the layout's glyph advance.
  void RefreshName();
  void ResetGrid();
  void DrawLarge();
  void DrawSmall();
  void DrawKeysLarge();
  // Draws one row of a key group from its slot; false (nothing drawn) when
  // its keys are not one glyph each.
  bool DrawKeyRow(int slotIndex, int row, int group, float left, float y);
  void DrawKeyCursor(float x, float y, float size);
  // The question and the two choices, each centred on its point.
  void DrawConfirmTexts(const Vec2& question, const Vec2& finish, const Vec2& goOn);
  void DrawSmallHelp();
  bool ShowsDrawable() const;

  CDrawTex* drawable_ = nullptr;
  int32_t cursor_ = 0;
  uint32_t blink_ = 0;
  int32_t nameSlot_ = kNameSlot;
  int32_t confirmSlot_ = kConfirmSlot;
  int32_t tableNameSlot_ = kTableNameSlot;
  int32_t keySlots_[12] = {};
  // Per key slot in the large layout: the row it holds is spaced to its keys'
  // places, and the x its first key is drawn at.
  bool keyRowSpaced_[12] = {};
  float keyRowX_[12] = {};
  int32_t firstRow_ = 0;
  char name_[kNameSize] = {};
  float rotation_ = 0.0f;
  int32_t column_ = 0;
  int32_t row_ = 0;
  int32_t choice_ = 0;
  int32_t mode_ = kTyping;
  WindowRect windows_[kWindows] = {};
  uint8_t small_ = 0;
  int32_t table_ = 0;
  std::unique_ptr<OperateExpl> guide_;
};
