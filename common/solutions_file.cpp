#include "common/solutions_file.h"

#include "platform/number_format.h"

namespace tsp {

namespace {

void MakeRoom(Tour& t, int n) {
  if (t.size() < static_cast<std::size_t>(n) + 1) t.resize(static_cast<std::size_t>(n) + 1, 0);
}

struct TourCheck {
  int line = 0;       // where the tour starts
  std::string fault;  // empty when the tour is sound
};

std::string CutShort(int read, int n) {
  return "tour cut short by the end of the file after " + std::to_string(read) + " of " + std::to_string(n) +
         " nodes";
}

// Reads t[1..n] like ReadTourStream, but stops where the file ends before
// the n-th number, and checks that the numbers form a permutation.
TourCheck ReadCheckedNumbers(TextReader& in, Tour& t, int n) {
  MakeRoom(t, n);
  TourCheck check;
  for (int i = 1; i <= n; ++i) {
    if (in.AtEndSkipping()) {
      if (check.line == 0) check.line = in.line();
      check.fault = CutShort(i - 1, n);
      return check;
    }
    if (i == 1) check.line = in.line();
    t[i] = in.ReadInt();
  }
  if (check.line == 0) check.line = in.line();
  if (auto fault = TourFault(t, n)) check.fault = *fault;
  return check;
}

// Reads t[1..n] from the line where the tour starts and the rest of that
// line, which must be blank.
TourCheck ReadNumbersOfOneLine(TextReader& in, Tour& t, int n) {
  MakeRoom(t, n);
  TourCheck check;
  for (int i = 1; i <= n; ++i) {
    const bool ended = in.AtEndSkipping();
    if (i == 1) check.line = in.line();
    if (ended) {
      check.fault = CutShort(i - 1, n);
      return check;
    }
    if (in.line() != check.line) {
      check.fault = "the line holds " + std::to_string(i - 1) + " of " + std::to_string(n) + " nodes";
      return check;
    }
    t[i] = in.ReadInt();
  }
  for (const char c : in.ReadLine()) {
    if (static_cast<unsigned char>(c) > 32) {
      check.fault = "the line holds more than " + std::to_string(n) + " nodes";
      return check;
    }
  }
  if (auto fault = TourFault(t, n)) check.fault = *fault;
  return check;
}

void ThrowIfBad(const TextReader& in, const TourCheck& check) {
  if (!check.fault.empty()) throw BadTour(in.path() + ", line " + std::to_string(check.line) + ": " + check.fault);
}

}  // namespace

std::string BadTourMessage(const BadTour& e) { return std::string("Bad tour in the solutions file: ") + e.what(); }

bool AtEndOfTours(TextReader& in) { return in.AtEndSkipping(); }

void ReadTourLineBound(TextReader& in, Tour& t, int n) {
  ReadTourStream(in, t, n);
  in.SkipLine();
}

void ReadTourStream(TextReader& in, Tour& t, int n) {
  MakeRoom(t, n);
  for (int i = 1; i <= n; ++i) t[i] = in.ReadInt();
}

std::string TourText(const Tour& t, int n) {
  std::string text;
  text.reserve(static_cast<std::size_t>(n > 0 ? n : 0) * 4);
  for (int i = 1; i <= n; ++i) {
    text.push_back(' ');
    AppendInt(text, t[i], 2);
  }
  return text;
}

void WriteTour(TextWriter& out, const Tour& t, int n) { out.WriteLine(TourText(t, n)); }

void ReadCheckedTourLineBound(TextReader& in, Tour& t, int n) {
  const TourCheck check = ReadCheckedNumbers(in, t, n);
  // The line goes even when the tour is bad, so a caller may read on.
  in.SkipLine();
  ThrowIfBad(in, check);
}

void ReadCheckedTourStream(TextReader& in, Tour& t, int n) { ThrowIfBad(in, ReadCheckedNumbers(in, t, n)); }

void ReadCheckedTourLine(TextReader& in, Tour& t, int n) { ThrowIfBad(in, ReadNumbersOfOneLine(in, t, n)); }

}  // namespace tsp
