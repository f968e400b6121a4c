#pragma once
// The coordinate generator: NAME.xy with COUNT random points in the square
// from 0 to RANGE.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tsp {

class Platform;
struct CommandLine;

// The whole number written in `text` when it lies in 0..255; otherwise
// what is wrong with it ("node count 300 outside 0..255", "node count x is
// not a whole number").
std::variant<std::uint8_t, std::string> ParseNodeCount(std::string_view text);

// The real written in `text`; otherwise what is wrong with it: no real
// ("range abc is not a number that fits"), or one whose rounded value lies
// outside the xy file's range 1..32767 ("range 0 outside 1..32767").
std::variant<double, std::string> ParseRange(std::string_view text);

// The whole program for the arguments after its name; draws from a
// generator seeded with `seed`. Every argument is checked before the file
// is created, so a refused one leaves an existing file as it was. The exit
// code is 0 unless the file fails.
int RunScatter(Platform& platform, const std::vector<std::string>& args, std::uint64_t seed);

// The command line [--seed S] NAME COUNT RANGE: RunScatter with the seed S,
// or one from the clock. A bad seed is refused like a bad count.
int RunScatterCommand(Platform& platform, const CommandLine& line);

}  // namespace tsp
