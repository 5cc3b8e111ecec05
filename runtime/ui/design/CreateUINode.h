// CreateUINode: the node object of a design record's kind.
#pragma once

#include <cstdint>

class CBaseUI;

// A new node of kind 0-10 made with the unscaled flag; null for any other kind.
CBaseUI* CreateUINode(int32_t kind, bool unscaled);
