// The princess sample mode's designs of the game over's and the total result's windows.
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {

void AddSamplePrincessGameOverDesigns(UIDesignTableWriter& table) { (void)table; }

}  // namespace hgtools
