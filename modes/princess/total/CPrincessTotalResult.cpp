// The princess total result: the sums shown, the top class stored, and the way out of the mode.
#include "modes/princess/total/CPrincessTotalResult.h"

#include <memory>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"

namespace {

// The text of the row that many rows after the named one of the sub-table;
// empty when either row is missing.
const char* PrincessRowAfter(int subTable, const char* name, int32_t offset) {
  const Global* global = Global::Existing();
  if (global == nullptr) return "";
  const int base = global->FindStringListRow(subTable, name);
  // A negative offset is refused as well as a missing base row, since it would otherwise read a
  // row before the named one.
  if (base < 0 || offset < 0) return "";
  const char* text = global->GetStringListText(subTable, base + offset);
  return text != nullptr ? text : "";
}

}  // namespace

CPrincessTotalResult::CPrincessTotalResult() : root_(CPrincessZemra::GetCurrent()) { princessflow::FadeIn(); }

// The named row itself is only a heading for the count: class 1 reads the first row after it and
// class 5 the fifth.
const char* CPrincessTotalResult::ClassName(int32_t cls) { return PrincessRowAfter(kClassSubTable, kClassBaseRow, cls); }

const char* CPrincessTotalResult::RankMark(int32_t cls) {
  // Here the named row already belongs to class 1, hence the minus one. Class 0 gives offset -1
  // and so an empty text.
  return PrincessRowAfter(kRankMarkSubTable, kRankMarkRow, cls - 1);
}

int CPrincessTotalResult::Init(int, const char*) {
  // Only the decide callback is given. Cancel and start therefore answer false, which plays the
  // refused sound and leaves the window up.
  auto owned = std::make_unique<CPrincessUIDialog>(kDesign, 0, this,
                                                   [this](CPrincessUIDialog&, int32_t) { return Leave(); });
  // Ownership moves to the scene on the next line, so the plain pointer is taken first; it stays
  // valid while the scene holds the window.
  CPrincessUIDialog* window = owned.get();
  SetWindow(std::move(owned));

  totals_ = SumPrincessRun(*GetPrincessSave());
  PrincessTotalTexts texts;
  FormatPrincessTotals(totals_, texts);
  window->SetText(kClassNode, ClassName(totals_.finalClass));
  window->SetText(kStarsNode, RankMark(totals_.finalClass));
  window->SetText(kRatioNode, texts.ratio);
  window->SetText(kTimeNode, texts.time);
  window->SetText(kScoreNode, texts.score);
  window->SetText(kCorpseNode, texts.knights);
  StorePrincessTopClass(totals_, Global::State().Progress());
  return 0;
}

int CPrincessTotalResult::Exit() {
  princessflow::QuickFadeOut();
  return 0;
}

bool CPrincessTotalResult::Leave() {
  // The layers are emptied before the title scene is requested on layer 1.
  for (int layer = 2; layer <= 4; ++layer) scenes::EmptyLayer(layer);
  scenes::RequestScene(1, kTitleSceneId, kModeSelect);
  // The returned window is dropped at once, which deletes the dialog whose key is still being
  // answered. Nothing of the dialog may be used after this; returning true makes the accepted
  // sound play.
  CloseWindow();
  return true;
}
