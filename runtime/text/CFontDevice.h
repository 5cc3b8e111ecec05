// CFontDevice: the text device: 49 text slots laid out from Shift-JIS texts into bitmap glyphs and drawn through the draw manager.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/draw/DrawPacket.h"
#include "runtime/text/FontDeviceLinks.h"
#include "runtime/text/GlyphIndex.h"
#include "runtime/text/GlyphTable.h"
#include "runtime/text/TextSlot.h"

// Texts come from the language text table or are built by the scenes; a
// slot lays its text out only when it changes, so a scene may set the same
// text every frame and draw it at no more cost than one packet per glyph.
class CFontDevice {
 public:
  static constexpr int kSlots = 49;
  static constexpr int kMaxTextBytes = 512;
  static constexpr int kNames = 5;
  static constexpr int kNameSize = 32;
  static constexpr uint32_t kOwnerId = 0xF0000000u;
  static constexpr int kDrawGroup = 4;
  static constexpr int32_t kTemplateTexture = 66;
  static constexpr int kGlyphSlot = 68;   // the texture slot of the glyph tiles
  static constexpr int kNumberSlot = 64;  // the texture slot of the number glyphs
  static constexpr int kNumberGlyphs = 18;
  static constexpr int kNameSlot = 22;  // where default names are laid out
  static constexpr int kRankNameText = 345;
  // Name tags, in the order of the name buffers.
  enum NameTag { kHeroName = 0, kEvilLordName = 1, kPrincessName = 2, kKnightName = 3, kRankName = 4 };

  // The game's links (Global's draw manager, save block and tables).
  CFontDevice();
  // Clears the slots, binds the name buffers to the save block, creates the
  // slot drawables and sets the default names.
  explicit CFontDevice(FontDeviceLinks links);
  // Releases the slot drawables and the text textures.
  virtual ~CFontDevice();
  CFontDevice(const CFontDevice&) = delete;
  CFontDevice& operator=(const CFontDevice&) = delete;

  // Finds the pages and widths of texture slot 68's glyph tiles (each tile
  // becomes a texture when a text first uses it), empties every slot and
  // finds the number glyphs. At start and after a look switch.
  void Reset();

  // Lays text out in a slot: the glyph count, 0 for a refused call (slot
  // outside 0-48, no text, more than 512 bytes) or an empty text (which
  // empties the slot), -1 when the slot holds that text already (it is left
  // as it is, reveal included). A reveal step of 0 shows the text whole.
  int SetText(int page, int slot, const char* text, uint32_t alignment, int lineSpacing, float revealStep,
              float revealStart);
  int SetTextPage0(int slot, const char* text, uint32_t alignment, int lineSpacing, float revealStep,
                   float revealStart) {
    return SetText(0, slot, text, alignment, lineSpacing, revealStep, revealStart);
  }
  // Lays text out in number glyphs (digits and , - / G H L P V); characters
  // without one are left out. 0 for a refused call.
  int SetNumberText(int slot, const char* text, uint32_t alignment);
  int SetNumberTextSlot(int slot, const char* text, uint32_t alignment) { return SetNumberText(slot, text, alignment); }

  // Submits the slot's revealed glyphs at (x, y), depth z, scaled, in colour
  // (ARGB; marked-up glyphs keep their colour and take its alpha).
  void DrawText(int slot, float x, float y, float z, float scale, uint32_t colour);
  void DrawText2D(int slot, float x, float y, float scale, uint32_t colour = 0xFFFFFFFFu) {
    DrawText(slot, x, y, 10000.0f, scale, colour);
  }
  // Draws, then reveals more: one cell while the count is 0 or below, else
  // the step while not all is shown.
  void DrawTextFade(int slot, float x, float y, float z, float scale, uint32_t colour);

  // The small-glyph switch (the 480 x 270 layout).
  void SetSmallMode() { smallMode_ = 1; }
  bool TakeSmallMode();
  // Sets the switch and has every slot lay its next text out again.
  void SetModeAndClear(uint8_t value);
  bool SmallMode() const { return smallMode_ != 0; }
  // Wide-text cells (names of other players) are drawn only while set.
  void SetWideTextDrawing(uint8_t value) { wideTextMode_ = value; }

  // Name tag n (0-4) becomes name when it is shorter than 32 bytes.
  bool SetTagName(int n, const char* name);
  // Name tag n, always terminated (a stored name may fill all 32 bytes); "" for n outside 0-4.
  const char* GetTagName(int n);
  // The four mode names from the string list and the rank name from text
  // 345, each stored in full-width characters.
  void InitDefaultNames();

  // 0-17, or -1 for a character without a number glyph.
  static int GetNumberGlyph(char character);

  // Layout helpers: set (or replace) the advance of cell i (below 256),
  // keeping the slot's running line width and sum of advances in step.
  // Replacing leaves wide-text cells and line breaks alone.
  void SetCellAdvance(TextSlot& slot, int i, float advance);
  void ReplaceCellAdvance(int i, TextSlot& slot, float advance);
  // Every cell of a laid-out slot takes the same advance (a fixed-pitch name
  // line); a slot number outside the device changes nothing.
  void SetSlotAdvance(int slot, float advance);
  // Cell i of a laid-out slot takes the advance (a row of keys spaced to
  // their places); a slot or cell outside the laid-out text changes nothing.
  void SetCellAdvanceAt(int slot, int i, float advance);

  // Read-backs.
  const TextSlot& Slot(int slot) const;
  // The widest line of a slot in pixels; 0 for a slot outside 0-48.
  int TextWidth(int slot) const;
  int TextHeight(int slot) const;
  int GlyphPageCount() const { return static_cast<int>(pages_.size()); }
  int WidestLineSeen() const { return widestSeen_; }
  bool HasNumberGlyphs() const { return haveNumbers_; }

 private:
  struct Metrics {
    float fullAdvance;
    float halfAdvance;  // 0: proportional widths from the tiles
    int page;
  };
  struct LayoutState;

  bool ValidSlot(int slot) const { return slot >= 0 && slot < kSlots; }
  void ClearCells(TextSlot& slot);
  void ClearSlot(TextSlot& slot);
  Metrics ChooseMetrics(int page) const;
  void Layout(TextSlot& slot, const char* text, const Metrics& metrics);
  // Copies text with the name tags replaced; cut to 255 bytes.
  void ExpandNameTags(const char* text, char* out) const;
  bool LayoutWide(TextSlot& slot, LayoutState& state, const char* tag, size_t length);
  void LayoutBreak(TextSlot& slot, LayoutState& state);
  void LayoutSpace(TextSlot& slot, LayoutState& state, const Metrics& metrics);
  void LayoutGlyph(TextSlot& slot, LayoutState& state, const Metrics& metrics, uint16_t code);
  GlyphCell& NextCell(TextSlot& slot, LayoutState& state, uint16_t code);
  GlyphWidth TileWidth(int tile, int column, int row) const;
  // Makes the glyph tile's texture when a layout first needs it.
  void UseTile(int tile);
  void FindNumberGlyphs();
  void DrawWideCell(const GlyphCell& cell, float x, float y, float scale, uint32_t colour);
  char* NameBuffer(int n);
  uint16_t PadButton(uint16_t code) const;

  FontDeviceLinks links_;
  std::unique_ptr<TextSlot[]> slots_;
  std::array<TexRect, kNumberGlyphs> numberRects_{};
  bool haveNumbers_ = false;
  // Name buffers when there is no save block, and terminated copies for GetTagName.
  char ownNames_[kNames][kNameSize] = {};
  char tagCopies_[kNames][kNameSize + 1] = {};
  // Sub-texture indices of slot 68 that start a glyph page.
  std::vector<int> pages_;
  // Per tile of slot 68: 8 x 8 (left, width) pairs.
  std::vector<std::array<GlyphWidth, glyphs::kTileCells * glyphs::kTileCells>> tileWidths_;
  // Per tile of slot 68: whether its texture is made yet.
  enum TileState : uint8_t { kTileNotBuilt, kTileBuilt, kTileBroken };
  std::vector<TileState> tileStates_;
  int widestSeen_ = 0;
  uint8_t smallMode_ = 0;
  uint8_t wideTextMode_ = 0;
  GlyphIndex index_;
};
