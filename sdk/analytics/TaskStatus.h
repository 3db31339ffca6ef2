#pragma once

#include <string>

namespace sdk::analytics {

// How an asynchronous call of the analytics SDK ended.
enum class TaskStatus { Completed, Faulted, Cancelled };

// "Completed", "Faulted", "Cancelled".
std::string ToString(TaskStatus status);

}  // namespace sdk::analytics
