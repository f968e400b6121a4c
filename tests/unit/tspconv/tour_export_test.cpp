// tspconv tour (a TSPLIB tour onto a solutions file) and tspconv export
// (the suite's problem and tours as TSPLIB files).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tspconv_fixture.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;

// Of two tours in one file the first serves.
const char* const kTour = "NAME : t\nTYPE : TOUR\nDIMENSION : 4\nTOUR_SECTION\n3\n4 1\n2\n-1\nTOUR_SECTION\n1 3 2 4\n-1\nEOF\n";

TEST(TspconvTour, ATourIsAppendedOnALineOfItsOwnStartingAtNodeOne) {
  Tspconv t;
  t.dir.Write("t.tour", kTour);
  t.dir.Write("s.xy", "    4     100\r\n 0 0\r\n 1 1\r\n 2 2\r\n 3 3\r\n");
  ASSERT_EQ(t.Run({"tour", "@t.tour", "@s"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("s.sol"), "  1  2  3  4\r\n");
  t.dir.Write("s.sol", "  1  3  2  4");  // an old last line without its line end
  ASSERT_EQ(t.Run({"tour", "@t.tour", "@s"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("s.sol"), "  1  3  2  4\r\n  1  2  3  4\r\n");
}

TEST(TspconvTour, ABadTourChangesNothing) {
  struct Case {
    const char* what;
    const char* tour;
    const char* dis;  // nullptr: none
    const char* said;
  } const cases[] = {
      {"a node twice", "TYPE: TOUR\nDIMENSION: 3\nTOUR_SECTION\n1 2 2\n-1\n", nullptr, "node 2 repeated"},
      {"a count unlike DIMENSION", "TYPE: TOUR\nDIMENSION: 4\nTOUR_SECTION\n1 2 3\n-1\n", nullptr,
       "DIMENSION 4 but 3 nodes in TOUR_SECTION"},
      {"no tour", "TYPE: TOUR\nDIMENSION: 4\n", nullptr, "no TOUR_SECTION"},
      {"another problem's size", kTour, "s\r\n3\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n", "has 4 nodes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tspconv t;
    t.dir.Write("t.tour", c.tour);
    if (c.dis != nullptr) t.dir.Write("s.dis", c.dis);
    t.dir.Write("s.sol", "  1  2  3\r\n");
    EXPECT_EQ(t.Run({"tour", "@t.tour", "@s"}), 1);
    EXPECT_THAT(t.Said(), HasSubstr(c.said));
    EXPECT_EQ(t.dir.Read("s.sol"), "  1  2  3\r\n");
  }
}

struct Exported : Tspconv {
  Exported() {
    dir.Write("s.dis", "s: a one-way triangle\r\n3\r\n0 1 2\r\n7 0 3\r\n8 9 0\r\n");
    dir.Write("s.xy", "    3     100\r\n     0      0\r\n   100     50\r\n    20    100\r\n");
    dir.Write("s.sol", "  1  2  3\r\n  1  3  2\r\n");
  }
};

TEST(TspconvExport, TheProblemAndEveryTourBecomeTsplibFiles) {
  Exported t;
  ASSERT_EQ(t.Run({"export", "@s"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("s.tsp"),
            "NAME: s\r\nTYPE: ATSP\r\nCOMMENT: a one-way triangle\r\nDIMENSION: 3\r\nEDGE_WEIGHT_TYPE: EXPLICIT\r\n"
            "EDGE_WEIGHT_FORMAT: FULL_MATRIX\r\nDISPLAY_DATA_TYPE: TWOD_DISPLAY\r\nEDGE_WEIGHT_SECTION\r\n"
            "0 1 2\r\n7 0 3\r\n8 9 0\r\nDISPLAY_DATA_SECTION\r\n1 0 0\r\n2 100 50\r\n3 20 100\r\nEOF\r\n");
  EXPECT_EQ(t.dir.Read("s.2.tour"),
            "NAME: s.2.tour\r\nTYPE: TOUR\r\nDIMENSION: 3\r\nTOUR_SECTION\r\n1\r\n3\r\n2\r\n-1\r\nEOF\r\n");
  EXPECT_TRUE(t.Has("s.1.tour"));
  EXPECT_FALSE(t.Has("s.3.tour"));
  // A tour file goes back as the same solutions line.
  t.dir.Write("back.xy", t.dir.Read("s.xy"));
  ASSERT_EQ(t.Run({"tour", "@s.2.tour", "@back"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("back.sol"), "  1  3  2\r\n");
}

TEST(TspconvExport, ASymmetricProblemIsATspAndAnExistingTourFileStopsAll) {
  Exported t;
  t.dir.Write("s.dis", "sym\r\n3\r\n0 1 2\r\n1 0 3\r\n2 3 0\r\n");
  t.dir.Write("s.2.tour", "mine");
  EXPECT_EQ(t.Run({"export", "@s"}), 1);
  EXPECT_THAT(t.Said(), HasSubstr("s.2.tour exists; nothing written")) << t.Said();
  EXPECT_FALSE(t.Has("s.tsp"));
  EXPECT_FALSE(t.Has("s.1.tour"));
  ASSERT_EQ(t.Run({"export", "@s", "--force"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("s.tsp").substr(0, 24), "NAME: sym\r\nTYPE: TSP\r\nDI");
  EXPECT_NE(t.dir.Read("s.2.tour"), "mine");
}

// One cell off its mirror makes the problem asymmetric, wherever it is.
TEST(TspconvExport, AMatrixAsymmetricInOneCellIsAnAtsp) {
  constexpr int n = 4;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (i == j) continue;
      SCOPED_TRACE(testing::Message() << "cell " << i << ", " << j);
      std::string dis = "s\r\n4\r\n";
      for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) dis += std::to_string(r == c ? 0 : r + c + (r == i && c == j)) + " ";
        dis += "\r\n";
      }
      Tspconv t;
      t.dir.Write("s.dis", dis);
      ASSERT_EQ(t.Run({"export", "@s"}), 0) << t.Said();
      EXPECT_EQ(t.dir.Read("s.tsp").substr(0, 21), "NAME: s\r\nTYPE: ATSP\r\n");
    }
  }
}

TEST(TspconvExport, ABadTourOrAMismatchedXyFileEndsWithOne) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* said;
  } const cases[] = {
      {"a bad tour", "s.sol", "  1  2  3\r\n  1  1  3\r\n", "line 2: node 1 repeated"},
      {"an xy file of other nodes", "s.xy", "    2     100\r\n     0      0\r\n     1      1\r\n",
       "s.xy has 2 nodes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exported t;
    t.dir.Write(c.file, c.text);
    EXPECT_EQ(t.Run({"export", "@s"}), 1);
    EXPECT_THAT(t.Said(), HasSubstr(c.said));
    EXPECT_FALSE(t.Has("s.tsp"));
  }
}

}  // namespace
}  // namespace tsp
