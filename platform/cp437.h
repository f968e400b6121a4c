#pragma once
// Code page 437, the character set of the PC text screen, shown as Unicode.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsp {

// The Unicode character that shows code page 437 byte b (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t b);

// Longest UTF-8 form of a code page 437 character.
inline constexpr int kCp437Utf8Max = 3;

// Writes the UTF-8 form of a code point at `out` (room for 4 bytes) and
// returns the end of what it wrote; allocates nothing.
char* EncodeUtf8(char32_t c, char* out);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

// Converts a string of code page 437 bytes to UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace tsp
