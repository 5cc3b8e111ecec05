// The text device: layout of texts into glyph cells, their drawing, the number glyphs and the name tags.
#include "runtime/text/CFontDevice.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "compat/Log.h"
#include "compat/image/ImageCodec.h"
#include "compat/win32/ShiftJis.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/text/FullWidth.h"
#include "runtime/text/TextTable.h"
#include "runtime/util/Crc32.h"
#include "runtime/util/StringUtil.h"

namespace {

// Lays a text out into glyph cells once and draws those cells as often as needed. SetText hashes
// the text and, when it differs from the slot's last one, replaces name tags and turns characters,
// spaces, line breaks and gamertags into cells with a colour and an advance. DrawText then only
// walks the cells. Reset reads the glyph tiles, on which pages and proportional widths depend, and
// empties the slots. SetNumberText fills the same cells from a separate number sheet. The small
// mode and the names are shared by all slots.
constexpr float kLineAdvance = 42.666668f;  // a line of full-size glyphs
constexpr float kSmallLineAdvance = 16.0f;
constexpr int kLineHeight = 42;
constexpr int kSmallLineHeight = 16;
constexpr int kNumberLineHeight = 26;
constexpr int kSmallNumberLineHeight = 10;
constexpr float kGlyphDepthStep = 0.01f;
// Used for both the advance and the drawing of a wide cell; if they differed, the text after a
// gamertag would overlap it or leave a gap.
constexpr float kWideTextScale = 0.8f;
constexpr size_t kExpandedSize = 1024;  // a text with its name tags replaced
constexpr size_t kLaidOutBytes = 255;   // of it, what is laid out
constexpr int kTagRepeats = 100;

// Indexed like the buffers in NameBuffer: tag n is replaced by name n, so both orders must change
// together.
constexpr const char* kNameTags[CFontDevice::kNames] = {"<YUSHA_NAME>", "<MAO_NAME__>", "<OUJO_NAME_>",
                                                        "<KISI_NAME_>", "<RANK_NAME_>"};
constexpr const char* kDefaultNameEntries[4] = {"Dori_DefName", "Satan_DefName", "Princess_DefName",
                                                "Knight_DefName"};
// Both full tags below begin with this, so one prefix test in Layout catches them.
constexpr const char* kWideTagStart = "<Gamertag_";
constexpr const char* kGhostTag = "<Gamertag_______>";
constexpr const char* kWinnerTag = "<Gamertag_win___>";

// Markup colours.
constexpr uint32_t kOrange = 0xFFFF9966u;
constexpr uint32_t kGreen = 0xFF6A880Fu;
constexpr uint32_t kGrey = 0xFF8D7865u;
constexpr uint32_t kGold = 0xFFB7A022u;
constexpr uint32_t kCrimson = 0xFF852230u;
constexpr uint32_t kPlaceholderColour = 0xFFFF00FFu;

constexpr int32_t GlyphTileId(int tile) { return MakeSubTextureId(CFontDevice::kGlyphSlot, tile); }

// The gap between the two lead ranges holds 0xA1 to 0xDF, which Layout reads as single-byte
// katakana.
bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
bool IsTrailByte(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

bool IsJapanese() {
  const char* suffix = DataLanguageSuffix();
  return suffix != nullptr && std::strcmp(suffix, "jpn") == 0;
}

}  // namespace

// The running values of one layout.
struct CFontDevice::LayoutState {
  int cells = 0;
  uint32_t colour = GlyphCell::kDrawColour;
  bool narrow = false;
  bool small = false;
  bool classic = false;
  bool japanese = false;
};

CFontDevice::CFontDevice() : CFontDevice(GameFontDeviceLinks(*Global::GetInstance())) {}

CFontDevice::CFontDevice(FontDeviceLinks links) : links_(std::move(links)), slots_(new TextSlot[kSlots]) {
  for (int i = 0; i < kSlots; ++i) {
    TextSlot& slot = slots_[i];
    ClearSlot(slot);
    if (links_.drawMgr != nullptr) {
      // The drawables share one owner id, by which the destructor releases them in one call.
      // Without a draw manager, texts can still be laid out and measured.
      slot.drawable = links_.drawMgr->CreateDrawTex(kDrawGroup, kOwnerId);
      if (slot.drawable != nullptr) {
        slot.drawable->packet.textureId = kTemplateTexture;
        slot.drawable->packet.kind = DrawPacket::kScreenSprite;  // text is drawn in screen space
      }
    }
  }
  // Set before InitDefaultNames, whose SetText calls read it.
  smallMode_ = 0;
  InitDefaultNames();
}

CFontDevice::~CFontDevice() {
  if (links_.drawMgr != nullptr) links_.drawMgr->ReleaseDrawTex(kOwnerId);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->ReleaseSlot(kTemplateTexture, true);
    graphics->ReleaseSlot(kTemplateTexture + 1, true);
  }
}

// Cells past a slot's glyph count are always empty, so clearing (and laying
// out anew) touches only the cells its last text used: a short text set in
// turn with others costs a few cells, not all 256.
void CFontDevice::ClearCells(TextSlot& slot) {
  // Relies on the old glyph count, so it has to run before a new layout writes cells or changes
  // the count.
  std::fill_n(slot.cells, std::clamp(slot.glyphCount, 0, int(TextSlot::kCells)), GlyphCell{});
  slot.glyphCount = 0;
}

void CFontDevice::ClearSlot(TextSlot& slot) {
  ClearCells(slot);
  slot.hash = 0;
  slot.revealStep = 0.0f;
  slot.revealCount = TextSlot::kRevealAll;
  slot.advanceSum = 0;
  slot.lineHeight = 0;
  slot.widestLine = 0;
  slot.totalHeight = 0;
  slot.lineSpacing = 0;
  slot.alignment = 0;
}

// Rebuilds what is known of the glyph tiles: where pages start, how wide each cell is and which
// tiles are textures. The slots are emptied because their cells hold tile ids and widths from the
// tiles read before.
void CFontDevice::Reset() {
  const bool classic = DataClassicLook();
  pages_.clear();
  tileWidths_.clear();
  tileStates_.clear();
  const auto builtIn = glyphs::BuiltInWidths();
  const int tiles = GetCatCount(kGlyphSlot);
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  for (int tile = 0; graphics != nullptr && tile < tiles; ++tile) {
    const CatEntry& entry = graphics->GetCatEntry(kGlyphSlot, tile);
    // A tile with "00" in its name starts a page. With such tiles at 0 and 8, page 1 begins at
    // tile 8 and its third tile is 10.
    if (std::strstr(entry.name, "00") != nullptr) pages_.push_back(tile);
    // The tile's size from its picture's header, so it is known before (or
    // without) a texture being made of it.
    uint32_t width = 0;
    uint32_t height = 0;
    if (entry.data == nullptr || !compat::image::PeekSize({entry.data, entry.size}, width, height)) width = height = 0;
    auto& widths = tileWidths_.emplace_back();
    // The built-in widths serve only 256-pixel-wide pictures outside the classic look. Other tiles
    // get equal cells, sized by picture height over cells per side; an unreadable picture has
    // height 0 and takes the small cell size.
    const bool fromTable = width == 256 && !classic && tile < glyphs::kWidthTiles;
    const int32_t cell = height > 0 ? int32_t(height / glyphs::kTileCells) : glyphs::kSmallCell;
    for (size_t i = 0; i < widths.size(); ++i) {
      widths[i] = fromTable ? builtIn[size_t(tile) * widths.size() + i] : GlyphWidth{0, cell};
    }
  }
  tileStates_.assign(tileWidths_.size(), kTileNotBuilt);
  for (int i = 0; i < kSlots; ++i) ClearSlot(slots_[i]);
  FindNumberGlyphs();
}

// A glyph tile becomes a texture when a text first needs it: most texts use
// a few of the pages, and decoding them all made the start slow. Layout runs
// only when a slot's text changes, so drawing never pays for this.
void CFontDevice::UseTile(int tile) {
  if (tile < 0 || size_t(tile) >= tileStates_.size() || tileStates_[size_t(tile)] != kTileNotBuilt) return;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  // The tile stays marked as not built, so the next layout that needs it tries again.
  if (graphics == nullptr || graphics->Device() == nullptr) return;  // nothing can be made yet
  // An existing texture is taken as it is. BuildCatAt runs only without one, and success is the
  // tile number coming back.
  if (graphics->GetTexture(GlyphTileId(tile)) != nullptr || graphics->BuildCatAt(kGlyphSlot, tile) == tile) {
    tileStates_[size_t(tile)] = kTileBuilt;
    return;
  }
  // Reported once; its glyphs draw as nothing, as an empty tile would.
  tileStates_[size_t(tile)] = kTileBroken;
  compat::LogLine("text: glyph tile %d (\"%s\") cannot be made a texture", tile,
                  graphics->GetCatEntry(kGlyphSlot, tile).name);
}

void CFontDevice::FindNumberGlyphs() {
  // The number glyphs are the 18 rows of the texture coordinate table from
  // the row "Num_0" on; their rectangles are in half-size pixels.
  haveNumbers_ = false;
  const CCscvTable* table = links_.texCoords ? links_.texCoords() : nullptr;
  const uint8_t* found = BalanceTables::FindByName(table, "Num_0");
  const auto* first = BalanceTables::BallanceRow(table, 0);
  if (found == nullptr || first == nullptr) return;
  // The difference counts 48-byte rows: a name found 480 bytes after row 0 gives base 10, and
  // glyph i is then row 10 + i.
  const int base = int(reinterpret_cast<const tagCscvBallance*>(found) - first);
  for (int i = 0; i < kNumberGlyphs; ++i) {
    const tagCscvBallance* row = BalanceTables::BallanceRow(table, base + i);
    // haveNumbers_ is still false here, so a partly read set is not used and SetNumberText makes
    // no cells.
    if (row == nullptr) return;  // the table ends before the last glyph
    numberRects_[size_t(i)] = TexRect{row->value[0], row->value[1], row->value[2], row->value[3]};
  }
  haveNumbers_ = true;
}

// Returns the number of cells, 0 for a refused or empty text, or -1 when the slot already holds
// this text. A text that is too long leaves the slot as it was, while an empty one clears it.
int CFontDevice::SetText(int page, int slotNumber, const char* text, uint32_t alignment, int lineSpacing,
                         float revealStep, float revealStart) {
  if (!ValidSlot(slotNumber) || text == nullptr) return 0;
  const size_t length = strnlen(text, kMaxTextBytes + 1);
  if (length > size_t(kMaxTextBytes)) return 0;
  TextSlot& slot = slots_[slotNumber];
  if (length == 0) {
    ClearSlot(slot);
    return 0;
  }
  // Taken before name tags are replaced, so a tagged text shows a changed name only after the
  // slot's hash is cleared or another text is set.
  const uint32_t hash = CalcCrc32(text, length);
  // Ends before alignment, spacing and reveal are stored: setting the same text every frame does
  // not restart its reveal, and new values for these are not taken over either.
  if (hash == slot.hash) return -1;
  slot.hash = hash;
  slot.revealStep = revealStep;
  slot.alignment = alignment;
  slot.lineSpacing = lineSpacing;
  // A step of 0 shows the whole text at once. A negative start delays the text, as DrawTextFade
  // counts it up to 0 first.
  slot.revealCount = revealStep == 0.0f ? TextSlot::kRevealAll : std::min(revealStart, TextSlot::kRevealAll);
  Layout(slot, text, ChooseMetrics(page));
  return slot.glyphCount;
}

// A half advance of 0 marks proportional text, for which LayoutGlyph uses the tile widths. Without
// pages the small mode's page is -1, which is never used as an index because LayoutGlyph handles
// empty pages first.
CFontDevice::Metrics CFontDevice::ChooseMetrics(int page) const {
  if (smallMode_ != 0) return {13.0f, 9.0f, GlyphPageCount() - 1};
  if (DataClassicLook()) return {26.0f, 18.0f, 0};
  return {26.0f, 0.0f, page >= 0 && page < GlyphPageCount() ? page : 0};
}

// The buffer out must hold kExpandedSize bytes. Tags are replaced in name order, so a tag inside
// an inserted name is expanded only if it belongs to a later name.
void CFontDevice::ExpandNameTags(const char* text, char* out) const {
  const size_t limit = kExpandedSize - 1;
  size_t length = strnlen(text, kMaxTextBytes - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
  for (int n = 0; n < kNames; ++n) {
    const char* name = const_cast<CFontDevice*>(this)->NameBuffer(n);
    const size_t nameLength = strnlen(name, kNameSize);  // a stored name may fill its 32 bytes
    const size_t tagLength = std::strlen(kNameTags[n]);
    size_t from = 0;
    for (int repeat = 0; repeat < kTagRepeats; ++repeat) {
      char* found = std::strstr(out + from, kNameTags[n]);
      if (found == nullptr) break;
      const size_t at = size_t(found - out);
      // For "Hi <YUSHA_NAME>!" (16 bytes, tag 12) and a 4-byte name, at is 3, inserted 4 and rest
      // 1; the new length is 8 and the search goes on at 7.
      const size_t inserted = std::min(nameLength, limit - at);
      const size_t rest = length - (at + tagLength);
      const size_t kept = std::min(rest, limit - (at + inserted));
      // The tail moves before the name is copied, or a name longer than its tag would overwrite
      // it. The ranges can overlap, hence memmove. Both sizes are cut to fit 1,023 bytes, so what
      // is lost is at the end.
      std::memmove(out + at + inserted, out + at + tagLength, kept);
      std::memcpy(out + at, name, inserted);
      length = at + inserted + kept;
      out[length] = '\0';
      from = at + inserted;  // a name holding its own tag is not expanded again
    }
  }
  // The cut can split a two-byte character; Layout then finds a lead byte followed by zero and
  // skips it.
  if (length > kLaidOutBytes) out[kLaidOutBytes] = '\0';
}

void CFontDevice::Layout(TextSlot& slot, const char* text, const Metrics& metrics) {
  char expanded[kExpandedSize];
  ExpandNameTags(text, expanded);

  ClearCells(slot);
  LayoutState state;
  state.small = smallMode_ != 0;
  state.classic = DataClassicLook();
  state.japanese = IsJapanese();
  slot.lineHeight = state.small ? kSmallLineHeight : kLineHeight;
  slot.totalHeight = slot.lineHeight;
  slot.advanceSum = 0;
  slot.widestLine = 0;
  widestSeen_ = 0;

  const auto* bytes = reinterpret_cast<const uint8_t*>(expanded);
  const size_t length = std::strlen(expanded);
  size_t at = 0;
  // Each pass consumes at least one byte and takes at most one cell, so NextCell has room whenever
  // it is called. Text beyond the last cell is dropped.
  while (at < length && state.cells < TextSlot::kCells) {
    const uint8_t c = bytes[at];
    // Tested before the switch, where '<' would only set the colour. A tag without '>' takes the
    // rest of the text.
    if (c == '<' && std::strncmp(expanded + at, kWideTagStart, std::strlen(kWideTagStart)) == 0) {
      const char* close = std::strchr(expanded + at, '>');
      const size_t tagLength = close != nullptr ? size_t(close - (expanded + at)) + 1 : length - at;
      LayoutWide(slot, state, expanded + at, tagLength);
      at += tagLength;
      continue;
    }
    switch (c) {
      case '<':
        state.colour = kOrange;
        ++at;
        continue;
      case '[':
        // The colour depends on the one in force: "[" alone gives grey, "<[" gives green. Closing
        // marks go back to the draw colour, not to the outer mark: in "<[a]b>" the b is no longer
        // orange.
        state.colour = state.colour == kOrange ? kGreen : kGrey;
        ++at;
        continue;
      case '{':
        state.colour = state.colour == kOrange ? kGold : state.classic ? kOrange : kCrimson;
        ++at;
        continue;
      case '>':
      case ']':
      case '}':
        state.colour = GlyphCell::kDrawColour;
        ++at;
        continue;
      case '|':
        state.narrow = !state.narrow;
        ++at;
        continue;
      default:
        break;
    }
    uint16_t code = 0;
    // Has to come before the ASCII range, which contains the backslash. Looking one byte ahead
    // stays inside the buffer because of the terminating zero.
    if (c == '\\' && bytes[at + 1] == 'n') {
      LayoutBreak(slot, state);
      at += 2;
      continue;
    }
    if (c >= 0x20 && c <= 0x7E) {
      code = fullwidth::FromAscii(c);
      at += 1;
    } else if (c >= 0xA1 && c <= 0xDF) {
      code = fullwidth::FromKatakana(c);
      at += 1;
    } else if (IsLeadByte(c) && IsTrailByte(bytes[at + 1])) {
      // Both bytes are consumed together, so a second byte of 0x5C or 0x7C is not mistaken for a
      // backslash or a narrow mark.
      code = static_cast<uint16_t>(c << 8 | bytes[at + 1]);
      at += 2;
    } else {
      ++at;  // not a character of the layout
      continue;
    }
    if (code == fullwidth::kSpace) {
      LayoutSpace(slot, state, metrics);
    } else {
      LayoutGlyph(slot, state, metrics, code);
    }
  }
  slot.glyphCount = state.cells;
  // The last line has no break after it, so its width is compared here. Lines of 52 and 78 leave
  // 52 in widestSeen_ at the break and end with 78.
  slot.widestLine = std::max(slot.widestLine, widestSeen_);
  widestSeen_ = slot.widestLine;
}

GlyphCell& CFontDevice::NextCell(TextSlot& slot, LayoutState& state, uint16_t code) {
  // The count is raised here, so callers find their cell at state.cells - 1. The code is stored
  // high byte first: 0x8140 becomes 0x81, 0x40.
  GlyphCell& cell = slot.cells[state.cells++];
  cell.used = 1;
  cell.code[0] = static_cast<uint8_t>(code >> 8);
  cell.code[1] = static_cast<uint8_t>(code & 0xFF);
  cell.colour = state.colour;
  return cell;
}

bool CFontDevice::LayoutWide(TextSlot& slot, LayoutState& state, const char* tag, size_t length) {
  // The tag is replaced only by a name that fits in its place; what is left
  // (a longer name, or no name) shows as the tag itself.
  char text[64];
  const size_t kept = std::min(length, sizeof text - 1);
  std::memcpy(text, tag, kept);
  text[kept] = '\0';
  const char* ghost = links_.ghostOwnerName ? links_.ghostOwnerName() : nullptr;
  if (ghost != nullptr) ReplaceString(text, kGhostTag, ghost);
  const char* winner = links_.versusWinnerName ? links_.versusWinnerName() : nullptr;
  if (winner != nullptr) ReplaceString(text, kWinnerTag, winner);

  // The whole tag takes one cell and so appears in one step of a reveal.
  GlyphCell& cell = NextCell(slot, state, uint16_t(GlyphCell::kWideCode << 8 | GlyphCell::kWideCode));
  const std::u16string wide = compat::win32::Utf8ToUtf16(text);
  cell.wideLength = static_cast<uint8_t>(std::min<size_t>(wide.size(), GlyphCell::kWideChars));
  std::copy_n(wide.begin(), cell.wideLength, cell.wide);
  CWin32Font* renderer = CWin32Font::Instance();
  // Only the characters kept in the cell are measured, to match what DrawWideCell shows. A width
  // of 100 gives an advance of 80; without a font renderer it is 0.
  const int width = renderer != nullptr ? renderer->GetTextWidth(std::u16string_view(cell.wide, cell.wideLength)) : 0;
  SetCellAdvance(slot, state.cells - 1, float(width) * kWideTextScale);
  return true;
}

void CFontDevice::LayoutBreak(TextSlot& slot, LayoutState& state) {
  GlyphCell& cell = NextCell(slot, state, 0);
  cell.code[0] = '\n';
  // During layout widestLine is the width of the current line, so it is saved before it restarts
  // at 0.
  widestSeen_ = std::max(widestSeen_, slot.widestLine);
  slot.widestLine = 0;
  // With a spacing of 4, int(4 + 42.67) adds 46, so two full-size lines are 42 + 46 = 88 high.
  slot.totalHeight += static_cast<int>(float(slot.lineSpacing) + kLineAdvance);
}

void CFontDevice::LayoutSpace(TextSlot& slot, LayoutState& state, const Metrics& metrics) {
  NextCell(slot, state, 0);  // no code: an empty cell
  float advance;
  // The narrow mark wins over the Japanese full-width space. Proportional text takes a fixed 10,
  // or 14 on page 1.
  if (state.narrow) {
    advance = state.small ? 9.0f : 18.0f;
  } else if (state.japanese) {
    advance = state.small ? 13.0f : 26.0f;
  } else if (metrics.halfAdvance == 0.0f && !tileWidths_.empty()) {
    advance = metrics.page == 1 ? 14.0f : 10.0f;
  } else {
    advance = state.small ? 9.0f : 18.0f;
  }
  SetCellAdvance(slot, state.cells - 1, advance);
}

uint16_t CFontDevice::PadButton(uint16_t code) const {
  // With a game pad the face-button symbols of the texts become its lettered buttons.
  struct Swap {
    uint16_t symbol;
    uint16_t button;
  };
  static constexpr Swap kSwaps[] = {
      {0x81A2, 0x86D7},  // △: Y
      {0x819B, 0x86C0},  // ○: B
      {0x817E, 0x86BF},  // ×: A
      {0x81A0, 0x86D6},  // □: X
  };
  // The swap happens during layout, so after a change of controller a text keeps its symbols until
  // it is laid out again.
  if (links_.save == nullptr || links_.save->controllerType != 1) return code;
  for (const Swap& swap : kSwaps) {
    if (swap.symbol == code) return swap.button;
  }
  return code;
}

GlyphWidth CFontDevice::TileWidth(int tile, int column, int row) const {
  if (tile < 0 || size_t(tile) >= tileWidths_.size()) return GlyphWidth{0, glyphs::kLargeCell};
  return tileWidths_[size_t(tile)][size_t(row * glyphs::kTileCells + column)];
}

void CFontDevice::LayoutGlyph(TextSlot& slot, LayoutState& state, const Metrics& metrics, uint16_t code) {
  // Swapped before the lookup, so glyph, stored code and width all belong to the button.
  const uint16_t shown = PadButton(code);
  const int entry = index_.Find(shown);
  GlyphCell& cell = NextCell(slot, state, shown);
  const int i = state.cells - 1;
  const float cellTexels = (state.classic || state.small) ? float(glyphs::kSmallCell) : float(glyphs::kLargeCell);
  const float drawSize = state.small ? 16.0f : 32.0f;
  cell.glyphSize = cellTexels;
  cell.width = cell.height = drawSize;

  if (entry < 0) {
    // A character the pages lack shows as the missing-glyph picture, in magenta.
    const float side = cellTexels * glyphs::kPlaceholderCells;
    cell.textureId = GlyphTileId(glyphs::kPlaceholderTile);
    UseTile(glyphs::kPlaceholderTile);
    cell.srcU = cell.srcV = 0.0f;
    cell.srcW = cell.srcH = side;
    cell.colour = kPlaceholderColour;
    SetCellAdvance(slot, i, metrics.fullAdvance);
    return;
  }

  const glyphs::CellPlace place = glyphs::PlaceOf(entry);
  int tile = -1;
  // Without pages the glyph is cut from tile 0 by its column and row over the whole set; with
  // pages, by its tile and the position inside that tile.
  if (pages_.empty()) {
    cell.textureId = GlyphTileId(0);
    UseTile(0);
    cell.srcU = float(place.column) * cellTexels;
    cell.srcV = float(place.row) * cellTexels;
  } else {
    tile = pages_[size_t(std::clamp(metrics.page, 0, GlyphPageCount() - 1))] + place.tile;
    cell.textureId = GlyphTileId(tile);
    cell.srcU = float(place.tileColumn) * cellTexels;
    cell.srcV = float(place.tileRow) * cellTexels;
  }
  cell.srcW = cell.srcH = cellTexels;
  if (tile >= 0) UseTile(tile);

  const bool proportional = metrics.halfAdvance == 0.0f && !tileWidths_.empty();
  GlyphWidth width{};
  if (proportional) {
    width = TileWidth(tile, place.tileColumn, place.tileRow);
    // The source shrinks to the glyph's own part of the cell: with left 3 and width 11 it starts 3
    // texels further right and is 11 wide, and the proportional advance is 13.
    cell.srcU += float(width.left);
    cell.srcW = float(width.width);
    cell.width = float(width.width);
  }
  const bool narrowGlyph = glyphs::Table()[size_t(entry)].narrow != 0;
  // The full advance goes to Japanese text and, outside the small size, to wide glyphs of text
  // that is not proportional. A narrow mark turns both off.
  if (!state.narrow && (state.japanese || (!proportional && !narrowGlyph && !state.small))) {
    SetCellAdvance(slot, i, metrics.fullAdvance);
    // The cell before is widened too: in full-size classic text that is not Japanese, a space of
    // 18 becomes 26 when a wide glyph follows.
    if (i > 0) ReplaceCellAdvance(i - 1, slot, metrics.fullAdvance);
  } else if (proportional) {
    SetCellAdvance(slot, i, float(width.width + 2));
  } else {
    SetCellAdvance(slot, i, metrics.halfAdvance > 0.0f ? metrics.halfAdvance : 18.0f);
  }
}

void CFontDevice::SetCellAdvance(TextSlot& slot, int i, float advance) {
  if (i < 0 || i >= TextSlot::kCells) return;
  GlyphCell& cell = slot.cells[i];
  // Only the difference of the whole-pixel advances is added, so changing a cell from 18 to 26
  // adds 8 to both sums and does not count it twice.
  const int change = int(advance) - int(cell.advance);
  cell.advance = advance;
  slot.widestLine += change;
  slot.advanceSum += change;
}

void CFontDevice::ReplaceCellAdvance(int i, TextSlot& slot, float advance) {
  if (i < 0 || i >= TextSlot::kCells) return;
  const GlyphCell& cell = slot.cells[i];
  // A line break must not carry the advance: the next line would start indented.
  if (cell.IsWide() || cell.IsLineBreak()) return;
  SetCellAdvance(slot, i, advance);
}

int CFontDevice::GetNumberGlyph(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  // The order is that of the glyph rows after the ten digits: '-' is 10, ',' is 11 and '/' is 17.
  static constexpr char kOthers[] = "-,LVHPG/";
  for (int i = 0; kOthers[i] != '\0'; ++i) {
    if (kOthers[i] == character) return 10 + i;
  }
  return -1;
}

int CFontDevice::SetNumberText(int slotNumber, const char* text, uint32_t alignment) {
  if (!ValidSlot(slotNumber) || text == nullptr) return 0;
  if (strnlen(text, kMaxTextBytes + 1) > size_t(kMaxTextBytes)) {
    DispPrintf("[FONT]", "文字数オーバー");
    return 0;
  }
  TextSlot& slot = slots_[slotNumber];
  // This also clears the hash, so a later SetText on the slot is not taken for a repeat.
  ClearSlot(slot);
  const bool small = smallMode_ != 0;
  const float width = small ? 8.0f : 16.0f;
  const float height = small ? 10.0f : 20.0f;
  const float sourceScale = small ? 1.0f : 2.0f;
  if (slot.drawable != nullptr) {
    slot.drawable->packet.width = width;
    slot.drawable->packet.height = height;
  }
  int count = 0;
  for (const char* c = text; *c != '\0' && count < TextSlot::kCells; ++c) {
    const int glyph = GetNumberGlyph(*c);
    // A character without a number glyph takes no cell: "1 2" becomes two cells.
    if (glyph < 0 || !haveNumbers_) continue;
    const TexRect& source = numberRects_[size_t(glyph)];
    GlyphCell& cell = slot.cells[count++];
    cell.used = 1;
    cell.code[0] = static_cast<uint8_t>(*c);
    cell.textureId = kNumberSlot;
    cell.srcU = source.x * sourceScale;
    cell.srcV = source.y * sourceScale;
    cell.srcW = source.width * sourceScale;
    cell.srcH = source.height * sourceScale;
    cell.width = width;
    cell.height = height;
    cell.glyphSize = 13.0f;
    cell.advance = 14.0f;
    cell.colour = GlyphCell::kDrawColour;
  }
  slot.glyphCount = count;
  slot.alignment = alignment;
  // Three full-size digits give a sum of 64 and a widestLine of 48. DrawText shifts by the
  // difference of 16: half of it when centred, all of it when right-aligned. In small mode both
  // are equal and nothing shifts.
  slot.advanceSum = small ? count * 8 : static_cast<int32_t>(float(count) * 21.333334f);
  slot.widestLine = count * (small ? 8 : 16);
  slot.lineHeight = small ? kSmallNumberLineHeight : kNumberLineHeight;
  slot.totalHeight = slot.lineHeight;
  return count;
}

void CFontDevice::DrawText(int slotNumber, float x, float y, float z, float scale, uint32_t colour) {
  if (!ValidSlot(slotNumber)) return;
  const TextSlot& slot = slots_[slotNumber];
  const bool small = smallMode_ != 0;
  const float startX = x;
  const float spread = float(slot.advanceSum - slot.widestLine);
  switch (slot.alignment & TextSlot::kAlignMask) {
    case TextSlot::kAlignCentre:
      x += spread * scale / 2.0f;
      break;
    case TextSlot::kAlignRight:
      x += spread * scale;
      break;
    default:
      break;
  }
  if ((slot.alignment & TextSlot::kAtY) == 0) {
    // A full-size number line is 26 high: 26 - 42.67 is cut to -16, so y drops by 16 at scale 1. A
    // text line of 42 gives 0. With kAtY set, y is used as passed.
    const float lift = small ? float(slot.lineHeight - kSmallLineHeight)
                             : static_cast<float>(static_cast<int>(float(slot.lineHeight) - kLineAdvance));
    y += scale * lift;
  }
  CDrawTex* drawable = slot.drawable;
  if (drawable != nullptr) {
    drawable->packet.y = y;
    drawable->packet.depth = z;
    drawable->packet.scaleX = drawable->packet.scaleY = scale;
  }
  const float lineStep = float(slot.lineSpacing) + (small ? kSmallLineAdvance : kLineAdvance);
  int drawn = 0;
  // The reveal counts cells, line breaks included: 2.5 lets cells 0, 1 and 2 through.
  for (int i = 0; i < slot.glyphCount && float(i) < slot.revealCount; ++i) {
    const GlyphCell& cell = slot.cells[i];
    if (cell.IsLineBreak()) {
      x = startX;
      y += lineStep;
    } else if (cell.IsWide()) {
      // With wide text off, the cell still moves x below, so the text after it keeps its place.
      if (wideTextMode_ != 0) DrawWideCell(cell, x, y, scale, colour);
    } else if (cell.textureId != -1 && drawable != nullptr) {
      // Markup replaces only the colour, and the caller's alpha stays, so fades work on marked
      // text: 0x80FFFFFF with orange gives 0x80FF9966.
      const uint32_t argb =
          cell.colour == GlyphCell::kDrawColour ? colour : (colour & 0xFF000000u) | (cell.colour & 0x00FFFFFFu);
      drawable->packet.textureId = cell.textureId;
      drawable->packet.SetColour(argb);
      drawable->DrawEx({cell.srcU, cell.srcV, cell.srcW, cell.srcH}, {cell.offsetX, cell.offsetY, cell.width, cell.height},
                       x, y, z + kGlyphDepthStep * float(drawn++), scale, scale, 0.0f);
    }
    x += scale * cell.advance;
  }
}

void CFontDevice::DrawWideCell(const GlyphCell& cell, float x, float y, float scale, uint32_t colour) {
  CWin32Font* renderer = CWin32Font::Instance();
  if (renderer == nullptr || cell.wideLength == 0) return;
  const float textScale = scale * kWideTextScale;
  renderer->BeginScaledText(textScale);
  renderer->DrawTextAt(std::u16string_view(cell.wide, cell.wideLength), int(x), int(y), colour);
  renderer->EndScaledText();
}

void CFontDevice::DrawTextFade(int slotNumber, float x, float y, float z, float scale, uint32_t colour) {
  DrawText(slotNumber, x, y, z, scale, colour);
  if (!ValidSlot(slotNumber)) return;
  TextSlot& slot = slots_[slotNumber];
  // Up to 0 the count rises by 1 per draw, whatever the step: a start of -2 gives three empty
  // draws (-2, -1, 0) and the fourth shows the first cell. After that revealStep applies.
  if (slot.revealCount <= 0.0f) {
    slot.revealCount += 1.0f;
  } else if (slot.revealCount < TextSlot::kRevealAll) {
    slot.revealCount += slot.revealStep;
  }
}

bool CFontDevice::TakeSmallMode() {
  const bool was = smallMode_ != 0;
  // The hashes are left alone, so texts already laid out keep their small cells.
  smallMode_ = 0;
  return was;
}

void CFontDevice::SetModeAndClear(uint8_t value) {
  smallMode_ = value;
  // Without this, setting the same text again would return -1 and keep the cells of the old mode.
  for (int i = 0; i < kSlots; ++i) slots_[i].hash = 0;
}

char* CFontDevice::NameBuffer(int n) {
  // The index is not checked here; callers pass 0 to kNames - 1. Writing through the result
  // changes the save block when one is linked.
  if (links_.save == nullptr) return ownNames_[n];
  SaveData& save = *links_.save;
  char* const buffers[kNames] = {save.doriName, save.satanName, save.princessName, save.knightName, save.rankName};
  return buffers[n];
}

bool CFontDevice::SetTagName(int n, const char* name) {
  // At most 31 bytes are accepted, leaving room for the zero. The buffer is wiped before the copy,
  // so name must not point into it.
  if (n < 0 || n >= kNames || name == nullptr || strnlen(name, kNameSize) >= size_t(kNameSize)) return false;
  char* buffer = NameBuffer(n);
  std::memset(buffer, 0, kNameSize);
  std::memcpy(buffer, name, std::strlen(name));
  return true;
}

const char* CFontDevice::GetTagName(int n) {
  if (n < 0 || n >= kNames) return "";
  const char* buffer = NameBuffer(n);
  const size_t length = strnlen(buffer, kNameSize);
  // A stored name may lack its zero, so a terminated copy is returned. It holds until the next
  // call for the same n.
  std::memcpy(tagCopies_[n], buffer, length);
  tagCopies_[n][length] = '\0';
  return tagCopies_[n];
}

// Runs in the constructor and overwrites all the names, in the save block if one is linked. A name
// without a source text becomes empty.
void CFontDevice::InitDefaultNames() {
  for (int n = 0; n < kNames; ++n) {
    const char* source = nullptr;
    if (n == kRankName) {
      source = GetTextById(kRankNameText);
    } else if (links_.settingText) {
      source = links_.settingText(kDefaultNameEntries[n]);
    }
    // Laid out once, the name is stored as its full-width codes (a blank for
    // a cell without one), so stored default names are full-width; it keeps
    // its terminating zero within the 32 bytes.
    char name[kNameSize] = {};
    // A result of -1 passes too: the slot then still holds the cells of this same text.
    if (source != nullptr && SetText(0, kNameSlot, source, 0, 0, 0.0f, 0.0f) != 0) {
      const TextSlot& slot = slots_[kNameSlot];
      size_t length = 0;
      // The last pair that fits goes to bytes 28 and 29, so a name has at most 15 characters.
      for (int i = 0; i < slot.glyphCount && length + 2 < sizeof name; ++i) {
        const GlyphCell& cell = slot.cells[i];
        if (cell.IsLineBreak() || cell.IsWide()) continue;
        const uint16_t code = cell.Code() != 0 ? cell.Code() : fullwidth::kSpace;
        name[length++] = static_cast<char>(code >> 8);
        name[length++] = static_cast<char>(code & 0xFF);
      }
    }
    std::memcpy(NameBuffer(n), name, kNameSize);
  }
}

void CFontDevice::SetSlotAdvance(int slot, float advance) {
  if (!ValidSlot(slot)) return;
  TextSlot& cells = slots_[slot];
  for (int i = 0; i < cells.glyphCount; ++i) ReplaceCellAdvance(i, cells, advance);
}

void CFontDevice::SetCellAdvanceAt(int slot, int i, float advance) {
  // Cells past the glyph count are refused, since ClearCells would not reset them. Unlike
  // SetSlotAdvance, this also changes line-break and gamertag cells.
  if (!ValidSlot(slot) || i < 0 || i >= slots_[slot].glyphCount) return;
  SetCellAdvance(slots_[slot], i, advance);
}

// An invalid number gives slot 0, as a reference cannot be null.
const TextSlot& CFontDevice::Slot(int slot) const { return slots_[ValidSlot(slot) ? slot : 0]; }

int CFontDevice::TextWidth(int slot) const { return ValidSlot(slot) ? slots_[slot].widestLine : 0; }

int CFontDevice::TextHeight(int slot) const { return ValidSlot(slot) ? slots_[slot].totalHeight : 0; }
