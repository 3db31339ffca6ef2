#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

// The console's warnings so far, only those holding `fragment` when one is given.
std::vector<std::string> Warnings(std::string_view fragment = {});
int WarningCount(std::string_view fragment = {});

}  // namespace engine::testing
