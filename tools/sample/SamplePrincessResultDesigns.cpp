// The princess sample mode's designs of the stage result's windows.
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {

void AddSamplePrincessResultDesigns(UIDesignTableWriter& table) { (void)table; }

}  // namespace hgtools
