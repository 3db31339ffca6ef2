#pragma once

#include <vector>

#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"

namespace content {

// The editor's clip table of the audio manager: one row for every clip name the game plays.
std::vector<Mirthwood::Essentials::Audio::AudioManager::Audio_Clip> ClipTable();

}  // namespace content
