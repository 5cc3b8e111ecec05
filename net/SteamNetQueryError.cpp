// The reserved error answer: nothing sends it, so a received one changes nothing.
#include "net/SteamNetQueryError.h"

SteamNetQueryError::SteamNetQueryError() { SetName("SteamNetQueryError"); }

bool SteamNetQueryError::OnDecode(const CSteamID*, const void*, uint32_t) { return true; }
