// Sample captions: the roll the first stage's old key plays over the field, with its picture from the event folder.
#include "tools/sample/SampleTree.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TelopWriter.h"

namespace hgtools {

std::vector<uint8_t> SampleTelop() {
  TelopWriter telop;
  telop.Line("An old key, heavy with rust.");
  telop.Line("");
  telop.Picture(kSampleTelopPicture, 0, 0, 64, 32, 2.0f, 2.0f);
  telop.Line("Somewhere a door has waited");
  telop.Line("a long time for it.");
  return telop.Bytes();
}

void BuildSampleDoriTelop(SampleTree& tree) {
  tree.AddGlobalTable(kSampleTelopTable, SampleTelop());
  ImageWriter key(64, 32, 0xFF202020u);
  key.Fill(8, 12, 40, 8, 0xFFC09030u);
  key.Fill(44, 6, 14, 20, 0xFFC09030u);
  tree.AddFile(std::string("res/texture/yushaTex/Event/") + kSampleTelopPicture, key.Png());
}

}  // namespace hgtools
