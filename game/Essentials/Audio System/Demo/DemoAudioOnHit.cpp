#include "game/Essentials/Audio System/Demo/DemoAudioOnHit.h"
