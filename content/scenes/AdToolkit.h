#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Puts the ad toolkit on the services object while it is still hidden: the ad manager on the
// object itself, the consent component and the six format controllers on children below it,
// and the post-initialisation list with the first loads (an interstitial of unit 0 after 2 s, a
// rewarded ad of the rotation 3 s later, a banner of unit 0 1 s after that and an app-open ad of
// the rotation 1 s after the banner).
void BuildAdToolkit(engine::GameObject& services);

}  // namespace content
