#pragma once
// Keys from a file descriptor that ncurses does not read: a pipe, a file,
// or a terminal in raw mode when standard output goes elsewhere. Bytes are
// keys (platform/key_decoding.h); the input has ended when read() gives 0.
#include <memory>

#include "platform/devices.h"

namespace tsp {

// Keys from `fd`. With `raw_terminal`, `fd` is a terminal: it is switched
// to unbuffered input without echo while the source lives, and restored on
// every way out.
std::unique_ptr<KeySource> MakePipeKeys(int fd, bool raw_terminal = false);

}  // namespace tsp
