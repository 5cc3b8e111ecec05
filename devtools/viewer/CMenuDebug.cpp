// The design browser: group lists from the design tables, the browsing keys, the reloads and the texts over the screen.
#include "devtools/viewer/CMenuDebug.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "compat/Log.h"
#include "compat/win32/ShiftJis.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "devtools/DebugIndex.h"
#include "devtools/DevToolKeys.h"
#include "runtime/Global.h"
#include "runtime/load/CToviInitializer.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"

namespace cmenudebug {

constexpr int kTitleSlot = 0;
// "Ｍｅｎｕ　Ｄｅｂｕｇ"
constexpr const char* kTitle = "\x82\x6C\x82\x85\x82\x8E\x82\x95\x81\x40\x82\x63\x82\x85\x82\x82\x82\x95\x82\x87";
constexpr const char* kTexListNames[CMenuDebug::kTexLists] = {
    "TEX_COMMON", "TEX_DORI", "TEX_SATAN", "TEX_PRINCESS", "TEX_KNIGHT", "TEX_EXPERIENCEHERO", "TEX_TITLE",
    "TEX_GALLERY", "",
};
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The progress bar's quads: one colour at the top corners, another at the
// bottom ones, placed in the 480 x 270 layout: the classic look draws them
// into its 480 x 270 target, the new look scales them to the screen.
void AddBarQuad(float x, float y, float w, float h, uint32_t colour, uint32_t top, uint32_t bottom) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  const bool classic = graphics->ClassicGraphics();
  // One factor serves both axes, so the layout keeps its proportions.
  const float scale =
      classic ? 1.0f : static_cast<float>(CWin32Graphics::kScreenWidth) / static_cast<float>(CWin32Graphics::kClassicWidth);
  const int quad = graphics->AddColorQuad(classic, colour, x * scale, y * scale, w * scale, h * scale, false);
  if (quad >= 0) graphics->SetQuadColors(quad, top, top, bottom, bottom);
}

// A text of the tables (Shift-JIS) put after a wide prefix.
std::u16string Line(std::u16string_view prefix, const char* sjis) {
  std::u16string text(prefix);
  text += compat::win32::SjisToUtf16(sjis);
  return text;
}

void DrawLine(CWin32Font& font, const std::u16string& text, int x, int y) {
  font.DrawText(text, x, y, kWhite, false);
}

// Entries and GroupName return references, so their answer for a bad index has to outlive the
// call.
const std::vector<CMenuDebug::Entry> kNoEntries;
const std::string kNoName;

}  // namespace cmenudebug

CMenuDebug::CMenuDebug() {
  // The language-select pack is read into pack slot 1 (replacing the one
  // there) only while the picture is made; then the packs go again.
  LoadDataPack(1, kLanguagePack);
  // A missing picture is only logged; the browser runs on without it.
  if (LoadTextureFile(kSelectPicture, kSelectSlot) < 0) compat::LogLine("design browser: %s is missing", kSelectPicture);
  ReleaseDataPacks();
}

CMenuDebug::~CMenuDebug() {
  loader_.reset();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlot(kSelectSlot, true);
  FreeGroups();
}

const char* CMenuDebug::TexListName(int index) {
  return index >= 0 && index < kTexLists ? cmenudebug::kTexListNames[index] : "";
}

// The bar's width for the part already done, less 2. With 4 queued and 3 remaining it is 88 * 1 -
// 2 = 86. With nothing done it is -2, and with nothing queued or left -1; the caller draws only
// widths above 0.
float CMenuDebug::FillWidth(int queued, int remaining) {
  if (queued <= 0 || remaining <= 0) return -1.0f;
  return 352.0f / static_cast<float>(queued) * static_cast<float>(queued - remaining) - 2.0f;
}

const std::vector<CMenuDebug::Entry>& CMenuDebug::Entries(int group) const {
  return group >= 0 && group < GroupCount() ? groups_[static_cast<size_t>(group)] : cmenudebug::kNoEntries;
}

const std::string& CMenuDebug::GroupName(int group) const {
  return group >= 0 && group < GroupCount() ? groupNames_[static_cast<size_t>(group)] : cmenudebug::kNoName;
}

// Null for an empty group or a group index out of range. The cursor is wrapped here too, so the
// index holds even before Browse has wrapped it.
const CMenuDebug::Entry* CMenuDebug::CursorEntry() const {
  const std::vector<Entry>& entries = Entries(group_);
  if (entries.empty()) return nullptr;
  return &entries[static_cast<size_t>(WrapDebugIndex(cursor_, static_cast<int>(entries.size())))];
}

int CMenuDebug::Init(int, const char*) {
  // Draw shows the title from this slot, so it must be filled before the first frame.
  SetTextSlotF(cmenudebug::kTitle, 0, cmenudebug::kTitleSlot, 0.0f, 0);
  cursor_ = 0;
  BuildGroups();
  return 0;
}

int CMenuDebug::Exit() {
  CloseAllUIWindows();
  // Draw may have left the managers off while R was held; without this they would stay off after
  // the scene.
  EnableUIManagers(true);
  return 0;
}

// Adds one group per row of the design list, an empty one where the row has no manager, so that a
// group's index stays the row's index. The names are copied, so the entries do not point into the
// design tables.
void CMenuDebug::BuildGroups() {
  FreeGroups();
  for (int row = 0; row < UIDesignList::Count(); ++row) {
    std::vector<Entry> entries;
    std::string name;
    if (const CUIManager* manager = UIDesignList::Manager(row)) {
      // The length is bounded because the name may fill its field without a terminating zero.
      name.assign(manager->FileName(), strnlen(manager->FileName(), CUIManager::kFileNameSize));
      for (int i = 0; i < manager->RecordCount(); ++i) {
        const UI_DESIGN* record = manager->Record(i);
        // Only root records below the id limit are listed, as the entries are what Browse opens
        // and closes by name.
        if (record == nullptr || record->id >= kListedIdLimit || !record->IsRoot()) continue;
        entries.push_back({record->id, std::string(record->name, strnlen(record->name, sizeof record->name))});
      }
    }
    groups_.push_back(std::move(entries));
    groupNames_.push_back(std::move(name));
  }
}

// Both lists are cleared and filled together: Entries and GroupName check their index against the
// same GroupCount.
void CMenuDebug::FreeGroups() {
  groups_.clear();
  groupNames_.clear();
}

// Textures are queued, loaded a step per frame, and the loader is dropped once no fade runs; one
// more frame passes in kSettle before browsing. START goes through kCloseDesigns back to the
// queueing, so the designs are closed before the chosen texture list loads.
int CMenuDebug::Update() {
  switch (state_) {
    case kQueueTextures:
      StartTextureLoad();
      state_ = kLoadTextures;
      break;
    case kLoadTextures:
      StepTextureLoad();
      break;
    case kWaitFade:
      if (CPostSeq::FadeRunning()) break;
      loader_.reset();
      state_ = kSettle;
      break;
    case kSettle:
      state_ = kBrowse;
      break;
    case kBrowse:
      Browse();
      break;
    case kCloseDesigns:
      CloseAllUIWindows();
      state_ = kQueueTextures;
      break;
    default:
      break;
  }
  return 0;
}

void CMenuDebug::StartTextureLoad() {
  loader_ = std::make_unique<CToviInitializer>();
  loader_->Clear();
  const Global* global = Global::Existing();
  // Without a Global, or with an index outside the lists, the list handed on is null.
  const CCscvTable* list = global != nullptr && texList_ >= 0 && texList_ < kTexLists ? global->texLists[texList_] : nullptr;
  // The total is kept because the bar needs it beside the remaining count.
  queued_ = CToviInitializer::EntryTexList(list, *loader_);
}

void CMenuDebug::StepTextureLoad() {
  // A missing loader counts as nothing left, so the state moves on and does not hang here.
  const int remaining = loader_ != nullptr ? loader_->Process(1, 0) : 0;
  // The whole screen, the frame, and the fill while something is left.
  cmenudebug::AddBarQuad(0.0f, 0.0f, 480.0f, 270.0f, 0xFF000000u, 0xFF808080u, 0xFF000000u);
  // The frame is drawn before the fill, which lies over it 2 units in from the left and top edges.
  cmenudebug::AddBarQuad(62.0f, 240.0f, 354.0f, 16.0f, 0xFF000000u, 0xFF808080u, 0xFFFFFFFFu);
  if (const float width = FillWidth(queued_, remaining); width > 0.0f) {
    cmenudebug::AddBarQuad(64.0f, 242.0f, width, 12.0f, 0xFF00FF00u, 0xFF8080FFu, 0xFF000060u);
  }
  if (remaining <= 0) state_ = kWaitFade;
}

void CMenuDebug::Browse() {
  using namespace devtoolkeys;
  // Set before the L test, so R still hides the designs while L is held.
  designsOff_ = Held(kR);
  if (Held(kL)) {
    textsOff_ = true;
    // With L held no other key is read, so neither the cursor nor the state can change while the
    // texts are hidden.
    return;
  }
  textsOff_ = false;

  if (PushedRepeated(kUp)) {
    --cursor_;
  } else if (PushedRepeated(kDown)) {
    ++cursor_;
  }
  // In the frame where R goes down or up, left and right are ignored, so a step cannot land on the
  // wrong one of group and texture list.
  if (!Pressed(kR) && !Released(kR)) {
    int step = 0;
    if (PushedOnce(kLeft)) {
      step = -1;
    } else if (PushedOnce(kRight)) {
      step = 1;
    }
    if (Held(kR)) {
      // Only chooses the list; START loads it. The sum is made in 64 bits so it cannot overflow
      // before it is wrapped.
      texList_ = WrapDebugIndex(static_cast<int64_t>(texList_) + step, kTexLists);
    } else {
      group_ += step;
    }
  }
  group_ = WrapDebugIndex(group_, GroupCount());
  // Comes after the group is wrapped, because the limit is the new group's length. The cursor is
  // kept across a group change and only brought into range.
  cursor_ = WrapDebugIndex(cursor_, static_cast<int>(Entries(group_).size()));

  if (Pressed(kDecide)) {
    if (const Entry* entry = CursorEntry()) OpenUIWindow(entry->name.c_str(), false);
  }
  if (Pressed(kCancel)) {
    if (const Entry* entry = CursorEntry()) CloseUIWindow(entry->name.c_str());
  }
  if (Pressed(kTriangle)) CloseAllUIWindows();
  if (Pressed(kSquare)) Reload();
  // Takes effect in the next Update, which closes the designs first.
  if (Pressed(kStart)) state_ = kCloseDesigns;
}

// Rebuilds what the browser shows from freshly read tables. The open windows are closed before the
// designs are reloaded, and the groups are built only after that, since they copy names and ids
// from the new tables.
void CMenuDebug::Reload() {
  ReleaseTexList(kReleasedTexList);
  LoadTexList(kLoadedTexList);
  FreeGroups();
  ForceCloseAllUIWindows();
  EnableUIManagers(true);
  if (Global* global = Global::Existing()) global->LoadCommonAnimTbl();
  ReloadUIDesigns();
  BuildGroups();
  // The reloaded tables may hold fewer groups or entries, so both positions are brought back into
  // range, the group first.
  group_ = WrapDebugIndex(group_, GroupCount());
  cursor_ = WrapDebugIndex(cursor_, static_cast<int>(Entries(group_).size()));
}

int CMenuDebug::Draw() {
  if (!textsOff_) {
    const Global* global = Global::Existing();
    if (global != nullptr && global->fontDevice != nullptr) {
      global->fontDevice->DrawText(cmenudebug::kTitleSlot, 200.0f, 0.0f, 10000.0f, 2.0f, cmenudebug::kWhite);
    }
  }
  // Set on every frame, so the designs come back as soon as R is released.
  EnableUIManagers(!designsOff_);
  return 0;
}

int CMenuDebug::PostDraw() {
  using cmenudebug::DrawLine;
  using cmenudebug::Line;
  // The texts belong to browsing alone; during a texture load the progress bar has the screen.
  if (state_ != kBrowse || textsOff_) return 0;
  CWin32Font* font = CWin32Font::Instance();
  if (font == nullptr || !font->DrawingEnabled()) return 0;
  // The lines stand 16 pixels apart: the debug font is drawn small enough to keep them apart.
  font->BeginScaledText(kTextScale);
  char number[64];
  // Groups count from 0 inside and from 1 on screen.
  std::snprintf(number, sizeof number, "%d / %d : ", group_ + 1, GroupCount());
  DrawLine(*font, Line(compat::win32::SjisToUtf16(number), GroupName(group_).c_str()), 0, 32);
  DrawLine(*font, u"○ : Open", 0, 48);
  DrawLine(*font, u"× : Close", 0, 64);
  DrawLine(*font, u"△ : All Close", 0, 80);
  DrawLine(*font, u"□ : Reload", 0, 96);
  DrawLine(*font, u"Ｌ : DebugFontOff", 0, 112);
  DrawLine(*font, u"Ｒ : MenuViewOff", 0, 128);
  DrawLine(*font, u"R+→orR+←:TexID", 0, 144);
  std::snprintf(number, sizeof number, " [%d]", texList_);
  DrawLine(*font, Line(compat::win32::SjisToUtf16(number), TexListName(texList_)), 0, 160);
  DrawLine(*font, u"START : Reload Tex", 0, 176);
  const std::vector<Entry>& entries = Entries(group_);
  const int count = static_cast<int>(entries.size());
  if (count > 0) {
    for (int k = -kRowsAbove; k <= kRowsBelow; ++k) {
      // The list moves around a fixed cursor line at y 160 and wraps at both ends: with the cursor
      // on 0 in a group of 5, the row above, at y 144, is entry 4. A group shorter than the window
      // repeats its entries.
      const Entry& entry = entries[static_cast<size_t>(WrapDebugIndex(static_cast<int64_t>(cursor_) + k, count))];
      std::snprintf(number, sizeof number, "%d : ", static_cast<int>(entry.id));
      DrawLine(*font, Line(compat::win32::SjisToUtf16(number), entry.name.c_str()), 120, 160 + 16 * k);
    }
  }
  DrawLine(*font, u">", 104, 160);
  // Closes the scaled text begun above; a return added between the two would skip it.
  font->EndScaledText();
  return 0;
}
