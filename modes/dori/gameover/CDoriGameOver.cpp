// The game over: its picture pack by game mode, the retry/give-up choice, and where each choice leads.
#include "modes/dori/gameover/CDoriGameOver.h"

#include <algorithm>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/menu/SlideInfoBase.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/CSystemUI.h"
#include "world/chars/DoriPorts.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr int kRetryText = 168;
constexpr int kBackToMapText = 365;
constexpr int kBackToTitleText = 4;
using dori::kCursorGlyph;
using dori::kRootLayer;
using dori::kSubSceneLayer;
using dori::kOverlayLayer;
using dori::kMessageLayer;
constexpr int kGameOverLayer = 0;
constexpr int kRows = 2;
// Half of this falls on each side of the widest row, 64 pixels, and the cursor mark, 16 pixels in
// from the window's left edge, sits in that space.
constexpr int kWindowMargin = 128;
using dori::kScreenWidth;
using dori::kScreenHeight;
using dori::kScreenCentreX;
constexpr float kWindowY = 476.0f;
constexpr float kWindowHeight = 128.0f;
// With the row step of 48 the rows lie at 500 and 548, inside the window, which spans 476 to 604.
constexpr float kFirstRowY = 500.0f;
constexpr float kRowStep = 48.0f;
constexpr float kMarkIndent = 16.0f;
using dori::kWhite;
using dori::kBlack;

int32_t GameMode() {
  // Without the global object the hero's mode is assumed, so the picture, second row and give-up
  // action still agree.
  const Global* global = Global::Existing();
  return global != nullptr ? global->gameMode : Global::kModeHero;
}

int32_t PictureTexture() { return MakeSubTextureId(CDoriGameOver::kPictureSlot, 0); }

}  // namespace

const char* CDoriGameOver::PackFor(int32_t gameMode) {
  // The three guest heroes' stages have a picture of their own.
  return gameMode >= 1 && gameMode <= 3 ? kGuestPack : kHeroPack;
}

CDoriGameOver::CDoriGameOver() {
  EffectClearAll();
  // The root may be absent or of another type, which leaves root_ null. Each later use tests it.
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (root_ != nullptr) root_->ResetMessages(false);
  const bool hero = GameMode() == Global::kModeHero;
  secondRowText_ = hero ? kBackToMapText : kBackToTitleText;
  // The give-up action is settled here and stays unless the first row is chosen, when Update
  // replaces it with kRetry.
  action_ = hero ? kToWorldMap : kToTitle;
  // A missing or broken pack leaves the slot empty: the window and the rows still show.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->LoadSlot(PackFor(GameMode()), kPictureSlot);
    // The cat is built only when the slot really holds one, as the load may have failed.
    if (GetCatCount(kPictureSlot) > 0) graphics->BuildCatAt(kPictureSlot, 0);
  }
  // The kWaitFadeIn step waits for this fade, so it has to be started before the first Update.
  scenes::FadeFromBlack(kFadeFrames);
}

CDoriGameOver::~CDoriGameOver() {
  // These text slots are shared by number, so their texts are cleared rather than left for
  // whatever draws them next.
  for (int slot : {kFirstRowSlot, kSecondRowSlot, kMarkSlot}) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->ReleaseSlot(kPictureSlot, true);
    graphics->ReleaseSlotTextures(kPictureSlot);
  }
}

int CDoriGameOver::Init(int, const char*) {
  // The slots must be filled before their widths are measured. A widest row of 200 pixels makes a
  // window of 328.
  FillTexts();
  windowWidth_ = static_cast<float>(
      std::max(GetTextSlotWidth(kFirstRowSlot), GetTextSlotWidth(kSecondRowSlot)) + kWindowMargin);
  cursor_ = 0;
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}

void CDoriGameOver::FillTexts() {
  SetTextSlot(0, GetTextById(kRetryText), kFirstRowSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(secondRowText_), kSecondRowSlot, 0, 0.0f, 0);
  SetTextSlot(0, kCursorGlyph, kMarkSlot, 0, 0.0f, 0);
}

int CDoriGameOver::Update() {
  switch (step_) {
    case kWaitFadeIn:
      // Keys are not read until the fade-in is over, so a press held from the lost fight cannot
      // choose a row during it.
      if (!CPostSeq::FadeRunning()) step_ = kMenu;
      break;
    case kMenu: {
      const SlideInfoBase::MenuKeys keys = SlideInfoBase::ReadMenuKeys();
      SlideInfoBase::MoveCursor(&cursor_, kRows, keys);
      if (keys.decide) {
        // Row 1 needs no assignment because action_ already holds the way out picked in the
        // constructor.
        if (cursor_ == 0) action_ = kRetry;
        PlaySE(CSoundMgr::kDecide);
        scenes::FadeToBlack(kFadeFrames);
        // From here no keys are read, so the choice is fixed while the screen darkens.
        step_ = kLeaving;
      }
      break;
    }
    case kLeaving:
      if (CPostSeq::FadeRunning()) break;
      Leave();
      // Leave makes scene requests and resets the quest, so it must run once only; kDone does
      // nothing until the scene is removed.
      step_ = kDone;
      break;
    default:
      break;
  }
  return 0;
}

void CDoriGameOver::Leave() {
  if (Global* global = Global::Existing()) {
    global->StopBgm();
    global->StopSE20();
  }
  switch (action_) {
    case kToTitle:
      // The layers above the root are emptied before the title takes the root layer, so nothing of
      // the quest stays on top of it.
      scenes::EmptyLayer(kSubSceneLayer);
      scenes::EmptyLayer(kOverlayLayer);
      scenes::EmptyLayer(kMessageLayer);
      scenes::RequestScene(kRootLayer, kTitleSceneId, kToTitle);
      CPostSeq::SetFade(kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kWhiteFadeFrames);
      break;
    case kToWorldMap:
      if (root_ != nullptr) {
        // The quest is reset before the root goes back to the map. Without a root only the fade is
        // set.
        root_->ResetQuest();
        root_->ReturnToWorldMap();
        root_->SetQuestFlags(CDoriZemra::kPauseAllowed, true);
      }
      CPostSeq::SetFade(kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kWhiteFadeFrames);
      break;
    default:
      // This is the retry, the one value without a case of its own. The request value tells the
      // field it is a retry, and no fade is started here, unlike in the two cases above.
      scenes::RequestSubScene(kFieldSceneId, kFieldRetry, "");
      if (root_ != nullptr) root_->ResetQuest();
      break;
  }
}

int CDoriGameOver::Draw() {
  // Depths rise from back to front: black at 0.5, the picture at 1, the window at 2 and the texts
  // at 4.
  DrawRect(kGameOverLayer, 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.5f, 0, kBlack);
  compat::d3d9::SurfaceDesc desc{};
  // The description is available only when the picture was loaded. It supplies the size, so a pack
  // of any width is centred.
  if (GetTextureDesc(PictureTexture(), &desc)) {
    const auto width = static_cast<float>(desc.width);
    const auto height = static_cast<float>(desc.height);
    DrawSprite(kGameOverLayer, PictureTexture(), kScreenCentreX - width / 2.0f, 0.0f, 1.0f, 0.0f, 0.0f, width, height,
               0.0f, 0.0f, width, height, kWhite, 0);
  }
  const float left = kScreenCentreX - windowWidth_ / 2.0f;
  const Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowRect(0, left, kWindowY, 2.0f, windowWidth_, kWindowHeight, kWhite);
  }
  for (int row = 0; row < kRows; ++row) {
    const int slot = row == 0 ? kFirstRowSlot : kSecondRowSlot;
    const float y = kFirstRowY + kRowStep * static_cast<float>(row);
    // Each row is centred by its own text width, while the mark keeps a fixed place by the
    // window's edge whichever row is chosen.
    DrawTextSlot(slot, CGeneralWindow::CentredTextX(slot), y, 4.0f, 1.0f, SlideInfoBase::PanelRowColour(row == cursor_));
    if (row == cursor_) DrawTextSlot(kMarkSlot, left + kMarkIndent, y, 4.0f, 1.0f, kWhite);
  }
  return 0;
}

int CDoriGameOver::Exit() {
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}
