#include "game/Scripts/Timer.h"
