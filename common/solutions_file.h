#pragma once
// The solutions file: one tour per line, each node written as a blank and
// the number in width 2, CR LF at the end.
#include <stdexcept>
#include <string>

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "common/tour.h"

namespace tsp {

// The end test before each tour read: true when nothing but white space
// remains, so blank lines after the last tour (editors add them) are no
// tour of their own.
bool AtEndOfTours(TextReader& in);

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

// What every program says of a bad tour: "Bad tour in the solutions file:
// test.sol, line 3: node 3 repeated".
std::string BadTourMessage(const BadTour& e);

// Reads a tour like ReadTourLineBound (or the stream form) and checks it;
// throws BadTour when it is cut short or not a permutation of 1..n.
void ReadCheckedTourLineBound(TextReader& in, Tour& t, int n);
void ReadCheckedTourStream(TextReader& in, Tour& t, int n);
// The strict form, for pictures that show each tour as the file holds it:
// a tour is one line of exactly n numbers. Also throws BadTour for a line
// of fewer numbers (the tour would go on to the next line) or of more.
void ReadCheckedTourLine(TextReader& in, Tour& t, int n);

}  // namespace tsp
