// The versus matching: the search filters, the search-then-create retry and the slot request on entering.
#include "net/CGameNetMatching.h"

#include "net/SteamNet.h"
#include "net/SteamNetQuery_InitData.h"

CGameNetMatching::CGameNetMatching() { SetName("CGameNetMatching"); }

CGameNetMatching::~CGameNetMatching() = default;

void CGameNetMatching::SearchWithFilters() {
  AddCommonFilters();
  AddNumericalFilter(kPlayersKey, 4, compat::steam::k_ELobbyComparisonLessThan);
  Search();
}

bool CGameNetMatching::SetSearchFilter() {
  searchCounter_ = 0;
  SearchWithFilters();
  return true;
}

bool CGameNetMatching::Retry() {
  ++searchCounter_;
  if (searchCounter_ < kSearches) {
    SearchWithFilters();
  } else {
    Create();
  }
  return true;
}

void CGameNetMatching::SetLobbyMeta() {
  WriteCommonMeta();
  WriteLobbyData(kPlayersKey, "1");
}

void CGameNetMatching::OnEntered() {
  auto* query = new SteamNetQuery_InitData();
  if (query == nullptr) return;
  // The station owns the query from here and sends it when it starts.
  SteamNet::Instance().Queries().Request(query);
}
