// The button guide: layouts by kind, activation and the per-frame draw.
#include "runtime/ui/system/OperateExpl.h"

#include <algorithm>

#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/LargeLayoutScope.h"
#include "runtime/ui/system/OperateExplTable.h"
#include "runtime/ui/system/SystemLayers.h"

namespace {

constexpr int kNewLookFirstGlyphStep = 44;
constexpr int kClassicFirstGlyphStep = 32;
constexpr int kNewLookGap = 38;
constexpr int kClassicGap = 16;
constexpr int kTextIndent = 12;
constexpr int kScreenWidth = 1280;
constexpr int kBackdropTop = 638;
constexpr int kBackdropHeight = 82;
constexpr int kFadeDelayFrames = 4;
constexpr int kFadeStep = 15;
constexpr float kSheetRegionY = 320.0f;
constexpr float kDirectionRegionX = 256.0f;

// One glyph of an item: a part of the large set, or a region of its sheet.
struct Glyph {
  uint32_t bits;
  int part;       // -1: a sheet region
  float sheetX;
};

// Drawing order within an item; the direction bits make one glyph.
constexpr Glyph kGlyphs[] = {
    {0x1, 37, 0},     {0x2, 36, 0},      {0x4, 38, 0},     {0x8, 35, 0},
    {0x1000, 48, 0},  {0x2000, 47, 0},   {0x10, 44, 0},    {0x20, 45, 0},
    {guide::kDirectionBits, -1, kDirectionRegionX},         {0x4000, 46, 0},
    {0x40, -1, 288},  {0x80, -1, 320},
};

// The direction arrows drawn over the direction glyph, in this order.
constexpr Glyph kDirectionOverlays[] = {{0x100, -1, 128}, {0x400, -1, 192}, {0x200, -1, 160}, {0x800, -1, 224}};

// The one guide shown at a time and its backdrop.
struct GuideState {
  OperateExpl* active = nullptr;
  bool activeFlag = false;
  int rows = 0;
  float depth = 0.0f;
  int alpha = 0;
  int frames = 0;
  bool dark = false;
};
GuideState g_guide;

int GlyphCount(uint32_t bits) {
  int count = 0;
  for (const Glyph& glyph : kGlyphs) count += (bits & glyph.bits) != 0 ? 1 : 0;
  return count;
}

void DrawSheetGlyph(CSystemUI& ui, float sheetX, float x, float y, float z) {
  ui.DrawSheetRectLarge(x, y, z, {sheetX, kSheetRegionY, 32.0f, 32.0f}, {0.0f, 0.0f, 32.0f, 32.0f}, colour::kWhite);
}

// Draws an item's glyphs from x, advancing x past them.
void DrawGlyphs(uint32_t bits, float& x, float y, float z) {
  CSystemUI* ui = CSystemUI::Current();
  for (const Glyph& glyph : kGlyphs) {
    if ((bits & glyph.bits) == 0) continue;
    if (ui != nullptr) {
      if (glyph.part >= 0) {
        ui->DrawLargePartWhite(glyph.part, x, y, z);
      } else {
        DrawSheetGlyph(*ui, glyph.sheetX, x, y, z);
        if (glyph.bits == guide::kDirectionBits) {
          for (const Glyph& overlay : kDirectionOverlays) {
            if ((bits & overlay.bits) != 0) DrawSheetGlyph(*ui, overlay.sheetX, x, y, z);
          }
        }
      }
    }
    x += static_cast<float>(OperateExpl::kGlyphStep);
  }
}

void DrawBar(int rows, float depth, int alpha) {
  const int top = kBackdropTop - OperateExpl::kRowStep * rows;
  const int height = kBackdropHeight + OperateExpl::kRowStep * rows;
  DrawRect(system_layer::kBackdrop, 0.0f, static_cast<float>(top), static_cast<float>(kScreenWidth),
           static_cast<float>(height), depth - 1.0f, DrawPacket::kScreenSpriteCopy,
           static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

void DrawBackdrop() { DrawBar(g_guide.rows, g_guide.depth, g_guide.dark ? 2 * g_guide.alpha : g_guide.alpha); }

void SetGuideText(const char* text) { SetTextSlot(0, text, OperateExpl::kTextSlot, 0, 0.0f, 0); }

}  // namespace

OperateExpl::OperateExpl(int kind, float depth) : kind_(kind), depth_(depth), mode_(LookFlag() ? 1 : 0) {
  OperateExpl::Build();
}

OperateExpl::OperateExpl(int mode, int kind, float depth) : kind_(kind), depth_(depth), mode_(mode) {
  OperateExpl::Build();
}

OperateExpl::OperateExpl(float depth, int mode) : depth_(depth), mode_(mode) {}

OperateExpl::~OperateExpl() {
  // At shutdown the game state may be gone already; nothing is left to clear then.
  if (Global::Existing() != nullptr) SetGuideText("");
  items_.clear();
  if (g_guide.active == this) {
    g_guide.active = nullptr;
    g_guide.activeFlag = false;
  }
}

int OperateExpl::FirstGlyphStep() { return LookFlag() ? kClassicFirstGlyphStep : kNewLookFirstGlyphStep; }
int OperateExpl::ItemGap() { return LookFlag() ? kClassicGap : kNewLookGap; }

const char* OperateExpl::GuideText(int32_t id) {
  if (id >= guide::kBuiltInText) return guide::kAngleBracketText;
  return GetTextById(id);
}

void OperateExpl::AddItem(float& cursor, int row, uint32_t bits, const char* text) {
  SetGuideText(text);
  cursor -= kTextScale * static_cast<float>(GetTextSlotWidth(kTextSlot));
  const int glyphs = GlyphCount(bits);
  if (glyphs > 0) cursor -= static_cast<float>(FirstGlyphStep() + kGlyphStep * (glyphs - 1));
  items_.push_back({static_cast<int32_t>(cursor), kBottomRowY - kRowStep * row, bits, text});
  cursor -= static_cast<float>(ItemGap());
}

void OperateExpl::CentreRows(const float cursors[2]) {
  if (mode_ == 1 || mode_ == 2) return;
  for (int row = 0; row < 2; ++row) {
    // Move the row's extent, from its last item to the right edge, to the screen's middle.
    const float width = static_cast<float>(kRightEdge) - (cursors[row] + static_cast<float>(kNewLookGap));
    const auto shift = static_cast<int32_t>(width / 2.0f - 512.0f);
    for (Item& item : items_) {
      if (item.y == kBottomRowY - kRowStep * row) item.x += shift;
    }
  }
}

void OperateExpl::Build() {
  if (kind_ < 0 || kind_ > kPlainBar) return;
  items_.clear();
  rows_ = 0;
  if (kind_ == kPlainBar) return;
  LargeLayoutScope large;
  float cursors[2] = {static_cast<float>(kRightEdge), static_cast<float>(kRightEdge)};
  for (const guide::Entry& entry : guide::Layout(kind_)) {
    if (entry.text <= 0) continue;
    const char* text = GuideText(entry.text);
    if (text[0] == '\0') continue;
    const int row = entry.row > 0 ? 1 : 0;
    AddItem(cursors[row], row, entry.bits, text);
    rows_ = std::max(rows_, row);
  }
  CentreRows(cursors);
}

void OperateExpl::Draw() {
  if (kind_ == kPlainBar) {
    DrawBar(rows_, depth_, kFullAlpha);
    return;
  }
  for (const Item& item : items_) {
    float x = static_cast<float>(item.x);
    const auto y = static_cast<float>(item.y);
    DrawGlyphs(item.bits, x, y, depth_);
    if (!LookFlag()) x += static_cast<float>(kTextIndent);
    SetGuideText(item.text);
    DrawTextSlot(kTextSlot, x, y + 4.0f, depth_, kTextScale, kTextColour);
  }
  if (!items_.empty()) g_guide.activeFlag = false;
}

void OperateExpl::Activate() {
  if (items_.empty()) return;
  g_guide.active = this;
  g_guide.activeFlag = true;
  g_guide.rows = rows_;
  g_guide.depth = depth_;
  g_guide.alpha = kFullAlpha;
}

void OperateExpl::SetKind(int kind, int mode) {
  if (kind == kind_ && !items_.empty()) return;
  kind_ = kind;
  mode_ = mode;
  Build();
}

void OperateExpl::SetDepth(float depth) { depth_ = depth; }

void OperateExpl::Clear() {
  items_.clear();
  kind_ = kNone;
}

OperateWarning::OperateWarning(const int32_t textIds[4], float depth) : OperateExpl(depth, 1) {
  std::copy(textIds, textIds + 4, textIds_);
  OperateWarning::Build();
}

void OperateWarning::Build() {
  items_.clear();
  rows_ = 0;
  LargeLayoutScope large;
  float cursors[2] = {static_cast<float>(kRightEdge), static_cast<float>(kRightEdge)};
  // The fourth text stands rightmost; each text has the one button of its place.
  // Texts are shown as they stand: a '%' in one is a character like any other.
  for (int i = 3; i >= 0; --i) {
    if (textIds_[i] < 0) continue;
    const char* text = GuideText(textIds_[i]);
    if (text[0] == '\0') continue;
    AddItem(cursors[0], 0, 1u << i, text);
  }
  CentreRows(cursors);
}

void OperateWarning::SetTexts(const int32_t textIds[4], int mode) {
  std::copy(textIds, textIds + 4, textIds_);
  mode_ = mode;
  Build();
}

void UpdateOperateExpl() {
  if (!g_guide.activeFlag && g_guide.alpha == 0) return;
  LargeLayoutScope large;
  if (g_guide.activeFlag) {
    if (g_guide.active != nullptr) g_guide.active->Draw();
    g_guide.frames = 0;
    g_guide.alpha = OperateExpl::kFullAlpha;
    DrawBackdrop();
    return;
  }
  // No owner asked for it this frame: the glyphs are gone at once, the
  // backdrop holds for three frames and then fades.
  ++g_guide.frames;
  if (g_guide.frames >= kFadeDelayFrames) g_guide.alpha -= kFadeStep;
  if (g_guide.alpha <= 0) {
    g_guide.alpha = 0;
    return;
  }
  DrawBackdrop();
}

void SetGuideBackdropDark(bool dark) { g_guide.dark = dark; }
const OperateExpl* ActiveOperateExpl() { return g_guide.activeFlag ? g_guide.active : nullptr; }
int GuideBackdropAlpha() { return g_guide.alpha; }
