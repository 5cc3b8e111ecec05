// The debug menu: cursor keys, the three ways of starting a row, the hand-over and the menu's texts.
#include "devtools/menu/CDebugMenu.h"

#include <string>
#include <string_view>

#include "devtools/DevToolKeys.h"
#include "devtools/menu/DebugSceneTable.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "steam/RankingPassword.h"

namespace cdebugmenu {

constexpr int kSubLayer = 2;
using namespace devtoolkeys;
constexpr int kLastLoadingSceneId = 84;
constexpr int kHeroRoot = 15;
constexpr int kKnightRoot = 18;
constexpr uint32_t kBlackText = 0xFF000000u;
constexpr uint32_t kWhiteText = 0xFFFFFFFFu;
constexpr uint32_t kGreyText = 0xFFC0C0C0u;
constexpr int kRowTop = 24;
constexpr int kRowStep = 14;

// The menu's texts are plain ASCII.
void Text(CWin32Font& font, std::string_view text, int x, int y, uint32_t colour) {
  font.DrawText(std::u16string(text.begin(), text.end()), x, y, colour, true);
}

}  // namespace cdebugmenu

int CDebugMenu::Init(int, const char*) {
  if (CPostSeq::Current() != nullptr) scenes::FadeFromBlack(kFadeFrames);
  if (Global* global = Global::Existing()) global->StopBgm();
  starting_ = 0;
  return 0;
}

int CDebugMenu::Update() {
  using namespace cdebugmenu;
  if (starting_ != 0) {
    StartScene();
    return 0;
  }
  if (Pressed(kUp)) cursor_ = cursor_ == 0 ? kDebugSceneCount - 1 : cursor_ - 1;
  if (Pressed(kDown)) cursor_ = cursor_ == kDebugSceneCount - 1 ? 0 : cursor_ + 1;
  if ((Pressed(kDecide) || Pressed(kStart)) && kDebugScenes[cursor_].enabled != 0) {
    StartRow(cursor_);
    return 0;
  }
  // Shortcuts only move the cursor; the last one read wins.
  if (Pressed(kL)) cursor_ = FindDebugSeqIndex("E_SEQ_HEROZEMRA");
  if (Pressed(kTriangle)) cursor_ = FindDebugSeqIndex("E_SEQ_SATANZEMRA");
  if (Pressed(kR)) cursor_ = FindDebugSeqIndex("E_SEQ_PRINCESSZEMRA");
  if (Pressed(kSquare)) cursor_ = FindDebugSeqIndex("E_SEQ_KNIGHTZEMRA");
  return 0;
}

void CDebugMenu::StartRow(int row) {
  using namespace cdebugmenu;
  const DebugSceneEntry& entry = kDebugScenes[row];
  Global* global = Global::GetInstance();
  const bool titleAtOnce = entry.sceneId == kSceneTitleControl && (entry.requestInt == 0 || entry.requestInt == 6);
  if (titleAtOnce || entry.sceneId == 22) {
    scenes::RequestMainScene(entry.sceneId, entry.requestInt);
    return;
  }
  if (entry.sceneId >= kHeroRoot && entry.sceneId <= kKnightRoot) {
    global->SetGameMode(entry.sceneId - kHeroRoot);
    scenes::FadeToBlack(kFadeFrames);
  } else {
    global->SetLargeLayout();
    scenes::RequestSubScene(kLoadingSceneId);
  }
  starting_ = 1;
}

void CDebugMenu::StartScene() {
  using namespace cdebugmenu;
  const CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr || CPostSeq::FadeRunning()) return;
  const int loading = layers->layers[kSubLayer]->currentSceneId;
  if (loading >= kLoadingSceneId && loading <= kLastLoadingSceneId) return;
  const DebugSceneEntry& entry = kDebugScenes[cursor_];
  // The new look plays every mode inside the hero mode's root.
  const bool throughHeroRoot = !LookFlag() && entry.sceneId > kHeroRoot && entry.sceneId <= kKnightRoot;
  scenes::RequestMainScene(throughHeroRoot ? kHeroRoot : entry.sceneId, entry.requestInt);
  // The loading scene hands over faded to black, and several developer scenes
  // have no fade-in of their own: they would run unseen behind it. A scene
  // that fades in itself sets its own fade as it starts. The mode roots come
  // out of the menu's own fade-out and fade in as they always do.
  const bool modeRoot = entry.sceneId >= kHeroRoot && entry.sceneId <= kKnightRoot;
  if (!modeRoot) scenes::FadeFromBlack(kFadeFrames);
}

int CDebugMenu::Draw() {
  using namespace cdebugmenu;
  CWin32Font* font = CWin32Font::Instance();
  if (starting_ != 0 || font == nullptr || !font->DrawingEnabled()) return 0;
  // A light panel first, drawn at once, so the black texts show.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    AddColorQuad(kPanelColour, 0.0f, 0.0f, static_cast<float>(CWin32Graphics::kScreenWidth),
                 static_cast<float>(CWin32Graphics::kScreenHeight), false);
    graphics->FlushQuads();
  }
  Text(*font, "DebugMenu", 24, 12, kBlackText);
  Text(*font, "   [L]    DORI", 256, 16, kWhiteText);
  Text(*font, "[SANKAKU] SATAN", 256, 32, kWhiteText);
  Text(*font, "   [R]    PRINCESS", 256, 48, kWhiteText);
  Text(*font, "[SHIKAKU] KNIGHT", 256, 64, kWhiteText);
  Text(*font, "[BANZUKE PASSWORD]", 256, 96, kWhiteText);
  char code[kRankingPasswordSize] = {};
  FormatRankingPassword(code);
  Text(*font, code, 256, 112, kWhiteText);
  Text(*font, ">", 32, kRowTop + kRowStep * cursor_, kBlackText);
  for (int row = 0; row < kDebugSceneCount; ++row) {
    Text(*font, kDebugScenes[row].name, 56, kRowTop + kRowStep * row,
         kDebugScenes[row].enabled != 0 ? kBlackText : kGreyText);
  }
  return 0;
}
