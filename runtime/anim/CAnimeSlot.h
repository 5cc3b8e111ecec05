// CAnimeSlot: one animation player that plays a named run of an animation table's frames on one drawable.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class CCscvTable;
class CDrawTex;
struct tagAnimationTable;

class CAnimeSlot {
 public:
  // Flag bits.
  static constexpr uint32_t kActive = 1;   // in use
  static constexpr uint32_t kDrawn = 2;    // drawn by Draw
  static constexpr uint32_t kHidden = 4;   // set by owners: not drawn
  static constexpr uint32_t kPlaying = 8;  // stepped
  static constexpr uint32_t kPaused = 16;  // set by owners: not stepped
  static constexpr int kNameSize = 64;
  // The sheet slot whose sub-textures are the mounts' sheets ("ride00"...).
  static constexpr int kRideSheetSlot = 57;

  // Told the row's event value when a row's time is up.
  using EventCallback = void (*)(CAnimeSlot* slot, int event, uintptr_t userData);

  // Empty: no table, no drawable, no name, flags 0, scale 1.
  void Reset();
  // In use on this table and drawable (neither owned), under the name
  // (cut to 63 characters): Reset, then flags = active.
  void Bind(const CCscvTable* table, CDrawTex* drawable, const char* name);

  // Selects the animation whose first row is named so (exact). With keep set,
  // the animation already selected under that name goes on untouched. The
  // drawable takes the first row's rectangle as it stands; owners call
  // SetFrame when it needs the sheet's conversions. False when no row has the
  // name: nothing changes.
  bool SetAnime(const char* name, bool keepIfSame = false);
  // Applies a row's rectangle to the drawable, converted for its texture
  // (whole image, mount sheet, named cell). Returns the drawn rectangle:
  // the drawable's offset and the size it was given.
  TexRect SetFrame(const tagAnimationTable* row);
  // SetFrame with the current row; an all-zero rectangle without one.
  TexRect ApplyFrame();
  // One step of the current row's clock. -1 without a table or drawable, else 0.
  int Step();
  // Submits the drawable when it is drawn and not hidden.
  void Draw();
  void Update() {
    Step();
    Draw();
  }

  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  // The selected animation's first row, or null.
  const tagAnimationTable* GetAnime() const;
  // The current row, or null.
  const tagAnimationTable* CurrentRow() const;
  int Frame() const { return frame_; }
  int Tick() const { return tick_; }
  const float* RowValues() const { return rowValues_; }
  const char* Name() const { return name_; }
  const CCscvTable* Table() const { return table_; }
  CDrawTex* Drawable() const { return drawable_; }
  void SetCallback(EventCallback callback, uintptr_t userData) { callback_ = callback, userData_ = userData; }

  // Whole-number size multiplier of the drawn rectangle, 1 when bound.
  int scale = 1;
  // Set: the table's rectangles are in the texture's own pixels; clear: in half-size units.
  bool highDefinition = false;

 private:
  // Row index of the table, or null when the table has no such row (or rows
  // that are not animation frames).
  const tagAnimationTable* TableRow(int64_t index) const;
  // Makes the row the current one: its owner values, and its rectangle unless it scrolls on from the last.
  void StartRow(const tagAnimationTable& row);
  void Scroll(const tagAnimationTable& row);

  char name_[kNameSize] = {};
  EventCallback callback_ = nullptr;
  uintptr_t userData_ = 0;
  const CCscvTable* table_ = nullptr;
  CDrawTex* drawable_ = nullptr;
  int32_t anime_ = -1;  // table index of the animation's first row
  float rowValues_[3] = {};
  int32_t frame_ = 0;
  int32_t tick_ = 0;
  uint32_t flags_ = 0;
};
