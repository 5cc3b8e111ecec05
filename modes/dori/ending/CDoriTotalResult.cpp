// The total result: grading the whole run, booking the best total and its flags, the grade page in both looks, and the hand-over to the stage end.
#include "modes/dori/ending/CDoriTotalResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compat/d3d9/Texture.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriResultList.h"
#include "modes/dori/DoriSounds.h"
#include "modes/dori/result/GradeLine.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureService.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"

namespace {

using dori::kSoundDecide;
using dori::kBlack;
using dori::kWhite;
// Update ignores the decide key while a fade runs, so this length is also how long the page
// refuses input after it opens.
constexpr int kTotalResultFadeFrames = 60;
constexpr int kTotalGuideKind = 63;
constexpr float kTotalGuideDepth = 5000.0f;
constexpr const char* kMusic = "BGM_DORI_TOTALRESULT";
// The working flags a run through every ending sets.
constexpr int kFirstEndingFlag = 80;
constexpr int kLastEndingFlag = 84;

constexpr int kCaptionSlot = 0;
constexpr int kDifficultySlot = 1;
constexpr int kTotalTitleSlot = 2;
constexpr int kCaptionText = 351;
constexpr int kDifficultyText = 337;
constexpr int kNormalText = 272;
constexpr int kHardText = 273;

constexpr int kTotalLayer = 4;
constexpr float kTotalTextDepth = 101.0f;
constexpr int kClassicFrameStyle = 0;  // the window frame whose pieces start at sheet cell 49
constexpr uint32_t kClassicTitleColour = 0xFFFF0000u;
constexpr uint32_t kModernTextColour = 0xFFE5E5E5u;
constexpr uint32_t kDimmed = 0xFF999999u;

// An unknown text id becomes an empty string, because FillTexts passes the result to snprintf as a
// %s argument, where a null pointer would be undefined.
const char* Text(int id) {
  const char* text = GetTextById(id);
  return text != nullptr ? text : "";
}

bool Hard(const SaveData& save) { return save.hard_mode != 0; }

// A text slot centred on the screen at the scale.
void DrawCentred(int slot, float y, float scale, uint32_t colour) {
  // The slot's width is measured unscaled, so it is scaled here before halving: a 200 wide text at
  // scale 2 covers 400 and starts at x 440.
  const float width = static_cast<float>(GetTextSlotWidth(slot)) * scale;
  DrawTextSlot(slot, 640.0f - width / 2.0f, y, kTotalTextDepth, scale, colour);
}

}  // namespace

// The root stays null when the running quest root is of another type. The page still works then,
// without the stage reset below and without the hero's figure.
CDoriTotalResult::CDoriTotalResult() : root_(dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) {
  if (root_ != nullptr) {
    root_->State().hud = 0;
    root_->ResetMessages(false);
    Global* global = Global::Existing();
    const int32_t stage = root_->CurrentStage();
    // The stage number indexes the save's records, so it must lie in 0..60. The clear mark of the
    // current stage is set back to -1 for the running difficulty alone; the other difficulty's
    // mark keeps its value.
    if (global != nullptr && stage >= 0 && stage < kHeroStages) {
      SaveData& save = global->Progress();
      StageRecord& record = save.stages[stage];
      (Hard(save) ? record.hardClear : record.normalClear) = -1;
    }
  }
  title_[0] = '\0';
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kTotalResultFadeFrames);
}

CDoriTotalResult::~CDoriTotalResult() = default;

int CDoriTotalResult::Init(int, const char*) {
  guide_ = std::make_unique<OperateExpl>(kTotalGuideKind, kTotalGuideDepth);
  // This has to come before the flag test below, which reads the best total that this call may
  // just have raised.
  ComputeTotalGrade();
  if (Global* global = Global::Existing()) {
    SaveData& save = global->Progress();
    // The test uses the stored best total and not this run's grade, so a save that once reached
    // grade 4 gets its flag set here even after a weaker run.
    if (save.bestTotalGrade[Hard(save) ? 1 : 0] >= kBestGrade) {
      save.saveFlags.Set(Hard(save) ? kHardDoneFlag : kNormalDoneFlag, 1);
    }
    // DrawModern is the one user of the world map picture, so the classic look skips loading it.
    if (!LookFlag()) Textures().CreateTex(kWorldMapSlot, kWorldMapPicture);
    global->PlayBgm(kMusic);
  }
  return 0;
}

int32_t CDoriTotalResult::TotalGrade(const SaveData& save, int difficulty) {
  const int d = difficulty != 0 ? 1 : 0;
  int32_t sum = 0;
  // Grades come from the save: each is taken within 0..4 so the title's entry stays in its row.
  for (const StageRecord& record : save.stages) sum += std::clamp<int32_t>(record.bestGrade[d], 0, kBestGrade);
  // Any remainder rounds up. Over 61 stages, 60 grades of 3 and one of 4 sum to 184, which is 3
  // with remainder 1 and gives 4. A single grade of 1 with all others 0 already gives 1. The
  // highest sum, 244, divides evenly, so the result stays at 4.
  return sum / kHeroStages + (sum % kHeroStages != 0 ? 1 : 0);
}

void CDoriTotalResult::ComputeTotalGrade() {
  Global* global = Global::Existing();
  grade_ = 0;
  if (global != nullptr) {
    SaveData& save = global->Progress();
    const int d = Hard(save) ? 1 : 0;
    grade_ = TotalGrade(save, d);
    // The best total can only rise here, and the narrowing cast loses nothing because the grade
    // lies in 0..4.
    if (save.bestTotalGrade[d] < grade_) save.bestTotalGrade[d] = static_cast<int16_t>(grade_);
  }
  tagCscvResultList row{};
  // If the row cannot be loaded, a zeroed row stands in for it, so the title comes out empty.
  if (!LoadDoriResultList(kResultRow, &row)) row = tagCscvResultList{};
  // Titles are stored best first: grade 4 takes entry 0 and grade 0 takes entry 4. The full 32
  // bytes are copied whether or not the entry ends in a zero, which is why title_ has one byte
  // more for the terminator.
  std::memcpy(title_, row.gradeTitle[kBestGrade - grade_], kTitleSize);
  title_[kTitleSize] = '\0';
  // Grade 4 gives medal 0, grade 3 gives medal 1, and grades 2, 1 and 0 share medal 2.
  medal_ = std::min(kBestGrade - grade_, 2);
}

void CDoriTotalResult::FillTexts() {
  Global* global = Global::Existing();
  const bool hard = global != nullptr && Hard(global->Progress());
  SetTextSlot(0, Text(kCaptionText), kCaptionSlot, 0, 0.0f, 0);
  char line[160];
  // The table's texts are arguments, never the format.
  std::snprintf(line, sizeof line, "%s \x81\x46 %s", Text(kDifficultyText), Text(hard ? kHardText : kNormalText));
  SetTextSlot(0, line, kDifficultySlot, 0, 0.0f, 0);
  SetTextSlot(0, title_, kTotalTitleSlot, 0, 0.0f, 0);
}

int CDoriTotalResult::Update() {
  // The slots are filled again in each update and before the fade check, so the page has its texts
  // while it is still fading in.
  FillTexts();
  if (CPostSeq::FadeRunning()) return 0;
  if (CWin32Input::Instance().GetKeyState(logical_key::kDecide) == kKeyPressed) {
    PlaySE(kSoundDecide);
    Leave();
  }
  return 0;
}

void CDoriTotalResult::Leave() {
  Global* global = Global::Existing();
  if (global != nullptr) {
    global->StopBgm();
    // The clear count and the achievement belong to hero mode. In any other mode, Leave just stops
    // the music and requests the next scene.
    if (global->gameMode == Global::kModeHero) {
      ++global->Progress().doriClearCnt;
      // A missing flag set counts as not all endings seen. The loop ends at the first flag from 80
      // to 84 that is not set.
      bool allEndings = global->eventFlags != nullptr;
      for (int flag = kFirstEndingFlag; flag <= kLastEndingFlag && allEndings; ++flag) {
        allEndings = global->eventFlags->Test(flag);
      }
      if (allEndings) UnlockAchievement(kAllEndingsAchievement);
    }
  }
  scenes::RequestSubScene(kStatsSceneId, kStatsToTitle, "");
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kTotalResultFadeFrames);
}

int CDoriTotalResult::Draw() {
  if (LookFlag()) {
    DrawClassic();
  } else {
    DrawModern();
  }
  if (guide_ != nullptr) guide_->Activate();
  return 0;
}

void CDoriTotalResult::DrawClassic() {
  if (const Global* global = Global::Existing(); global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowRect(kClassicFrameStyle, 220.0f, 200.0f, 100.0f, 840.0f, 320.0f, kWhite);
  }
  DrawCentred(kDifficultySlot, 232.0f, 1.0f, kWhite);
  DrawCentred(kCaptionSlot, 344.0f, 1.0f, kWhite);
  DrawCentred(kTotalTitleSlot, 424.0f, 2.0f, kClassicTitleColour);
}

void CDoriTotalResult::DrawModern() {
  float width = 1280.0f;
  float height = 720.0f;
  float pictureWidth = 0.0f;
  float pictureHeight = 0.0f;
  if (const CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    if (const compat::d3d9::Texture* picture = graphics->GetTexture(kWorldMapSlot)) {
      pictureWidth = static_cast<float>(picture->Desc().width);
      pictureHeight = static_cast<float>(picture->Desc().height);
    }
  }
  // The screen's shape halved until it fits the picture, taken from its middle.
  for (int halvings = 0; halvings < 8 && width >= pictureWidth; ++halvings) {
    width /= 2.0f;
    height /= 2.0f;
  }
  DrawSprite(kTotalLayer, kWorldMapSlot, 0.0f, 0.0f, -150.0f, 0.0f, 0.0f, 1280.0f, 720.0f,
             (pictureWidth - width) / 2.0f, (pictureHeight - height) / 2.0f, width, height, kDimmed,
             DrawPacket::kScreenSpriteCopy);
  DrawRect(kTotalLayer, 0.0f, 460.0f, 1280.0f, 260.0f, -100.0f, DrawPacket::kScreenSpriteCopy, kBlack);
  DrawCentred(kDifficultySlot, 36.0f, 1.0f, kModernTextColour);
  DrawCentred(kCaptionSlot, 68.0f, 1.5f, kModernTextColour);
  if (CCharDori* hero = root_ != nullptr ? root_->State().ownHero : nullptr) {
    if (CDrawDori* drawer = hero->GetDrawDori()) {
      drawer->direction = CDoriZemra::kFacingDown;
      drawer->DrawFigure(kTotalLayer, kTotalLayer, 608.0f, 268.0f, 200.0f, 2.0f, kWhite);
    }
  }
  // The title is drawn from the slot that FillTexts filled, so FillTexts must have run before the
  // first Draw.
  DrawGradeLine(kTotalTitleSlot, medal_);
}
