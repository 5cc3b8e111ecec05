// The princess sample mode's designs of the story events' and the ending's windows.
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {

void AddSamplePrincessEntryDesigns(UIDesignTableWriter& table) { (void)table; }

}  // namespace hgtools
