// The princess sample mode's designs of the stage select's windows.
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {

void AddSamplePrincessSelectDesigns(UIDesignTableWriter& table) { (void)table; }

}  // namespace hgtools
