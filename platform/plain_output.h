#pragma once
// The text screen for a standard output that is not a terminal (a pipe, a
// file): no control sequences, just the screen as plain text each time the
// program waits for the keyboard and once at the end, when it changed.
#include <memory>

#include "platform/devices.h"

namespace tsp {

// Prints into file descriptor `fd`; with report_refusals each refusal also
// goes to standard error as one line.
std::unique_ptr<TextDevice> MakePlainTextDevice(int fd, bool report_refusals);

}  // namespace tsp
