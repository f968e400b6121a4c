#pragma once
// The coordinate generator: NAME.xy with COUNT random points in the square
// from 0 to RANGE.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsp {

class Platform;

// The whole number written in `text`, kept in its low 8 bits (300 gives
// 44, -1 gives 255); nothing when the text is no 32-bit whole number.
std::optional<std::uint8_t> ParseNodeCount(std::string_view text);

// The real written in `text`; nothing when it is none or when its rounded
// value does not fit in 32 bits.
std::optional<double> ParseRange(std::string_view text);

// The whole program for the arguments after its name; draws from a
// generator seeded with `seed`. The exit code is 0 unless the file fails.
int RunScatter(Platform& platform, const std::vector<std::string>& args, std::uint64_t seed);

}  // namespace tsp
