// The gallery menu: the money's falling objects and the goddess, the category tabs, the entry list with its window, the completion, and the way on to the viewer or back to the title.
#include "frontend/CGalleryMenu.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "compat/win32/Random.h"
#include "frontend/CGalleryControl.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIAnime.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIInstance.h"

namespace {

// Turns the player's money into falling objects and keeps the tabs, the list window and the host's
// selection in step. OnOpen registers the callbacks, spawns the objects and computes the
// completion. While the menu runs, CategoryCallback picks the tab and refreshes list_,
// ListCallback moves window_ and writes the row back to the host, and the row and arrow callbacks
// read both. OnUpdate steps the objects and copies their places into the drawables, and Draw
// advances the animation pool. Deciding or cancelling just records nextScene_, on which
// RequestNextScene acts.
constexpr const char* kBackDesign = "GalleryBack";
constexpr const char* kTabDesign = "GalleryMenu";
constexpr const char* kListDesign = "GalleryList";
// Without its folder, since the texture is looked up by file name; the host has loaded it before
// this menu starts.
constexpr const char* kGoddessSheet = "goddess.bmp";
constexpr int kViewerSceneId = 14;
constexpr int kSoundRefused = 3;
constexpr int kObjectGroup = 4;
// Shift-JIS "？？？" for an entry still locked, and the percentage's "　％".
constexpr const char* kLockedCaption = "\x81\x48\x81\x48\x81\x48";
// The percent sign here is a double-byte character, so snprintf copies it and does not take it for
// a conversion.
constexpr const char* kPercentFormat = "%3d\x81\x40\x81\x93";
constexpr const char* kAllOpen = "AllOpen";

// Indexed by COIN_OBJECT kind, as are kDepthBase and kindCount_, so the order has to follow that
// enumeration.
constexpr const char* kAnimations[4] = {"Coin", "Dollar", "Ruby", "Statue"};
// Each kind's depth band: later objects of a kind lie behind earlier ones.
constexpr float kDepthBase[4] = {1000.0f, 2000.0f, 3000.0f, 4000.0f};

// Null when the owner is another kind of scene; the callbacks return at once then.
CGalleryMenu* MenuOf(CSeqSkeleton* owner) { return dynamic_cast<CGalleryMenu*>(owner); }

// Child names carry two digits, so 3 finds "Column03". The tabs and the list rows share this
// naming, and a number the design lacks gives null.
CBaseUI* NumberedChild(CBaseUI* root, int32_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "Column%02d", n);
  return CBaseUI::FindChild(root, name);
}

// A cursor key reads as pushed with the menus' repeat.
bool CursorKey(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

// Adds the offset of a running node animation, so that text drawn by hand moves along with its
// node.
Vec3 NodePosition(const CBaseUI* node) {
  Vec3 at = node->Position();
  if (const UIRunBlock* run = node->RunBlock()) at = {at.x + run->x, at.y + run->y, at.z + run->z};
  return at;
}

// Draws from -5 to 4 and repeats on 0, so an object that takes its vx from here has some sideways
// speed.
float RandomStep() {
  int vx = 0;
  while (vx == 0) vx = compat::rand() % 10 - 5;
  return static_cast<float>(vx);
}

}  // namespace

// --- Money ---

CGalleryMenu::MoneySplit CGalleryMenu::SplitMoney(uint64_t money) {
  // The cap bounds the number of objects: 19,999,999 gives 1 statue, 9 rubies, 9 dollars and 99
  // coins, 118 in all, which fits the 130 places of objects_.
  const uint64_t m = std::min(money, kMoneyShown);
  MoneySplit split;
  // Each kind takes what the larger ones leave. 12,345,678 gives 1 statue, 2 rubies, 3 dollars and
  // 45 coins; the last 678 buy nothing.
  split.statues = static_cast<int>(m / 10'000'000);
  split.rubies = static_cast<int>(m % 10'000'000 / 1'000'000);
  split.dollars = static_cast<int>(m % 1'000'000 / 100'000);
  split.coins = static_cast<int>(m % 100'000 / 1'000);
  return split;
}

int CGalleryMenu::GoddessLevel(uint64_t money) {
  if (money > 999'999) return 2;
  if (money > 99'999) return 1;
  return 0;
}

void CGalleryMenu::FormatMoney(uint64_t money, char* out, size_t size) {
  constexpr uint64_t kBillion = 1'000'000'000;
  if (money >= kBillion) {
    // The lower nine digits keep their leading zeros: 1,000,000,005 prints as 1 followed by
    // 000000005. Both forms pad to 18 digits before the G, so the text keeps its width across the
    // limit. The largest 64-bit value needs 21 characters and the terminator.
    std::snprintf(out, size, "%9" PRIu64 "%09" PRIu64 "G", money / kBillion, money % kBillion);
  } else {
    std::snprintf(out, size, "%18" PRIu64 "G", money);
  }
}

// --- The list window ---

bool CGalleryMenu::ListWindow::Fit(int rowCount) {
  if (rowCount <= 0) {
    cursor = 0;
    top = 0;
    return false;
  }
  // Past the end after a tab change: the cursor goes to the last row and the
  // window back inside the rows; a list shorter than the window keeps its top at 0.
  if (top + kListRows - 1 >= rowCount && (top > 0 || cursor >= rowCount)) {
    // With top 15 and cursor 24, a change to a tab of 12 rows gives cursor 11 and top 2. A list of
    // 5 rows with top 0 and cursor 3 does not come here and keeps its cursor.
    cursor = rowCount - 1;
    top = std::max(0, rowCount - kListRows);
  }
  cursor = std::clamp(cursor, 0, rowCount - 1);
  return true;
}

bool CGalleryMenu::ListWindow::Move(int delta, int rowCount) {
  if (rowCount <= 0) return false;
  const int32_t before = cursor;
  // Adding rowCount before the second remainder keeps a step up from row 0 positive: with 25 rows,
  // -1 becomes 24. The window then follows to top 15, and a step down from row 24 brings both back
  // to 0.
  cursor = ((cursor + delta) % rowCount + rowCount) % rowCount;
  if (cursor - top >= kListRows) top = cursor - (kListRows - 1);
  if (cursor - top < 0) top = cursor;
  // A list of one row wraps onto itself and reports no move, so no cursor sound is played.
  return cursor != before;
}

// --- The scene ---

CGalleryMenu::CGalleryMenu() : CUIDesignBase(false, 0), pool_(kObjects) {
  SetDesignName(kDesign);
  decideKey = 5;
  cancelKey = 6;
  // Borrowed from layer 1 and possibly null, which is why each use of host_ is checked.
  host_ = CGalleryControl::Current();
  list_ = GalleryCategory::Of(0);
  if (Global* global = Global::Existing()) animTable_ = global->commonAnim;
}

CGalleryMenu::~CGalleryMenu() {
  // The slots point at the objects' drawables, which the objects delete after this.
  pool_.Release();
}

int CGalleryMenu::OnOpen(int, const char*, CBaseUI*) {
  // Passing this as the owner is what lets the callbacks get back to the menu through MenuOf.
  SetUIWindowHandler(kBackDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kBackDesign, "Money", &MoneyCallback);
  SetUIChildCallback(kBackDesign, "font", &PercentText);
  SetUIWindowHandler(kTabDesign, &CategoryCallback, 1, this);
  SetUIWindowHandler(kListDesign, &ListCallback, 0, this);
  SetUIChildCallback(kListDesign, "font", &ListRowText);
  SetUIChildCallback(kListDesign, "Arrow", &ListArrow);

  Global* global = Global::Existing();
  const uint64_t money = global != nullptr ? global->Progress().cappedTotal : 0;
  const MoneySplit split = SplitMoney(money);
  // The order matters for the fall: SpawnObjects derives the starting height from the running
  // total, so dollars start above the coins.
  for (int i = 0; i < split.coins; ++i) SpawnObjects(COIN_OBJECT::kCoin);
  for (int i = 0; i < split.dollars; ++i) SpawnObjects(COIN_OBJECT::kDollar);
  for (int i = 0; i < split.rubies; ++i) SpawnObjects(COIN_OBJECT::kRuby);
  for (int i = 0; i < split.statues; ++i) SpawnObjects(COIN_OBJECT::kStatue);

  const int level = GoddessLevel(money);
  if (auto* goddess = dynamic_cast<CUIAnime*>(FindUIChild(kBackDesign, "goddess"));
      goddess != nullptr && goddess->Slot() != nullptr) {
    char name[32];
    // Levels count from 0 and animation names from 1, so level 2 plays "Goddess03".
    std::snprintf(name, sizeof name, "Goddess%02d", level + 1);
    goddess->Slot()->SetAnime(name);
  }
  if (auto* back = dynamic_cast<CUITex*>(FindUIChild(kBackDesign, "Back")); back != nullptr) {
    TexRect src = back->Src();
    // The backgrounds lie side by side in the sheet, 80 apart: levels 0, 1 and 2 read from x 0, 80
    // and 160.
    src.x = 80.0f * static_cast<float>(level);
    back->SetSrc(src);
  }
  ComputeCompletion();
  return 0;
}

// Runs once per opening, so percent_ holds still while the menu is up. Without a Global it keeps
// its 0.
void CGalleryMenu::ComputeCompletion() {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  const GalleryCompletion completion = GalleryCompletion::Of(global->galleryList, global->Progress());
  percent_ = completion.percent;
  // Nothing counted completes nothing.
  if (completion.Complete()) global->SetGalleryFlagByName(kAllOpen);
}

void CGalleryMenu::SpawnObjects(int kind) {
  if (spawned_ >= kObjects || kind < COIN_OBJECT::kCoin || kind > COIN_OBJECT::kStatue) return;
  const int i = spawned_;
  COIN_OBJECT& object = objects_[i];
  // The running index makes each name unique within the pool, even among objects of one kind.
  std::snprintf(object.name, sizeof object.name, "Object_%d_%02d", kind, i);
  object.active = 1;
  object.kind = kind;
  object.pool = &pool_;
  // The owner id lets the gallery host release these drawables as a group when it is destroyed.
  object.drawable = CreateDrawTexEx(kObjectGroup, CGalleryControl::kObjectOwner, GetTextureIdByFile(kGoddessSheet));
  if (object.drawable != nullptr) object.drawable->packet.kind = DrawPacket::kScreenSpriteCopy;
  object.slotIndex = pool_.AddAndGet(animTable_, object.drawable, object.name, &object.slot);
  if (object.slot != nullptr) object.slot->SetAnime(kAnimations[kind]);

  const int n = kindCount_[kind];
  // One of 16 columns, from x 0 to 150 in steps of 10.
  const float column = 10.0f * static_cast<float>(compat::rand() % 16);
  const float depth = kDepthBase[kind] - static_cast<float>(n);
  switch (kind) {
    case COIN_OBJECT::kCoin:
    case COIN_OBJECT::kDollar:
      object.x = column;
      // Every object starts above the screen, 50 higher than the one before, so they fall in one
      // after another: index 0 at -32, index 1 at -82. Rubies are spaced by 5 and arrive much
      // closer together.
      object.y = -50.0f * static_cast<float>(i) - 32.0f;
      object.z = depth;
      object.vx = RandomStep();
      break;
    case COIN_OBJECT::kRuby:
      object.x = column;
      object.y = -5.0f * static_cast<float>(i) - 32.0f;
      object.z = depth;
      object.vx = RandomStep();
      break;
    default:
      // A statue has a fixed starting place, which is enough because the money cap allows just
      // one.
      object.x = 0.0f;
      object.y = -32.0f;
      object.z = kDepthBase[kind];
      object.vy = 1.0f;
      if (object.drawable != nullptr) {
        object.drawable->packet.SetColour(0xFFFFFFFFu);
        object.drawable->packet.scaleX = 2.0f;
        object.drawable->packet.scaleY = 2.0f;
      }
      break;
  }
  ++kindCount_[kind];
  ++spawned_;
}

void CGalleryMenu::OnUpdate(bool, bool) {
  for (COIN_OBJECT& object : objects_) {
    if (object.active == 0) continue;
    object.Step();
    if (object.drawable != nullptr) {
      // The object holds the simulated place and the packet the drawn one, so a step shows only
      // after this copy.
      object.drawable->packet.x = object.x;
      object.drawable->packet.y = object.y;
      object.drawable->packet.depth = object.z;
    }
  }
}

int CGalleryMenu::Draw() {
  pool_.Update();
  return 0;
}

bool CGalleryMenu::OnColumnDecide(int32_t) {
  // Remembers the tab in force at the moment of deciding.
  if (CBaseUI* tabs = FindUIWindow(kTabDesign)) listCategory_ = tabs->Record()->workNum;
  if (host_ != nullptr && list_.Openable(host_->entry)) {
    nextScene_ = kViewerSceneId;
    return true;
  }
  // A row that cannot be opened leaves nextScene_ at 0, so the list cursor goes on working.
  PlaySE(kSoundRefused);
  return false;
}

bool CGalleryMenu::OnColumnCancel(int32_t) {
  nextScene_ = kBackToTitle;
  return true;
}

void CGalleryMenu::RequestNextScene() {
  if (nextScene_ == kBackToTitle) {
    // Clears the layers above the host, this menu's own layer 2 among them, before the title is
    // requested on the host's layer 1.
    for (int layer = 2; layer <= 4; ++layer) scenes::EmptyLayer(layer);
    scenes::RequestScene(CGalleryControl::kLayer, kSceneTitleControl, kBackToTitle);
  } else if (nextScene_ == kViewerSceneId) {
    scenes::RequestSubScene(kViewerSceneId);
  }
}

void CGalleryMenu::ShowCategory(int c) {
  listCategory_ = c;
  // Refreshed together with the host's category, so the rows on show and the entry the viewer
  // looks up come from the same list.
  list_ = GalleryCategory::Of(c);
  if (host_ != nullptr) host_->category = c;
}

void CGalleryMenu::UpdateListCursor(int32_t& cursor, CBaseUI* root) {
  // Once a way out is chosen the row must hold still, because the viewer opens the entry the host
  // has stored.
  if (nextScene_ != 0) return;
  const int rows = list_.Count();
  // The node's workNum is the lasting cursor. The window takes it over on each run, fits it to the
  // current tab's row count and hands it back.
  window_.cursor = cursor;
  if (!window_.Fit(rows)) {
    cursor = 0;
    return;
  }
  cursor = window_.cursor;
  CBaseUI* pointer = CBaseUI::FindChild(root, "Cursor");
  // The pointer is placed before the keys are read, so it reaches a newly chosen row on the next
  // run.
  if (CBaseUI* at = NumberedChild(root, cursor - window_.top); at != nullptr && pointer != nullptr) {
    const Vec3 position = at->GetDrawPosition();
    pointer->SetPosition(position.x, position.y, position.z);
  }
  int delta = 0;
  if (CursorKey(kKeyUp)) --delta;
  if (CursorKey(kKeyDown)) ++delta;
  // Up and down held together cancel out and count as no key.
  if (delta == 0) return;
  const bool moved = window_.Move(delta, rows);
  if (NumberedChild(root, window_.cursor - window_.top) == nullptr) return;
  if (moved) PlaySE(kSoundCursor);
  cursor = window_.cursor;
}

// --- Callbacks ---

int CGalleryMenu::CategoryCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root) {
  CGalleryMenu* menu = MenuOf(owner);
  if (menu == nullptr || root == nullptr) return 0;
  int32_t& cursor = root->Record()->workNum;
  if (message == kUIMessageOpen) {
    // Taken from the host, so coming back from the viewer shows the tab that was left.
    cursor = menu->host_ != nullptr ? menu->host_->category : 0;
    menu->UpdateColumnCursor(message, argument, cursor, root);
  } else if (message == kUIMessageRunning) {
    menu->UpdateColumnCursor(message, argument, cursor, root);
  } else {
    return 0;
  }
  menu->ShowCategory(cursor);
  auto* frame = dynamic_cast<CUITex*>(CBaseUI::FindChild(root, "CursorImage"));
  auto* tab = dynamic_cast<CUITex*>(NumberedChild(root, cursor));
  if (frame != nullptr && tab != nullptr) {
    // The frame takes over the tab's place, offset and size but keeps its own z, and with it its
    // drawing depth.
    frame->SetPosition(tab->Position().x, tab->Position().y, frame->Position().z);
    frame->SetOffset(tab->GetOffset().x, tab->GetOffset().y);
    frame->SetDest(tab->Dest());
  }
  return 0;
}

int CGalleryMenu::ListCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* root) {
  CGalleryMenu* menu = MenuOf(owner);
  if (menu == nullptr || root == nullptr) return 0;
  int32_t& cursor = root->Record()->workNum;
  if (message == kUIMessageOpen) {
    menu->OnCursorOpen(message, cursor, root);
    // Comes after OnCursorOpen so that the host's entry, which the viewer may have paged on, has
    // the last word.
    if (menu->host_ != nullptr) cursor = menu->host_->entry;
  } else if (message == kUIMessageRunning) {
    menu->UpdateListCursor(cursor, root);
    // Written back on each run; the viewer's constructor reads its entry from here.
    if (menu->host_ != nullptr) menu->host_->entry = cursor;
  }
  return 0;
}

int CGalleryMenu::ListRowText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryMenu* menu = MenuOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kUIMessageRunning || menu == nullptr || font == nullptr) return 0;
  const int row = menu->window_.top + node->Record()->workNum;
  const GalleryEntry* entry = menu->list_.Row(row);
  if (entry == nullptr) {
    font->SetText("");
  } else if (menu->list_.Visible(row)) {
    // The caption is shown as it is written, whatever characters it holds.
    char caption[sizeof entry->caption + 1];
    const std::string_view text = gallery::Caption(*entry);
    // The text is a view that need not end in a zero byte, so it is copied into a buffer one byte
    // longer than the field and terminated there.
    std::memcpy(caption, text.data(), text.size());
    caption[text.size()] = '\0';
    font->SetText(caption);
  } else {
    font->SetText(kLockedCaption);
  }
  return 0;
}

int CGalleryMenu::ListArrow(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryMenu* menu = MenuOf(owner);
  if (message != kUIMessageRunning || menu == nullptr) return 0;
  const int32_t which = node->Record()->workNum;
  // workNum 0 is the arrow for rows above, any other the one for rows below. With 12 rows, top 0
  // shows just the lower arrow and top 2 just the upper.
  const bool more = which == 0 ? menu->window_.top > 0 : menu->window_.top + kListRows < menu->list_.Count();
  node->SetActive(more ? 1 : 0);
  return 0;
}

int CGalleryMenu::MoneyCallback(int message, int32_t, CSeqSkeleton*, CBaseUI* node) {
  if (message != kUIMessageRunning || node == nullptr) return 0;
  Global* global = Global::Existing();
  char text[32];
  // Read anew on each run, whereas the falling objects keep the amount found at opening.
  FormatMoney(global != nullptr ? global->Progress().cappedTotal : 0, text, sizeof text);
  SetGlyphTextSlot(kMoneySlot, text, 0);
  const Vec3 at = NodePosition(node);
  DrawTextSlotRec(TextSlotDraw{kMoneySlot, at.x, at.y, at.z, 1.0f, 0xFFFFFFFFu});
  return 0;
}

int CGalleryMenu::PercentText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryMenu* menu = MenuOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kUIMessageRunning || menu == nullptr || font == nullptr) return 0;
  char text[16];
  std::snprintf(text, sizeof text, kPercentFormat, menu->percent_);
  font->SetText(text);
  return 0;
}
