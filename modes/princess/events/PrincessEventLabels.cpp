// The stage settings' story labels: a field that is empty or holds no end within its 32 bytes names no script.
#include "modes/princess/events/PrincessEventLabels.h"

#include <cstring>

#include "modes/princess/root/PrincessRecords.h"

namespace {

template <size_t N>
const char* PrincessStoryLabelIn(const char (&field)[N]) {
  // The root ends every text field of a row it loads; a row from elsewhere may not be.
  const size_t length = strnlen(field, N);
  return length == 0 || length == N ? nullptr : field;
}

}  // namespace

const char* PreEventLabel(const PRINCESS_MAPSETTING* stage) {
  return stage != nullptr ? PrincessStoryLabelIn(stage->preEventLabel) : nullptr;
}

const char* PostEventLabel(const PRINCESS_MAPSETTING* stage) {
  return stage != nullptr ? PrincessStoryLabelIn(stage->postEventLabel) : nullptr;
}
