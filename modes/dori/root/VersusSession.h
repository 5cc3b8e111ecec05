// VersusSession: what the hero mode asks of the online session it plays in; the session network installs the real one.
#pragma once

#include <cstdint>

class CCharDori;

// The hero mode sits below the session network, so it reads the session
// through this view. Without an installed session every query answers as an
// empty lobby: no slot present, nobody owns it, nothing is sent.
class VersusSession {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kNoSlot = 4;

  virtual ~VersusSession() = default;

  // A member with an AUID 0-3 holds the slot.
  virtual bool SlotPresent(int slot) const = 0;
  // The slot record's member state (the session's semantics); 0 outside 0..3.
  virtual int32_t Semantics(int slot) const = 0;
  // The hero the slot record points to; null when none or outside 0..3.
  virtual CCharDori* SlotHero(int slot) const = 0;
  virtual void SetSlotHero(int slot, CCharDori* hero) = 0;
  // The member's persona name (CP932, at most 15 bytes); "" when none.
  virtual const char* SlotName(int slot) const = 0;
  // Reads the member's persona name into its record again.
  virtual void RefreshSlotName(int slot) = 0;
  // Whether the slot record is marked ready by the stage select.
  virtual bool SlotReady(int slot) const = 0;

  // The local user's slot, kNoSlot when it holds none.
  virtual int LocalSlot() const = 0;
  virtual void SetMySemantics(int32_t semantics) = 0;
  // The local slot is assigned, its player number is 0-3 and its state is 4 or more.
  virtual bool MySlotReady() const = 0;

  // The local user owns the joined lobby.
  virtual bool IsHost() const = 0;
  // The lobby owner's slot, kNoSlot when the owner holds none (or no lobby runs).
  virtual int HostSlot() const = 0;
  // The session saw a member lost while a match was running.
  virtual bool LostConnection() const = 0;
  // The number of assigned slots.
  virtual int PlayerCount() const = 0;

  // The owner's start of the race: the agreed time is the lobby's session time
  // plus 1000 ms, sent to every member. False when the message could not be encoded.
  virtual bool SendStartSync() = 0;
};

// The installed session, or an empty one; never null.
VersusSession& CurrentVersusSession();
// Null uninstalls (the empty session answers again).
void SetVersusSession(VersusSession* session);
