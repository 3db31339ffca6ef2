#pragma once

#include <string>

#include "engine/time/Clock.h"
#include "sdk/analytics/TaskStatus.h"

namespace sdk::analytics {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending, Throttled };

// "NoFetchYet", "Success", "Failure", "Pending", "Throttled".
std::string ToString(LastFetchStatus status);

// What the remote configuration knows about its last fetch.
struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
  // The local date and time of the last successful fetch.
  engine::LocalDateTime fetchTime;
};

// A scripted fetch: how the request ends and what the fetch information then says.
struct FetchResult {
  TaskStatus task = TaskStatus::Completed;
  LastFetchStatus status = LastFetchStatus::Success;
};

}  // namespace sdk::analytics
