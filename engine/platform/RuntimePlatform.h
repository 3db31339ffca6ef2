#pragma once

namespace engine {

// The platform the game believes it runs on. It is a phone game, so the simulator says Android.
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

}  // namespace engine
