// The music voice's callback.
#include "platform/sound/CStreamCallBack.h"

#include "platform/sound/CDirectShowMp3.h"

void CStreamCallBack::OnBufferEnd(void*) {
  event_.Set();
  // The streamer's destructor destroys the voice, which waits for a running
  // callback, before anything of the streamer goes: the owner stays valid here.
  if (CDirectShowMp3* owner = owner_.load()) {
    owner->CallBackCall();
    owner->CallBackCallEnd();
  }
}
