// The root's side of the ghost race: making the marker, stepping it with the play time, its events and its start and stop.
#include <cstdio>

#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/util/WholeNumber.h"

namespace {

constexpr const char* kGhostLogLabel = "Ghost_Log_%02d";

}  // namespace

int32_t CDoriZemra::GhostPlayTime() const { return Whole(questTimer_.total); }

void CDoriZemra::StepGhostPlayback() {
  if (ghostMarker == nullptr || ghostMarker->ready == 0) return;
  const int32_t t = GhostPlayTime();
  ghostMarker->Update(t);
  const int32_t kind = ghostMarker->PollEvent(t);
  if (kind == 0) return;
  char label[32];
  std::snprintf(label, sizeof label, kGhostLogLabel, kind - 1);
  commonScript.StartLabelHash(label);
}

void CDoriZemra::StopGhostPlayback() {
  if (ghostMarker != nullptr) ghostMarker->ready = 0;
}

void CDoriZemra::StartGhostPlayback() {
  if (ghostMarker == nullptr) return;
  ghostMarker->Restart();
  ghostMarker->running = 1;
}
