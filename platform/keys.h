#pragma once
// Key codes as the programs see them: bytes 1..255 as typed (Enter is 13,
// ESC 27, Backspace 8); keys without a byte (arrows, function keys) come as
// one code above 255.
namespace tsp {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeySpace = 32;
// First code of the keys that have no byte of their own.
inline constexpr int kKeySpecial = 256;
// Internal: the keyboard's input has ended (a closed pipe). Programs never
// see it: ReadKey turns it into ESC.
inline constexpr int kKeyEndOfInput = -1;

}  // namespace tsp
