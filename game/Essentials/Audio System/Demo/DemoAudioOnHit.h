#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace Mirthwood::Essentials::Audio {

// Sample data only: the clip of a hit and the two tags that would meet.
class DemoAudioOnHit : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> audioClip;
  std::string firstTag;
  std::string secondTag;
};

}  // namespace Mirthwood::Essentials::Audio
