#pragma once

#include "engine/core/Behaviour.h"

// Marks a siren on a police car or a fire truck. It does nothing itself: the audio manager
// plays the siren and the cockpit's push button switches it and its lights.
class PoliceSRN : public engine::Behaviour {};
