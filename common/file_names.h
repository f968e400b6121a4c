#pragma once
// File names as the system takes them: whole, up to its limits, which a
// name must meet before a program refuses or opens anything by it.
#include <cstddef>
#include <optional>
#include <string>

namespace tsp {

// The system's limits in bytes: a path, and one part between slashes.
inline constexpr std::size_t kLongestPath = 4095;
inline constexpr std::size_t kLongestNamePart = 255;

// Why the system cannot take `name` ("The name ... is longer than the
// system takes: 300 bytes between two slashes, at most 255"), or nothing.
std::optional<std::string> NameTooLongMessage(const std::string& name);

}  // namespace tsp
