// The status and equipment window: its lists of obtained equipment, the part grid and carousel it moves through, and its draw.
#include "modes/dori/CDoriStatusWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriItemIcon.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/menu/SlideInfoBase.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"
#include "world/draw/CDrawDori.h"

namespace {


// Left and right repeat as the menus' up and down do: 21 frames after the
// press, then every 6, without restarting the key's count.
bool CursorKey(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

// The part grid: column 1 holds head, body and foot; the hands sit beside the body.
constexpr int kGrid[CDoriStatusWindow::kGridSize][CDoriStatusWindow::kGridSize] = {
    {CDoriStatusWindow::kNoPart, kPartHead, CDoriStatusWindow::kNoPart},
    {kPartRightHand, kPartBody, kPartLeftHand},
    {CDoriStatusWindow::kNoPart, kPartFoot, CDoriStatusWindow::kNoPart},
};

// The window covers the scene under it (the world map's picture, a town's
// street): it draws on the system UI's layer, where its frame and texts are.
constexpr int kDrawLayer = 4;
constexpr float kStatusGuideDepth = 220.0f;
using dori::kWhite;
constexpr uint32_t kDim = 0x7F000000u;
using dori::kScreenWidth;
using dori::kScreenHeight;
// Screen places.
constexpr float kFrameX = 64.0f;
constexpr float kFrameY = 376.0f;
constexpr float kFrameWidth = 1152.0f;
constexpr float kFrameHeight = 256.0f;
constexpr float kFigureX = 224.0f;
constexpr float kFigureY = 476.0f;
constexpr float kCarouselCentre = 640.0f;
constexpr float kCarouselY = 180.0f;
constexpr int kCarouselReach = 5;
constexpr float kCarouselCell = 62.0f;
constexpr float kNameY = 296.0f;
constexpr int kTextSlot = 48;
constexpr const char* kEmptyLabel = "ItemEmpty";
// The six status rows: label sprite, label x, value x, y, and the item value shown.
struct StatusRow {
  int sprite;
  float labelX;
  float valueX;
  float y;
  int stat;  // index into a part's seven values
};
// Indices into the array RowValues() fills, so the two orders must stay in step. Index 0 is the
// maximum HP, which has no row in this window.
constexpr int kAtk = 1, kDef = 2, kWeight = 3, kSpeed = 4, kHit = 5, kDodge = 6;
constexpr StatusRow kStatusRows[] = {
    {104, 784.0f, 912.0f, 420.0f, kAtk},    {105, 784.0f, 912.0f, 484.0f, kDef},
    {107, 784.0f, 912.0f, 548.0f, kSpeed},  {122, 960.0f, 1088.0f, 420.0f, kWeight},
    {108, 960.0f, 1088.0f, 484.0f, kHit},   {109, 960.0f, 1088.0f, 548.0f, kDodge},
};
// Attribute n is drawn with sprite 110 + n, so 0 to 5 use sprites 110 to 115.
constexpr int kFirstAttributeSprite = 110;
constexpr int kLastAttribute = 5;
constexpr float kAttributeX = 736.0f;
constexpr float kAttributeY = 420.0f;
constexpr int32_t kWeaponKind = 5;
// The worn parts' icon centres, by part.
struct Place {
  float x;
  float y;
};
constexpr Place kPartPlaces[CDoriStatusWindow::kParts] = {
    {592.0f, 444.0f}, {592.0f, 508.0f}, {592.0f, 572.0f}, {528.0f, 508.0f}, {656.0f, 508.0f}};
// The frame under an icon (texture 61) and the not-found-here mark over it (texture 62).
constexpr int32_t kFrameTexture = 61;
constexpr float kFrameU = 0.0f;
constexpr float kFrameV = 96.0f;
constexpr float kMarkU = 960.0f;
constexpr float kMarkV = 960.0f;

// "|＋%3d|", "|－%3d|" or "|　%3d|": the sign as a wide character, the number narrow.
void FormatSigned(char* out, size_t size, int32_t value) {
  const char* sign = value > 0 ? "\x81\x7B" : value < 0 ? "\x81\x7C" : "\x81\x40";
  // The value is widened before llabs because the lowest int32_t has no positive counterpart in 32
  // bits. The number is printed without its own sign, padded to three places: -12 gives the minus
  // character, then a space and 12.
  std::snprintf(out, size, "|%s%3lld|", sign, std::llabs(static_cast<long long>(value)));
}

// The seven values of a row in a part's order.
void RowValues(const tagCscvItemTable& row, int32_t out[kDoriStatValues]) {
  const int32_t values[kDoriStatValues] = {row.maxHp, row.atk, row.def, row.weight, row.speed, row.hit, row.dodge};
  std::copy(values, values + kDoriStatValues, out);
}

// Red, green and blue lowered by amount, each stopping at 0; alpha kept.
uint32_t Lowered(uint32_t colour, uint32_t amount) {
  // White lowered by 128 becomes 0xFF7F7F7F. The comparison below matters because the channels are
  // unsigned: going under 0 would wrap and spill into the other channels.
  uint32_t out = colour & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = (colour >> shift) & 0xFFu;
    out |= (channel > amount ? channel - amount : 0u) << shift;
  }
  return out;
}

void DrawSystemSprite(int sprite, float x, float y, float depth) {
  Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) global->systemUI->DrawPart(sprite, kWhite, x, y, 1.0f, 1.0f, depth);
}

}  // namespace

CDoriStatusWindow::CDoriStatusWindow() = default;

CDoriStatusWindow::~CDoriStatusWindow() { Close(); }

// Takes the column first, while the grid is stored by row. Places outside the grid and its four
// corners both give kNoPart.
int CDoriStatusWindow::PartAt(int column, int row) {
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return kNoPart;
  return kGrid[row][column];
}

void CDoriStatusWindow::Open(CCharDori* hero, int stage, CCscvTable* itemTable) {
  hero_ = hero;
  itemTable_ = itemTable;
  stage_ = stage;
  showAll_ = false;
  // The part, column and row describe the same place and must change together; column 1, row 1 of
  // the grid is the body.
  part_ = kPartBody;
  column_ = 1;
  row_ = 1;
  carousel_ = 0.0f;
  // Needs the hero, the table and showAll_ set above, since it reads all three.
  BuildLists();
  // The allocation may give null, so each use of the guide checks for it and the window works
  // without one.
  guide_.reset(new (std::nothrow) OperateExpl(kPartGuide, kStatusGuideDepth));
  state_ = kOpening;
}

// Hero and table are only borrowed, so their pointers are dropped and nothing but the guide is
// deleted. With hero_ null, Draw() does nothing. state_ is left as it is.
void CDoriStatusWindow::Close() {
  guide_.reset();
  hero_ = nullptr;
  itemTable_ = nullptr;
}

const tagCscvItemTable* CDoriStatusWindow::ItemRow(int32_t item) const { return ItemRowOf(itemTable_, item); }

// Obtained means ever obtained (the save's common flags) or obtained in the
// running stage (the working flags), whose items the common flags only get
// when the stage is cleared: an item bought in a town is offered there.
void CDoriStatusWindow::BuildLists() {
  Global* global = Global::Existing();
  const FlagSet* saved = global != nullptr ? &global->Progress().saveFlags : nullptr;
  const FlagSet* working = global != nullptr ? global->eventFlags : nullptr;
  std::fill(std::begin(cursors_), std::end(cursors_), 0);
  std::fill(std::begin(counts_), std::end(counts_), 0);
  int32_t rows = 0;
  ItemRows(itemTable_, &rows);
  for (int32_t item = 0; item < rows; ++item) {
    const tagCscvItemTable* row = ItemRow(item);
    const int part = row->kind - kItemKindFirstEquip;
    // Rows that are not equipment are passed over, and so is an item whose part already has
    // kListSize entries.
    if (part < 0 || part >= kParts || counts_[part] >= kListSize) continue;
    const int flag = kObtainedFlagBase + item;
    const bool obtained = (saved != nullptr && saved->Test(flag)) || (working != nullptr && working->Test(flag));
    if (!showAll_ && !obtained) continue;
    const DoriPart* worn = hero_ != nullptr ? hero_->GetEquipRecord(part) : nullptr;
    // Done before the item is added, while the count is still the place it will get. The cursor
    // thus starts on the worn item, or stays at 0 when that item is not listed.
    if (worn != nullptr && worn->item == item) cursors_[part] = counts_[part];
    lists_[part][counts_[part]++] = item;
  }
}

int32_t CDoriStatusWindow::Cursor(int part) const { return part >= 0 && part < kParts ? cursors_[part] : 0; }

int32_t CDoriStatusWindow::ListCount(int part) const { return part >= 0 && part < kParts ? counts_[part] : 0; }

// -1 marks a place beyond either end of the list. The cursor keys use it to find the ends, and the
// carousel to leave places empty.
int32_t CDoriStatusWindow::ListItem(int part, int place) const {
  if (part < 0 || part >= kParts || place < 0 || place >= counts_[part]) return -1;
  return lists_[part][place];
}

// With an empty list the lookup is made with -1, and the draw methods expect that it may give
// null.
const tagCscvItemTable* CDoriStatusWindow::ItemAtCursor() const { return ItemRow(ListItem(part_, cursors_[part_])); }

int CDoriStatusWindow::GuideKind() const { return guide_ != nullptr ? guide_->GetKind() : OperateExpl::kNone; }

// True means the window is closed. After a cancel, two more calls still return false, counting the
// one that took the cancel: the first sets kClosing, the second kClosed, and the third returns
// true.
bool CDoriStatusWindow::Update() {
  switch (state_) {
    case kOpening:
      state_ = kChoosingPart;
      break;
    case kChoosingPart:
      UpdatePartSelect();
      break;
    case kChoosingItem:
      UpdateItemSelect();
      break;
    case kClosing:
      state_ = kClosed;
      break;
    default:
      return true;
  }
  return false;
}

// One action a frame: cancel goes before decide, and decide before the four directions, of which
// the first found wins.
void CDoriStatusWindow::UpdatePartSelect() {
  const SlideInfoBase::MenuKeys keys = SlideInfoBase::ReadMenuKeys();
  if (keys.cancel) {
    PlaySE(CSoundMgr::kCancel);
    state_ = kClosing;
    return;
  }
  if (keys.decide) {
    PlaySE(CSoundMgr::kDecide);
    // Only the kind of guide changes; its present mode is passed back in so that it is kept.
    if (guide_ != nullptr) guide_->SetKind(kItemGuide, guide_->Mode());
    carousel_ = 0.0f;
    state_ = kChoosingItem;
    return;
  }
  if (CursorKey(logical_key::kLeft)) {
    MoveOnGrid(-1, 0);
  } else if (CursorKey(logical_key::kRight)) {
    MoveOnGrid(1, 0);
  } else if (keys.up) {
    MoveOnGrid(0, -1);
  } else if (keys.down) {
    MoveOnGrid(0, 1);
  }
}

// Steps wrap around the edges: column 0 and a step of -1 give (0 - 1 + 3) % 3 = 2, so left from
// the right hand leads to the left hand. A step onto an empty corner, such as left from the head,
// is refused and the cursor stays.
void CDoriStatusWindow::MoveOnGrid(int columnStep, int rowStep) {
  const int column = (column_ + columnStep + kGridSize) % kGridSize;
  const int row = (row_ + rowStep + kGridSize) % kGridSize;
  const int part = PartAt(column, row);
  if (part == kNoPart) {
    PlaySE(CSoundMgr::kNotAllowed);
    return;
  }
  PlaySE(CSoundMgr::kCursor);
  part_ = part;
  column_ = column;
  row_ = row;
}

void CDoriStatusWindow::UpdateItemSelect() {
  const SlideInfoBase::MenuKeys keys = SlideInfoBase::ReadMenuKeys();
  // A reference, so each part keeps its own cursor when the player goes back to the grid and
  // chooses another part.
  int32_t& cursor = cursors_[part_];
  if (keys.cancel) {
    PlaySE(CSoundMgr::kCancel);
    if (guide_ != nullptr) guide_->SetKind(kPartGuide, guide_->Mode());
    state_ = kChoosingPart;
  } else if (keys.decide) {
    PlaySE(CSoundMgr::kDecide);
    // The list holds row indices, which is what the hero equips by.
    const int32_t item = ListItem(part_, cursor);
    // An empty list gives -1, and then nothing is equipped although the sound has played.
    if (item >= 0 && hero_ != nullptr) {
      hero_->SetEquip(part_, item);
      // Recalculated after the change so that the hero's status includes the new part. The window
      // stays in item choice, so further items can be tried.
      hero_->CalcStatus();
    }
  } else if (CursorKey(logical_key::kLeft)) {
    // Unlike the part grid, the list does not wrap: at either end the cursor stays and the refusal
    // sound plays.
    if (cursor <= 0 || ListItem(part_, cursor - 1) < 0) {
      PlaySE(CSoundMgr::kNotAllowed);
    } else {
      // The cursor moves at once and the picture follows. The new item starts one step left of the
      // centre, where it was already drawn, and slides in as the offset returns to 0. Moving right
      // mirrors this.
      carousel_ = -kItemStep;
      PlaySE(CSoundMgr::kCursor);
      --cursor;
    }
  } else if (CursorKey(logical_key::kRight)) {
    if (cursor + 1 >= kListSize || ListItem(part_, cursor + 1) < 0) {
      PlaySE(CSoundMgr::kNotAllowed);
    } else {
      carousel_ = kItemStep;
      PlaySE(CSoundMgr::kCursor);
      ++cursor;
    }
  } else if (carousel_ > 0.0f) {
    // The slide advances only on frames without a key action, and max and min stop it at exactly 0
    // instead of letting it swing past.
    carousel_ = std::max(0.0f, carousel_ - kCarouselSpeed);
  } else if (carousel_ < 0.0f) {
    carousel_ = std::min(0.0f, carousel_ + kCarouselSpeed);
  }
}

// --- Drawing ---

bool CDoriStatusWindow::MarkedInStage(int32_t itemId) const {
  // The stage is checked before it is used as an index. Outside the quest stages, or without an
  // item, there is no mark.
  if (stage_ < 0 || stage_ > CDoriZemra::kLastQuestStage || itemId < 0) return false;
  Global* global = Global::Existing();
  if (global == nullptr) return false;
  // Negated: the mark stands for an item whose obtained flag is not set in this stage's saved
  // flags.
  return !global->Progress().stages[stage_].eventFlags.Test(kObtainedFlagBase + itemId);
}

// Drawn at kDepth + 2, above the icon at kDepth + 1 and the frame at kDepth, and in the icon's
// colour so that it dims with it.
void CDoriStatusWindow::DrawStageMark(int32_t itemId, float x, float y, float size, uint32_t colour) const {
  if (!MarkedInStage(itemId)) return;
  DrawSprite(kDrawLayer, kDoriItemIconTexture, x, y, kDepth + 2.0f, 0.0f, 0.0f, size, size, kMarkU, kMarkV,
             kDoriItemIconCell, kDoriItemIconCell, colour, 0);
}

void CDoriStatusWindow::Draw() {
  if (hero_ == nullptr) return;
  DrawRect(kDrawLayer, 0.0f, 0.0f, kScreenWidth, kScreenHeight, kDepth - 2.0f, 0, kDim);
  Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowRect(0, kFrameX, kFrameY, kDepth, kFrameWidth, kFrameHeight, kWhite);
  }
  if (CDrawDori* drawer = hero_->GetDrawDori()) {
    // The figure is drawn with the hero's own drawer, so facing and pose are set at every draw and
    // do not depend on what the drawer showed last.
    drawer->direction = CDoriZemra::kFacingDown;
    drawer->SetPose(0, 0, 0);
    drawer->DrawFigure(kDrawLayer, kDrawLayer, kFigureX, kFigureY, kDepth + 3.0f, 2.0f, kWhite);
  }
  DrawStatus();
  DrawWornParts();
  DrawCarousel();
  DrawItemName();
  if (guide_ != nullptr) guide_->Activate();
}

// While an item is being chosen the rows show that item's own values, not the hero's totals or the
// difference from the worn part. Otherwise they show the sum over the worn parts. With an empty
// list the values stay 0 and no attribute is drawn.
void CDoriStatusWindow::DrawStatus() const {
  int32_t values[kDoriStatValues] = {};
  int32_t attribute = -1;
  const tagCscvItemTable* chosen = state_ == kChoosingItem ? ItemAtCursor() : nullptr;
  if (chosen != nullptr) {
    RowValues(*chosen, values);
    // Only a weapon shows its attribute. In the other branch it comes from the part in the right
    // hand.
    if (chosen->kind == kWeaponKind) attribute = chosen->attribute;
  } else if (state_ != kChoosingItem) {
    for (int part = 0; part < kParts; ++part) {
      const DoriPart* worn = hero_->GetEquipRecord(part);
      if (worn == nullptr) continue;
      for (int i = 0; i < kDoriStatValues; ++i) values[i] += worn->status[i];
    }
    const DoriPart* weapon = hero_->GetEquipRecord(kPartRightHand);
    if (const tagCscvItemTable* row = weapon != nullptr ? ItemRow(weapon->item) : nullptr) attribute = row->attribute;
  }
  char text[32];
  for (const StatusRow& row : kStatusRows) {
    DrawSystemSprite(row.sprite, row.labelX, row.y, kDepth + 1.0f);
    FormatSigned(text, sizeof text, values[row.stat]);
    // One text slot serves all the rows, so each text is set, measured and drawn before the next
    // replaces it.
    SetTextSlot(0, text, kTextSlot, 0, 0.0f, 0);
    // valueX is the right edge of the number: a text 60 wide at 912 starts at 852, which keeps the
    // rows aligned on the right.
    DrawTextSlot(kTextSlot, row.valueX - static_cast<float>(GetTextSlotWidth(kTextSlot)), row.y, kDepth + 1.0f, 1.0f,
                 kWhite);
  }
  if (attribute >= 0 && attribute <= kLastAttribute) {
    DrawSystemSprite(kFirstAttributeSprite + attribute, kAttributeX, kAttributeY, kDepth + 1.0f);
  }
}

void CDoriStatusWindow::DrawWornParts() const {
  const float half = kDoriItemIconCell / 2.0f;
  for (int part = 0; part < kParts; ++part) {
    const DoriPart* worn = hero_->GetEquipRecord(part);
    const int32_t item = worn != nullptr ? worn->item : -1;
    uint32_t colour = part == part_ ? kWhite : Lowered(kWhite, 128);
    // The two dimmings add up: with white as 255, the chosen part goes from 255 to 135 and the
    // others from 127 to 7 while an item is being chosen.
    if (state_ == kChoosingItem) colour = Lowered(colour, 120);
    // kPartPlaces holds centres, while the sprites are placed by their top left corner.
    const float x = kPartPlaces[part].x - half;
    const float y = kPartPlaces[part].y - half;
    DrawSprite(kDrawLayer, kFrameTexture, x, y, kDepth, 0.0f, 0.0f, kDoriItemIconCell, kDoriItemIconCell, kFrameU,
               kFrameV, kDoriItemIconCell, kDoriItemIconCell, colour, 0);
    DrawDoriItemIcon(item, x, y, kDepth + 1.0f, kDoriItemIconCell, colour, kDrawLayer);
    DrawStageMark(item, x, y, kDoriItemIconCell, colour);
  }
}

void CDoriStatusWindow::DrawCarousel() const {
  const int32_t cursor = cursors_[part_];
  const bool classic = LookFlag();
  for (int k = -kCarouselReach; k <= kCarouselReach; ++k) {
    // Places before the first or after the last item give no row and are left empty.
    const int32_t item = ListItem(part_, cursor + k);
    const tagCscvItemTable* row = ItemRow(item);
    if (row == nullptr) continue;
    const float x = kCarouselCentre + carousel_ + kItemStep * static_cast<float>(k);
    if (x + 32.0f < 0.0f || x - 32.0f >= kScreenWidth) continue;
    // 2 at the centre, falling evenly to 1 at one step away and staying there: half a step away
    // gives 1.5. Items thus grow and shrink while they slide.
    const float scale = std::max(1.0f, 2.0f - std::fabs(kCarouselCentre - x) / kItemStep);
    // Follows the scale: 2 gives an alpha of 255, 1.5 gives 191 and 1 gives 128.
    const auto alpha = static_cast<uint32_t>(std::clamp(255.0f - (2.0f - scale) * 127.0f, 0.0f, 255.0f));
    uint32_t colour = (alpha << 24) | 0x00FFFFFFu;
    if (state_ != kChoosingItem) colour = Lowered(colour, 128);
    const float size = kCarouselCell * scale;
    // Half the scaled size is taken off, so an item grows around its centre and not from its
    // corner.
    const float left = x - size / 2.0f;
    const float top = kCarouselY - size / 2.0f;
    if (classic) {
      DrawSprite(kDrawLayer, kFrameTexture, left, top, kDepth, 0.0f, 0.0f, size, size, kFrameU, kFrameV,
                 kDoriItemIconCell, kDoriItemIconCell, colour, 0);
    }
    DrawDoriItemIcon(row->id, left, top, kDepth + 1.0f, size, colour, kDrawLayer);
    DrawStageMark(row->id, left, top, size, colour);
  }
}

void CDoriStatusWindow::DrawItemName() const {
  const tagCscvItemTable* row = ItemAtCursor();
  // One byte longer than the field and filled with zeros, so a name that takes up the whole field
  // still ends in a terminator.
  char name[sizeof row->name + 1] = {};
  if (row != nullptr) std::copy(row->name, row->name + sizeof row->name, name);
  SetTextSlot(0, row != nullptr ? name : GetLabelText(kEmptyLabel), kTextSlot, 0, 0.0f, 0);
  DrawTextSlot(kTextSlot, CGeneralWindow::CentredTextX(kTextSlot), kNameY, kDepth + 1.0f, 1.0f, kWhite);
}

// Null when the allocation fails; otherwise the caller owns the window, which still needs Open()
// before it shows anything.
DoriStatusWindowPort* CDoriStatusWindow::Make() { return new (std::nothrow) CDoriStatusWindow(); }
