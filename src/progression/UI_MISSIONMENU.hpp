#pragma once
// The mission list lives with its rows and detail in missions/; older includes land here.
#include "missions/UI_MISSIONMENU.hpp"
