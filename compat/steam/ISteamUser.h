// The small Steam services: the user and their name, rich presence, the app, its language and utilities, the client hooks.
#pragma once

#include "compat/steam/SteamSession.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

class ISteamUser {
 public:
  explicit ISteamUser(SteamSession& session) : session_(session) {}
  bool BLoggedOn() const { return session_.loggedOn; }
  CSteamID GetSteamID() const { return session_.user; }

 private:
  SteamSession& session_;
};

class ISteamFriends {
 public:
  explicit ISteamFriends(SteamSession& session) : session_(session) {}
  // UTF-8: the options' name, else the accounts file's name for the user, else "Player".
  const char* GetPersonaName() const { return session_.options.personaName.c_str(); }
  // UTF-8 name of the local user, of a user the hub named (sharing a lobby),
  // or of another local account the stand-in knows; "" for anyone else.
  const char* GetFriendPersonaName(CSteamID id) const;
  // The user's friends: the accounts the accounts file makes their friends
  // (either side listing the other), in ascending account order; only with
  // k_EFriendFlagImmediate in the flags.
  int GetFriendCount(int friendFlags) const;
  // Friend index; an invalid id outside 0..count-1.
  CSteamID GetFriendByIndex(int index, int friendFlags) const;
  // The stand-in has no overlay: the request is logged and remembered for tests.
  void ActivateGameOverlayToUser(const char* dialog, CSteamID id);
  // A key of at most 64 bytes and a value of at most 256; an empty value removes the key.
  bool SetRichPresence(const char* key, const char* value);
  void ClearRichPresence() { session_.richPresence.clear(); }
  // Answers for the local user only; "" otherwise and for keys never set.
  const char* GetFriendRichPresence(CSteamID id, const char* key) const;

 private:
  SteamSession& session_;
};

class ISteamApps {
 public:
  explicit ISteamApps(SteamSession& session) : session_(session) {}
  // The language the player chose for the game, e.g. "english", "japanese".
  const char* GetCurrentGameLanguage() const { return session_.options.language.c_str(); }

 private:
  SteamSession& session_;
};

class ISteamUtils {
 public:
  explicit ISteamUtils(SteamSession& session) : session_(session) {}
  AppId_t GetAppID() const { return session_.options.appId; }
  // Accepted and remembered; the stand-in has no overlay.
  void SetOverlayNotificationPosition(ENotificationPosition position) { session_.overlayPosition = position; }

 private:
  SteamSession& session_;
};

class ISteamClient {
 public:
  explicit ISteamClient(SteamSession& session) : session_(session) {}
  // Accepted and remembered; the stand-in has no warnings to pass on.
  void SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) { session_.warningHook = hook; }

 private:
  SteamSession& session_;
};

}  // namespace compat::steam
