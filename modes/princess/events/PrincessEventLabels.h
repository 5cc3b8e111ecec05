// PrincessEventLabels: the story labels a stage setting names for before and after its battle, read safely from the data's fixed fields.
#pragma once

struct PRINCESS_MAPSETTING;

// The label, or null for no setting or an empty label (an empty label means no script).
const char* PreEventLabel(const PRINCESS_MAPSETTING* stage);
const char* PostEventLabel(const PRINCESS_MAPSETTING* stage);
