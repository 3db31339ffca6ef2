/*
 * Passes the address it is given straight to the application.
 */
#include "game/Essentials/Policy Compliance Template/PolicyCompliance.h"

#include "engine/platform/Application.h"

void PolicyCompliance::OpenURL(const std::string& url) {
  engine::Application::OpenURL(url);
}
