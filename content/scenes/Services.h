#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The persistent services the whole run shares: analytics and remote configuration, the
// connectivity probe, the ads facade, the session and the two ad-revenue reporters. Built once by
// the app before the first gameplay scene and kept across every scene load. A second build is
// refused by the services themselves (the analytics manager destroys a later copy's object).
engine::GameObject& BuildServices();

}  // namespace content
