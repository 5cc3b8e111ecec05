// The knight world map's drawing: markers, walkers, the map strips, the info windows, the stage texts and the button prompts.
#include "modes/knight/root/KnightPrompts.h"
#include "modes/knight/select/CKnightStageSelect.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

// Draws one frame of the map from what the other methods have prepared. The land strips are placed
// by the camera and the two walkers by their nodes, while sky, foreground, windows and texts have
// fixed places. The texts come from numbered slots filled beforehand, so this code settles only
// where and when they appear.
constexpr uint32_t kSelectWhite = 0xFFFFFFFFu;
constexpr float kSelectTextDepth = 10000.0f;
constexpr float kSelectPromptRight = 472.0f;
// The menu's and decide's key marks ("△", "×" in the game's code page).
constexpr const char* kMenuMark = "\x81\xA2";
constexpr const char* kDecideMark = "\x81\x7E";
constexpr float kSelectPromptGap = 4.0f;
constexpr float kSelectPadLeft = 18.0f;
constexpr int kSelectWindowStyle = 2;
constexpr int kSelectBackLayer = 3;

// The table holds the same five slots as kTextSlots. kContinentSlot is left out because its text
// is drawn while the menu is open too.
struct SelectTextPlace {
  int slot;
  float x;
  float y;
};
constexpr SelectTextPlace kSelectTexts[] = {
    {CKnightStageSelect::kNameSlot, 16.0f, 160.0f},
    {CKnightStageSelect::kDescriptionSlot1, 256.0f, 200.0f},
    {CKnightStageSelect::kDescriptionSlot2, 256.0f, 220.0f},
    {CKnightStageSelect::kTimeSlot, 16.0f, 200.0f},
    {CKnightStageSelect::kRankSlot, 16.0f, 220.0f},
};

}  // namespace

int CKnightStageSelect::Draw() {
  for (CDrawTex* marker : markers_) {
    if (marker != nullptr) marker->Draw();
  }
  if (knight_ != nullptr) knight_->DrawAt(knightNode_.x + 12.0f, 84.0f, 181.0f);
  if (sage_ != nullptr) sage_->DrawAt(sageNode_.x + 12.0f, 84.0f, 181.0f);
  Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowCellsAt(kSelectWindowStyle, 0.0f, 144.0f, 0.0f, 80, 28);
    // The two lower windows start at x 0 and 240, and the text columns at 16 and 256 sit 16 inside
    // them, so a window and its column must move together.
    global->systemUI->DrawWindowCellsAt(kSelectWindowStyle, 0.0f, 187.0f, 0.0f, 1, 13);
    global->systemUI->DrawWindowCellsAt(kSelectWindowStyle, 240.0f, 187.0f, 0.0f, 1, 13);
  }
  if (sky_ != nullptr) {
    sky_->DrawAtXY(0.0f, 0.0f);
    sky_->DrawAtXY(256.0f, 0.0f);
  }
  if (land_ != nullptr) {
    // The land shifts less than the camera: a camera x of 120, one stage spacing, puts the strips
    // at 100, 356 and 612.
    const float x = camera_.x / 1.2f;
    for (float step : {0.0f, 256.0f, 512.0f}) land_->DrawAtXY(x + step, -16.0f);
  }
  if (foreground_ != nullptr) {
    foreground_->DrawAtXY(0.0f, 24.0f);
    foreground_->DrawAtXY(512.0f, 24.0f);
  }
  DrawRect(kSelectBackLayer, 0.0f, 128.0f, 480.0f, 160.0f, 0.0f, DrawPacket::kScreenSprite, 0xFF000000u);
  // States 16 to 18 belong to the menu and hide these texts, so a new state that should show them
  // needs a number below 16.
  if (state_ < kOpenMenu) {
    for (const SelectTextPlace& place : kSelectTexts) {
      DrawTextSlot(place.slot, place.x, place.y, kSelectTextDepth, 1.0f, kSelectWhite);
    }
    DrawPrompts();
  }
  DrawTextSlot(kContinentSlot, 16.0f, 16.0f, kSelectTextDepth, 1.0f, kSelectWhite);
  if (systemMenu_ != nullptr) systemMenu_->Draw();
  return 0;
}

// Works from right to left: each prompt's returned x, less the gap, is where the next one goes, so
// changing the order or one text moves those that follow.
void CKnightStageSelect::DrawPrompts() const {
  float x = knightprompts::DrawKeyPrompt(kMenuMark, kMenuPromptText, kSelectPromptRight);
  x = knightprompts::DrawKeyPrompt(kDecideMark, kDecidePromptText, x - kSelectPromptGap);
  x = knightprompts::DrawTextPrompt(kStagePromptText, x - kSelectPromptGap);
  knightprompts::DrawPadGlyph(x - kSelectPadLeft, knightprompts::kLeftRightMarks, true);
  x = knightprompts::DrawTextPrompt(kContinentPromptText, x - kSelectPromptGap);
  knightprompts::DrawPadGlyph(x - kSelectPadLeft, knightprompts::kUpDownMarks, true);
}
