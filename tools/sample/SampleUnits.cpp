// Sample unit table of the evil lord's campaign, drawn from the common effect sheet (the knight's and the princess's are built with their modes' tables).
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UnitTableWriter.h"

namespace hgtools {

void BuildSampleUnits(SampleTree& tree) {
  tree.AddGlobalTable("UnitTbl.dat", SampleSatanUnits());
}

}  // namespace hgtools
