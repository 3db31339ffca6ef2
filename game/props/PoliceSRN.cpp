#include "game/props/PoliceSRN.h"
