// The event reserver: labels held back until their event flag is set.
#include "modes/dori/root/CEventReserver.h"

#include <cstdio>

#include "compat/Log.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/FlagSet.h"

// Holds labels in fixed slots until their event flag tests true, then starts them in the script.
// Init has to come first: Reserve and Update answer false until it has run, and it drops whatever
// was still waiting. Flags are tested only in Update, so a label reserved on a flag already set
// waits for the next Update.
void CEventReserver::Init(CUnrealTimeTable* script, const FlagSet* flags) {
  active_ = 1;
  script_ = script;
  flags_ = flags;
  for (Reservation& reservation : reservations_) reservation = Reservation{};
}

bool CEventReserver::Reserve(int index, int32_t flag, const char* label) {
  if (active_ == 0) return false;
  if (index < 0 || index >= kReservations) {
    compat::LogLine("event reservation %d refused: the reserver holds reservations 0..%d", index, kReservations - 1);
    return false;
  }
  if (flag < 0 || flag >= FlagSet::kFlags) {
    compat::LogLine("event reservation %d refused: flag %d is outside 0..%d", index, flag, FlagSet::kFlags - 1);
    return false;
  }
  Reservation& reservation = reservations_[index];
  // A taken slot is overwritten. The used mark is what tells it from a free one, since flag 0 is
  // valid.
  reservation.used = 1;
  reservation.flag = flag;
  std::snprintf(reservation.label, sizeof reservation.label, "%s", label != nullptr ? label : "");
  return true;
}

bool CEventReserver::Update() {
  if (active_ == 0) return false;
  for (Reservation& reservation : reservations_) {
    if (reservation.used == 0 || flags_ == nullptr || !flags_->Test(reservation.flag)) continue;
    // The label lives in the slot, so it must be started before the slot is cleared; without a
    // script the slot is freed all the same.
    if (script_ != nullptr) script_->StartLabelHash(reservation.label);
    reservation = Reservation{};
  }
  return true;
}

const CEventReserver::Reservation& CEventReserver::At(int index) const {
  static const Reservation kNone;
  return index >= 0 && index < kReservations ? reservations_[index] : kNone;
}
