#pragma once
// The solutions file: one tour per line, each node written as a blank and
// the number in width 2, CR LF at the end.
#include <stdexcept>
#include <string>

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "common/tour.h"

namespace tsp {

// Reads n numbers into t[1..n], then discards the rest of the line on
// which the n-th number stood.
void ReadTourLineBound(TextReader& in, Tour& t, int n);
// Reads n numbers into t[1..n] and stops right after the n-th.
void ReadTourStream(TextReader& in, Tour& t, int n);

// Appends " %2d" per node and the line end.
void WriteTour(TextWriter& out, const Tour& t, int n);
// The written form without the line end.
std::string TourText(const Tour& t, int n);

// A tour that is not a permutation of 1..n, or cut short by the end of the
// file. The message names the file and the line: "test.sol, line 3: node
// 12 outside 1..10".
class BadTour : public std::runtime_error {
 public:
  explicit BadTour(const std::string& message) : std::runtime_error(message) {}
};

// Reads a tour like ReadTourLineBound (or the stream form) and checks it;
// throws BadTour when it is cut short or not a permutation of 1..n.
void ReadCheckedTourLineBound(TextReader& in, Tour& t, int n);
void ReadCheckedTourStream(TextReader& in, Tour& t, int n);

}  // namespace tsp
