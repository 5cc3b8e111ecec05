// CEventReserver: up to 32 labels waiting for an event flag; once the flag is set the label starts in the event script.
#pragma once

#include <cstdint>

class CUnrealTimeTable;
struct FlagSet;

class CEventReserver {
 public:
  static constexpr int kReservations = 32;
  static constexpr int kLabelSize = 64;

  struct Reservation {
    int32_t used = 0;
    int32_t flag = 0;
    char label[kLabelSize] = {};
  };

  CEventReserver() = default;
  virtual ~CEventReserver() = default;
  CEventReserver(const CEventReserver&) = delete;
  CEventReserver& operator=(const CEventReserver&) = delete;

  // Active, watching the flags and starting labels in the script; every
  // reservation free.
  virtual void Init(CUnrealTimeTable* script, const FlagSet* flags);
  // Reservation index (0 to 31) waits for the flag and then starts the label
  // (cut to 63 characters). The index and the flag number come from the
  // stage's data: an index outside 0..31 or a flag outside the flag set is
  // refused with a log line. False when refused or not active.
  virtual bool Reserve(int index, int32_t flag, const char* label);
  // Starts the label of every reservation whose flag is set and frees it.
  // False while not active.
  virtual bool Update();

  // The battle-side names of the same two operations.
  void Bind(CUnrealTimeTable* script, const FlagSet* flags) { Init(script, flags); }
  bool Poll() { return Update(); }

  bool Active() const { return active_ != 0; }
  const Reservation& At(int index) const;

 private:
  uint8_t active_ = 0;
  CUnrealTimeTable* script_ = nullptr;
  const FlagSet* flags_ = nullptr;
  Reservation reservations_[kReservations];
};
