#pragma once
// Writing to a file descriptor the whole way, from normal code and from
// signal handlers alike.
#include <cstddef>

namespace tsp {

// Writes all `size` bytes, retrying after interruptions; gives up quietly
// on an error (a closed pipe, a terminal that has gone). Async-signal-safe.
void WriteAll(int fd, const char* data, std::size_t size) noexcept;

}  // namespace tsp
