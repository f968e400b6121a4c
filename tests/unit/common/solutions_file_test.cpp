#include "common/solutions_file.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ScratchDir;

Tour Of(std::initializer_list<int> nodes) {
  Tour t{0};
  t.insert(t.end(), nodes);
  return t;
}

TEST(CommonSolutionsFile, WritesEachNodeAsABlankAndWidthTwo) {
  EXPECT_EQ(TourText(Of({1, 5, 12, 100, 3}), 5), "  1  5 12 100  3");
  EXPECT_EQ(TourText(Of({1}), 0), "");
  ScratchDir dir;
  TextWriter out(dir.Path("t.sol"), "solutions file", TextWriter::Mode::Create);
  WriteTour(out, Of({2, 1, 3}), 3);
  WriteTour(out, Of({1, 10, 2}), 3);
  out.Close();
  EXPECT_EQ(dir.Read("t.sol"), "  2  1  3\r\n  1 10  2\r\n");
}

TEST(CommonSolutionsFile, BothReadFormsReadASuiteWrittenFileAlike) {
  ScratchDir dir;
  const std::vector<Tour> tours = {Of({1, 3, 2, 4}), Of({4, 3, 2, 1}), Of({2, 4, 1, 3})};
  {
    TextWriter out(dir.Path("t.sol"), "solutions file", TextWriter::Mode::Create);
    for (const Tour& t : tours) WriteTour(out, t, 4);
    out.Close();
  }
  TextReader line_bound(dir.Path("t.sol"), "solutions file");
  TextReader stream(dir.Path("t.sol"), "solutions file");
  Tour a, b;
  for (const Tour& t : tours) {
    ASSERT_FALSE(line_bound.AtEnd());
    ASSERT_FALSE(stream.AtEndSkipping());
    ReadTourLineBound(line_bound, a, 4);
    ReadTourStream(stream, b, 4);
    EXPECT_EQ(a, t);
    EXPECT_EQ(b, t);
  }
  // The line-bound form took the last CR LF; the stream form left it, so
  // only the skipping test sees the end there.
  EXPECT_TRUE(line_bound.AtEnd());
  EXPECT_FALSE(stream.AtEnd());
  EXPECT_TRUE(stream.AtEndSkipping());
}

TEST(CommonSolutionsFile, TheFormsDifferOnSplitAndCrowdedLines) {
  ScratchDir dir;
  // A tour split over two lines, then a line with text after the tour and
  // a second tour on it.
  const std::string path = dir.Write("t.sol", " 1  2\r\n 3\r\n 3 2 1 junk\r\n 2 3 1\r\n");
  TextReader line_bound(path, "solutions file");
  Tour t;
  ReadTourLineBound(line_bound, t, 3);
  EXPECT_EQ(t, Of({1, 2, 3}));
  ReadTourLineBound(line_bound, t, 3);
  EXPECT_EQ(t, Of({3, 2, 1}));
  ReadTourLineBound(line_bound, t, 3);
  EXPECT_EQ(t, Of({2, 3, 1}));
  EXPECT_TRUE(line_bound.AtEnd());

  TextReader stream(dir.Write("s.sol", " 1 2 3 3 2\r\n 1\r\n"), "solutions file");
  ReadTourStream(stream, t, 3);
  EXPECT_EQ(t, Of({1, 2, 3}));
  ReadTourStream(stream, t, 3);
  EXPECT_EQ(t, Of({3, 2, 1}));
  EXPECT_TRUE(stream.AtEndSkipping());
}

TEST(CommonSolutionsFile, ReadsGrowTheTourAndStopBeforeCharacter26) {
  ScratchDir dir;
  TextReader in(dir.Write("t.sol", " 2 1 junk\x1a 1 2\r\n"), "solutions file");
  Tour t;  // empty: the read makes room
  ReadTourLineBound(in, t, 2);
  EXPECT_EQ(t, Of({2, 1}));
  EXPECT_TRUE(in.AtEnd());
}

TEST(CommonSolutionsFile, CheckedReadsNameTheFileAndTheTourLine) {
  struct Case {
    const char* what;
    const char* bytes;
    const char* message;  // after "<path>, "
  } const cases[] = {
      {"a node above n", " 1 2 3\r\n 1 4 2\r\n", "line 2: node 4 outside 1..3"},
      {"node 0", " 1 0 2\r\n", "line 1: node 0 outside 1..3"},
      {"a repeated node", " 1 2 3\r\n\r\n 3 1 3\r\n", "line 3: node 3 repeated"},
      {"cut short", " 1 2 3\r\n 2 1\r\n", "line 2: tour cut short by the end of the file after 2 of 3 nodes"},
      {"cut short after blank lines", " 1 2 3\r\n\r\n\r\n 2\r\n\r\n", "line 4: tour cut short by the end of the file after 1 of 3 nodes"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("test.sol", c.bytes);
    for (auto* read : {ReadCheckedTourLineBound, ReadCheckedTourStream, ReadCheckedTourLine}) {
      TextReader in(path, "solutions file");
      Tour t;
      try {
        while (!AtEndOfTours(in)) read(in, t, 3);
        ADD_FAILURE() << "no BadTour";
      } catch (const BadTour& e) {
        EXPECT_EQ(e.what(), path + ", " + c.message);
      }
    }
  }
}

// The strict form takes a tour as the file shows it: one line, n numbers.
TEST(CommonSolutionsFile, TheStrictReadRefusesToursThatAreNotOneLineOfNNodes) {
  struct Case {
    const char* what;
    const char* bytes;
    const char* message;  // after "<path>, "; nullptr: every tour is taken
  } const cases[] = {
      {"one tour a line, blank lines and trailing blanks", " 1 2 3  \r\n\r\n 3 1 2\n \t\r\n", nullptr},
      {"split over two lines", " 1 2 3\r\n 2 1\r\n 3\r\n", "line 2: the line holds 2 of 3 nodes"},
      {"fewer nodes on each line", " 1 2\r\n 3 1\r\n 2 3\r\n", "line 1: the line holds 2 of 3 nodes"},
      {"more nodes than n", " 1 2 3\r\n 2 1 3 4\r\n", "line 2: the line holds more than 3 nodes"},
      {"two tours on a line", " 1 2 3 3 2 1\r\n", "line 1: the line holds more than 3 nodes"},
      {"a node out of range", " 1 2 99\r\n", "line 1: node 99 outside 1..3"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("test.sol", c.bytes);
    TextReader in(path, "solutions file");
    Tour t;
    try {
      int tours = 0;
      for (; !AtEndOfTours(in); ++tours) ReadCheckedTourLine(in, t, 3);
      EXPECT_EQ(c.message, nullptr) << "no BadTour";
      EXPECT_EQ(tours, 2);
      EXPECT_EQ(t, Of({3, 1, 2}));
    } catch (const BadTour& e) {
      ASSERT_NE(c.message, nullptr) << e.what();
      EXPECT_EQ(e.what(), path + ", " + c.message);
    }
  }
}

// Blank lines after the last tour, as editors leave them, are no tour.
TEST(CommonSolutionsFile, BlankLinesAfterTheLastTourAreNoTour) {
  ScratchDir dir;
  for (const char* bytes : {" 1 2 3\r\n\r\n", " 1 2 3\r\n \t\r\n\n\r\n", " 1 2 3\r\n\r\n\x1a 9 9"}) {
    SCOPED_TRACE(bytes);
    TextReader in(dir.Write("t.sol", bytes), "solutions file");
    Tour t;
    int tours = 0;
    for (; !AtEndOfTours(in); ++tours) ReadCheckedTourLineBound(in, t, 3);
    EXPECT_EQ(tours, 1);
  }
}

TEST(CommonSolutionsFile, ABadLineIsSkippedSoTheReaderCanGoOn) {
  ScratchDir dir;
  TextReader in(dir.Write("t.sol", " 1 1 2 junk\r\n 3 1 2\r\n"), "solutions file");
  Tour t;
  EXPECT_THROW(ReadCheckedTourLineBound(in, t, 3), BadTour);
  ReadCheckedTourLineBound(in, t, 3);
  EXPECT_EQ(t, Of({3, 1, 2}));
}

TEST(CommonSolutionsFile, ALetterInATourIsError106) {
  ScratchDir dir;
  TextReader in(dir.Write("t.sol", " 1 x 2\r\n"), "solutions file");
  Tour t;
  try {
    ReadCheckedTourLineBound(in, t, 3);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 106);
  }
}

TEST(CommonTour, CostsTheClosedCycleAndFindsFaults) {
  DistanceMatrix m(4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) m(i, j) = 10 * i + j;
  EXPECT_EQ(TourCost(m, Of({1, 2, 3, 4}), 4), 12 + 23 + 34 + 41);
  EXPECT_EQ(TourCost(m, Of({3}), 1), 33);
  EXPECT_EQ(TourCost(m, Of({}), 0), 0);
  EXPECT_EQ(IdentityTour(3), Of({1, 2, 3}));

  EXPECT_EQ(TourFault(Of({2, 3, 1}), 3), std::nullopt);
  EXPECT_EQ(TourFault(Of({2, 3, 4}), 3), "node 4 outside 1..3");
  EXPECT_EQ(TourFault(Of({2, 2, 1}), 3), "node 2 repeated");
  EXPECT_EQ(TourFault(Of({1, 2}), 3), "tour holds 2 of 3 nodes");
}

}  // namespace
}  // namespace tsp
