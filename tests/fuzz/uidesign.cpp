// Fuzzes design tables: record-size checks, linking chains, opening every design in both layouts, running frames, firing every node name and closing.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace {

using hgtools::UIDesignTableWriter;

constexpr const char* kWhite = "255|255|255|255";

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  // One table with two roots that refer to each other: "Open" and "Lock" under "All" name "Other",
  // which is added further down, and "Mes" under "Other" names "All". The text of "Text" contains
  // percent signs, so it would matter if it were used as a format string.
  UIDesignTableWriter every;
  every.AddRoot("All");
  every.AddChild("All", "Win", kUIKindWindow, {"0", "10|10|1", "3", "2", kWhite});
  every.AddChild("All", "Text", kUIKindFont, {"1|2|3", "100", kWhite, "100%% %s", "-"});
  every.AddChild("All", "Pic", kUIKindTex, {"none.png", "0|0|1", "0|0|300|300", "0|0|8|8", kWhite});
  every.AddChild("All", "Snd", kUIKindSound);
  every.AddChild("All", "Shift", kUIKindOffset, {"4|4|0", "1", "1"});
  every.AddChild("All", "Go", kUIKindEvent, {"Fade", "IN", "0|0|0|255", "3", "Done"});
  every.AddChild("All", "Done", kUIKindEvent, {"Close", "0|0|0|255", "2"});
  every.AddChild("All", "Open", kUIKindEvent, {"Open", "Other", "All"});
  every.AddChild("All", "Mv", kUIKindMove);
  every.AddChild("All", "Fx", kUIKindEffect, {"1|1|0", "4"});
  every.AddChild("All", "Call", kUIKindCall, {"Hook"});
  every.AddChild("All", "Anim", kUIKindAnime, {"none.png", "1|1|1", "Spin", "1.0", kWhite});
  every.AddChild("All", "Anchor", kUIKindAnchor, {"5|5|0"});
  every.AddChild("All", "Lock", kUIKindEvent, {"Lock", "Other"});
  every.AddChild("All", "Work", kUIKindEvent, {"WarkNum", "All", "Text", "5"});
  every.AddRoot("Other", kUIKindWindow, {"1", "0|0|0", "1", "1", ""});
  every.AddChild("Other", "Mes", kUIKindEvent, {"Mes", "All", "3"});
  seeds.emplace_back("every_kind", every.Bytes());

  UIDesignTableWriter odd;
  // The parent id is one past this row's own, so the row comes before its parent. Further down,
  // "Orphan" names a parent id that no row has, and "Bad" has a kind unlike those used in the
  // first seed.
  odd.AddWithParent(odd.NextId() + 1, "Before", kUIKindFont);
  odd.AddRoot("Self", kUIKindOffset, UIDesignTableWriter::kPlainRoot, 0, true);
  odd.AddWithParent(999, "Orphan", kUIKindTex);
  odd.AddChild("Self", "Bad", 77);
  seeds.emplace_back("odd_chains", odd.Bytes());
  seeds.emplace_back("empty", UIDesignTableWriter().Bytes());
  return seeds;
}

// Builds the managers on the first call and hands out the same global afterwards. They last as
// long as the process, so whatever one input leaves in them is there for the next.
Global& State() {
  static Global* global = [] {
    Global* made = Global::GetInstance();
    made->drawMgr = new CDrawMgr();
    made->seqManager = new CSeqManagerMeta();
    made->seqManager->layers[5]->scene = new CPostSeq();
    return made;
  }();
  return *global;
}

// Holds the "Spin" animation that the "Anim" node of the first seed asks for. The bytes are
// static, so the returned reference stays valid after the call.
const std::vector<uint8_t>& Animations() {
  static const std::vector<uint8_t> bytes =
      hgtools::AnimationTableWriter()
          .Add("Spin", {{.w = 8, .h = 8, .hold = 1, .type = hgtools::AnimationTableWriter::kNext},
                        {.w = 8, .h = 8, .hold = 1, .type = tagAnimationTable::kLoop}})
          .Bytes();
  return bytes;
}

// Opens every design of every table, runs and fires them, then closes them all.
void RunEveryDesign(bool unscaled) {
  // The names are copied before anything opens. Each record's name goes into names, and the roots'
  // names go into roots as well, so a root's own name is fired too.
  std::vector<std::string> roots;
  std::vector<std::string> names;
  UIDesignList::ForEachManager([&](CUIManager& manager) {
    for (int i = 0; i < manager.RecordCount(); ++i) {
      const UI_DESIGN* record = manager.Record(i);
      names.emplace_back(record->name);
      if (record->IsRoot()) roots.emplace_back(record->name);
    }
  });
  // All roots are opened before the first frame, so designs that refer to one another run side by
  // side.
  for (const std::string& root : roots) OpenUIWindow(root.c_str(), unscaled);
  for (int frame = 0; frame < 3; ++frame) UpdateUIManagers();
  for (const std::string& root : roots) {
    // Pairs each root with each name, including names from other designs: the first seed has 2
    // roots and 18 names, which makes 36 calls. The window is looked up again for each call
    // because a fired event may close it, and a pointer kept from before could then be stale.
    for (const std::string& name : names) CBaseUI::FireChild(FindUIWindow(root.c_str()), name.c_str());
  }
  // Further frames give the events just fired time to run before everything is closed.
  for (int frame = 0; frame < 3; ++frame) UpdateUIManagers();
  ForceCloseAllUIWindows();
  UpdateUIManagers();
  // The draw manager is shared between runs, so it is flushed after the closing update, not before
  // it.
  State().drawMgr->Flush();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a design table's payload, named by a one-row design list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // State() has to come first, since it creates the managers that opening and drawing the designs
  // rely on.
  Global& global = State();
  hgtools::ContainerWriter dictionary;
  // The list names "UI_Fuzz.dat" while the dictionary entry is "UI_Fuzz", without the extension;
  // both have to change together. The three entries must be in the dictionary before
  // LoadUIDesignList runs.
  dictionary.Add("LIST_UI_DESIGN", "", hgtools::UIDesignListWriter().Add("UI_Fuzz.dat").Bytes());
  dictionary.Add("commonAnimTbl", "", Animations());
  dictionary.Add("UI_Fuzz", "", std::span(data, size));
  GlobalCscv().Assign(dictionary.Bytes());
  global.LoadUIDesignList();
  // Both layouts use the same loaded tables. The first run closes its windows at the end, so the
  // second opens its own afresh.
  RunEveryDesign(false);
  RunEveryDesign(true);
  // Undone in the reverse order of loading: the design list goes before the dictionary it was
  // loaded from.
  global.ReleaseUIDesignList();
  FreeCscvDictionary();
  return 0;
}
