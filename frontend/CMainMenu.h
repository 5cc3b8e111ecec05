// CMainMenu: an empty scene kept under its id; it draws and requests nothing.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CMainMenu : public CSeqSkeleton {};
