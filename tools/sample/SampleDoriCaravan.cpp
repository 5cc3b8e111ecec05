// Sample caravan data: "Epilogue.dat" with the lines the caravans after the quest's stages show, and a flagged row the first one skips.
#include "tools/sample/SampleTree.h"
#include "tools/writers/EpilogueWriter.h"

namespace hgtools {

std::vector<uint8_t> SampleEpilogue() {
  EpilogueWriter epilogue;
  // Flag 150 is never set by the sample stages: the caravan passes this row by.
  epilogue.Add(0, 150, {"The hidden road stays hidden."});
  epilogue.Add(0, tagEpilogueMess::kAlways, {"The plains are quiet again.", "", "A caravan waits by the road."});
  epilogue.Add(1, tagEpilogueMess::kAlways, {"The second road is behind you."});
  epilogue.Add(2, tagEpilogueMess::kAlways, {"The monsters of the road are gone."});
  epilogue.Add(3, tagEpilogueMess::kAlways, {"The bell has rung. The caravan rolls on."});
  epilogue.Add(4, tagEpilogueMess::kAlways, {"The pass is behind you.", "One road is left."});
  return epilogue.Bytes();
}

void BuildSampleDoriCaravan(SampleTree& tree) { tree.AddGlobalTable(tagEpilogueMess::kFileName, SampleEpilogue()); }

}  // namespace hgtools
