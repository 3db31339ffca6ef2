#pragma once

#include "engine/core/Behaviour.h"

// The challenge countdown; the gameplay scene's locator refers to it.
class Timer : public engine::Behaviour {};
