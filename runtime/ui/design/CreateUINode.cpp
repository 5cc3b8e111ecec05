// The node kinds by record kind.
#include "runtime/ui/design/CreateUINode.h"

#include "runtime/ui/design/CUIAnime.h"
#include "runtime/ui/design/CUICall.h"
#include "runtime/ui/design/CUIEffect.h"
#include "runtime/ui/design/CUIEvent.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIMove.h"
#include "runtime/ui/design/CUINode.h"
#include "runtime/ui/design/CUIOffset.h"
#include "runtime/ui/design/CUISound.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"

// Maps a record kind to its node class and returns the new object as a CBaseUI. The node is only
// constructed here, so it holds none of its record's values until Parse has run. The object comes
// from plain new and belongs to the caller, who must also handle a null result. A kind added to
// the designs needs its own case, or it gets no node.
CBaseUI* CreateUINode(int32_t kind, bool unscaled) {
  switch (kind) {
    case kUIKindWindow:
      return new CUIWindow(unscaled);
    case kUIKindFont:
      return new CUIFont(unscaled);
    case kUIKindTex:
      return new CUITex(unscaled);
    case kUIKindSound:
      return new CUISound(unscaled);
    case kUIKindOffset:
      return new CUIOffset(unscaled);
    case kUIKindEvent:
      return new CUIEvent(unscaled);
    case kUIKindMove:
      return new CUIMove(unscaled);
    case kUIKindEffect:
      return new CUIEffect(unscaled);
    case kUIKindCall:
      return new CUICall(unscaled);
    case kUIKindAnime:
      return new CUIAnime(unscaled);
    case kUIKindAnchor:
      return new CUINode(unscaled);
    default:
      return nullptr;
  }
}
