#pragma once

namespace engine {

// How a web request ended. A status of 400 or more is a protocol error: the server answered.
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, Timeout, Cancelled };

}  // namespace engine
