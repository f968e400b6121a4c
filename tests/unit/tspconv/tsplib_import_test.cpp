// tspconv import: each edge weight type and each matrix format on a
// hand-made instance, and the errors it gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/program_exit.h"

#include "tspconv_fixture.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;

std::string CoordinateInstance(const std::string& type, const std::string& nodes) {
  return "NAME: hand\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: " + type + "\nNODE_COORD_SECTION\n" + nodes + "EOF\n";
}

TEST(TspconvImport, EveryCoordinateTypeGivesTsplibsDistances) {
  struct Case {
    const char* type;
    const char* nodes;
    std::vector<std::int32_t> expected;  // (1,2), (1,3), (2,3), worked out by hand
  } const cases[] = {
      // sqrt 25 = 5; sqrt 5 = 2.24 -> 2; sqrt 8 = 2.83 -> 3 (nearest).
      {"EUC_2D", "1 0 0\n2 3 4\n3 1 2\n", {5, 2, 3}},
      // The same points rounded up: 5, 3, 3.
      {"CEIL_2D", "1 0 0\n2 3 4\n3 1 2\n", {5, 3, 3}},
      // Half-way rounds up: sqrt 6.25 = 2.5 -> 3.
      {"EUC_2D", "1 0 0\n2 1.5 2\n3 0 2.5\n", {3, 3, 2}},
      // sqrt(100/10) = 3.16 rounds to 3, below it: 4; sqrt(1000/10) = 10
      // exactly: 10; sqrt(900/10) = 9.49 rounds to 9, below it: 10.
      {"ATT", "1 0 0\n2 10 0\n3 10 30\n", {4, 10, 10}},
      // Latitude, longitude in DDD.MM on the equator. 0.59 is 59 minutes,
      // 0.9833 degrees (the degrees are truncated, not rounded):
      // 6378.388 * 3.141592 * 0.98333 / 180 = 109.47, +1, cut: 110.
      // 50.29 is 50.4833 degrees: 5619.98 with TSPLIB's pi 3.141592 (5620.0
      // with the true pi would give 5621): 5620. Between them 49.5 degrees:
      // 5510.53 + 1: 5511.
      {"GEO", "1 0 0\n2 0 0.59\n3 0 50.29\n", {110, 5620, 5511}},
      // |1.2| + |2.2| = 3.4 -> 3; 3 + 1 = 4; 1.8 + 1.2 = 3.
      {"MAN_2D", "1 0 0\n2 1.2 2.2\n3 3 1\n", {3, 4, 3}},
      // max(nint 1.5, nint 0.4) = 2; max(3, 1) = 3; max(nint 1.5, nint 0.6) = 2.
      {"MAX_2D", "1 0 0\n2 1.5 0.4\n3 3 1\n", {2, 3, 2}},
      // sqrt(1 + 4 + 6.25) = 3.35 -> 3; sqrt(4 + 9 + 36) = 7;
      // sqrt(1 + 1 + 12.25) = 3.77 -> 4.
      {"EUC_3D", "1 0 0 0\n2 1 2 2.5\n3 2 3 6\n", {3, 7, 4}},
      // 1 + 2 + 2.5 = 5.5 -> 6; 2 + 3 + 6 = 11; 1 + 1 + 3.5 = 5.5 -> 6.
      {"MAN_3D", "1 0 0 0\n2 1 2 2.5\n3 2 3 6\n", {6, 11, 6}},
      // max(1, 2, nint 2.5 = 3) = 3; 6; max(1, 1, nint 3.5 = 4) = 4.
      {"MAX_3D", "1 0 0 0\n2 1 2 2.5\n3 2 3 6\n", {3, 6, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.nodes);
    Tspconv t;
    t.dir.Write("hand.tsp", CoordinateInstance(c.type, c.nodes));
    ASSERT_EQ(t.Run({"import", "@hand.tsp", "@out"}), 0) << t.Said();
    const Problem p = t.ReadDis("out.dis");
    EXPECT_EQ(p.name, "hand");
    ASSERT_EQ(p.n, 3);
    EXPECT_EQ(UpperTriangle(p), c.expected);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(p.matrix(i, i), 0);
    EXPECT_EQ(p.matrix(2, 1), c.expected[0]);
    EXPECT_TRUE(t.Has("out.xy"));
  }
}

TEST(TspconvImport, EveryExplicitFormatListsItsCellsInItsOrder) {
  // One symmetric matrix of 4 nodes, (1,2) = 1, (1,3) = 2, (1,4) = 3,
  // (2,3) = 4, (2,4) = 5, (3,4) = 6, listed the nine ways; the listed
  // diagonal is 9, which import writes as 0.
  struct Case {
    const char* format;
    const char* numbers;
  } const cases[] = {
      {"FULL_MATRIX", "9 1 2 3  1 9 4 5  2 4 9 6  3 5 6 9"},
      {"UPPER_ROW", "1 2 3  4 5  6"},
      {"LOWER_ROW", "1  2 4  3 5 6"},
      {"UPPER_DIAG_ROW", "9 1 2 3  9 4 5  9 6  9"},
      {"LOWER_DIAG_ROW", "9  1 9  2 4 9  3 5 6 9"},
      {"UPPER_COL", "1  2 4  3 5 6"},         // column j: (1,j) .. (j-1,j)
      {"LOWER_COL", "1 2 3  4 5  6"},         // column j: (j+1,j) .. (n,j)
      {"UPPER_DIAG_COL", "9  1 9  2 4 9  3 5 6 9"},
      {"LOWER_DIAG_COL", "9 1 2 3  9 4 5  9 6  9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Tspconv t;
    t.dir.Write("m.tsp", std::string("NAME: m\nTYPE: TSP\nDIMENSION: 4\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                                     "EDGE_WEIGHT_FORMAT: ") +
                             c.format + "\nEDGE_WEIGHT_SECTION\n" + c.numbers + "\nEOF\n");
    ASSERT_EQ(t.Run({"import", "@m.tsp", "@m"}), 0) << t.Said();
    const Problem p = t.ReadDis("m.dis");
    ASSERT_EQ(p.n, 4);
    EXPECT_EQ(UpperTriangle(p), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(p.matrix(i, j), p.matrix(j, i)) << i << "," << j;
    EXPECT_EQ(p.matrix(3, 3), 0);
  }
}

TEST(TspconvImport, AFullMatrixKeepsItsDirections) {
  Tspconv t;
  t.dir.Write("a.atsp",
              "NAME: a\nTYPE: ATSP\nCOMMENT: three one-way\nCOMMENT: costs\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
              "EDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n9999 1 2\n7 9999 3\n8 9 9999\nEOF\n");
  ASSERT_EQ(t.Run({"import", "@a.atsp", "@a"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("a.dis"), "a: three one-way; costs\r\n3\r\n0 1 2\r\n7 0 3\r\n8 9 0\r\n");
  // No positions in the file: a layout of three points is drawn anyway.
  EXPECT_EQ(t.dir.Read("a.xy").substr(0, 15), "    3    1000\r\n");
}

TEST(TspconvImport, DisplayDataComesBeforeCoordinatesAndIsShiftedIntoWholeNumbers) {
  Tspconv t;
  t.dir.Write("d.tsp",
              "NAME: d\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\n"
              "DISPLAY_DATA_TYPE: TWOD_DISPLAY\nEDGE_WEIGHT_SECTION\n5 5 5\nDISPLAY_DATA_SECTION\n"
              "1 -10 20\n2 30 20\n3 -10 60\nEOF\n");
  ASSERT_EQ(t.Run({"import", "@d.tsp", "@d"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("d.xy"), "    3      40\r\n     0      0\r\n    40      0\r\n     0     40\r\n");
}

TEST(TspconvImport, WhatItCannotReadIsSaidWithTheLineAndEndsWithOne) {
  const std::string head = "NAME: x\nTYPE: TSP\nDIMENSION: 3\n";
  struct Case {
    const char* what;
    std::string text;
    const char* said;
  } const cases[] = {
      {"unknown keyword", head + "EDGE_WEIGHT_TYPE: EUC_2D\nCOLOUR: red\n", "x.tsp, line 5: unknown keyword COLOUR"},
      // Found by fuzzing: the coordinates held the first count's nodes.
      {"a second DIMENSION", head + "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3 4\n3 6 8\nDIMENSION: 9\n",
       "x.tsp, line 9: DIMENSION 9 after DIMENSION 3"},
      {"short section", head + "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3 4\nEOF\n",
       "x.tsp, line 8: NODE_COORD_SECTION holds 6 of the 9 numbers it needs (\"EOF\" is no number)"},
      {"short matrix at the end", head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2\n",
       "EDGE_WEIGHT_SECTION holds 2 of the 3 numbers it needs (the file ends)"},
      {"too many numbers", head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2 3 4\n",
       "x.tsp, line 7: a number where a keyword belongs"},
      {"no matrix type", head + "EDGE_WEIGHT_TYPE: XRAY1\n", "line 4: EDGE_WEIGHT_TYPE XRAY1 gives no matrix"},
      {"no matrix format", head + "EDGE_WEIGHT_FORMAT: DIAGONAL\n", "line 4: EDGE_WEIGHT_FORMAT DIAGONAL is not a matrix format"},
      {"not a TSP", "NAME: x\nTYPE: CVRP\n", "line 2: TYPE CVRP is no travelling salesman problem"},
      {"section first", "NAME: x\nNODE_COORD_SECTION\n1 0 0\n", "line 2: NODE_COORD_SECTION before DIMENSION"},
      {"node twice", head + "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n1 3 4\n3 1 1\n",
       "x.tsp, line 6: NODE_COORD_SECTION: record 2 names node 1, not a new node of 1..3"},
      {"no coordinates", head + "EDGE_WEIGHT_TYPE: EUC_2D\nEOF\n", "no NODE_COORD_SECTION"},
      {"explicit without weights", head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n",
       "EXPLICIT without EDGE_WEIGHT_SECTION"},
      {"a fraction in the matrix", head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2.5 3\n",
       "EDGE_WEIGHT_SECTION holds 2.500, not a whole 32-bit number"},
      {"a distance one past 32 bits", head + "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 2147483648 0\n3 0 1\n",
       "the distance from node 1 to node 2 does not fit in 32 bits"},
      {"a second NODE_COORD_SECTION would replace the first",
       head + "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3 4\n3 1 1\nNODE_COORD_SECTION\n1 5 5\n2 6 6\n3 7 7\n",
       "x.tsp, line 9: a second NODE_COORD_SECTION (the first is on line 5)"},
      {"a second EDGE_WEIGHT_SECTION",
       head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2 3\nEDGE_WEIGHT_SECTION\n4 5 6\n",
       "x.tsp, line 8: a second EDGE_WEIGHT_SECTION (the first is on line 6)"},
      {"a second DISPLAY_DATA_SECTION",
       head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2 3\n"
              "DISPLAY_DATA_SECTION\n1 0 0\n2 1 1\n3 2 2\nDISPLAY_DATA_SECTION\n1 0 0\n2 1 1\n3 2 2\n",
       "x.tsp, line 12: a second DISPLAY_DATA_SECTION (the first is on line 8)"},
      {"coordinates without EDGE_WEIGHT_TYPE", head + "NODE_COORD_SECTION\n1 0 0\n2 3 4\n3 1 1\n",
       "x.tsp: no EDGE_WEIGHT_TYPE to compute the distances of NODE_COORD_SECTION with (such as EUC_2D)"},
      {"neither EDGE_WEIGHT_TYPE nor a matrix", head + "EOF\n", "x.tsp: no EDGE_WEIGHT_TYPE"},
      {"GEO latitude 500", head + "EDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 0 0\n2 500 0\n3 1 1\n",
       "x.tsp, line 5: NODE_COORD_SECTION: node 2 at 500 0 lies beyond latitude -90..90 or longitude -180..180"},
      // 90.30 is 90 degrees and 30 minutes; 180.01 one minute past the date line.
      {"GEO latitude 90.30", head + "EDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 90.30 0\n2 0 0\n3 1 1\n",
       "node 1 at 90.3 0 lies beyond"},
      {"GEO longitude -180.01", head + "EDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 0 0\n2 0 0\n3 1 -180.01\n",
       "node 3 at 1 -180.01 lies beyond"},
      {"GEO 1e300", head + "EDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 0 0\n2 -1e300 1e300\n3 1 1\n",
       "node 2 at -1e+300 1e+300 lies beyond"},
      {"DIMENSION beyond the limit, at its line", "NAME: x\nTYPE: TSP\nDIMENSION: 5000\nEDGE_WEIGHT_TYPE: EXPLICIT\n",
       "x.tsp, line 3: DIMENSION 5000: tspconv converts at most 1000 nodes"},
      // Their span is beyond a double: no scale brings them into the xy range.
      {"display data of 1e308 and -1e308",
       head + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2 3\n"
              "DISPLAY_DATA_SECTION\n1 1e308 0\n2 -1e308 0\n3 0 0\n",
       "x.tsp: DISPLAY_DATA_SECTION: the positions lie too far apart for any scale to bring them into 0..1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tspconv t;
    t.dir.Write("x.tsp", c.text);
    EXPECT_EQ(t.Run({"import", "@x.tsp", "@x"}), 1);
    EXPECT_THAT(t.Said(), HasSubstr(c.said));
    EXPECT_FALSE(t.Has("x.dis"));
    EXPECT_FALSE(t.Has("x.xy"));
  }
}

TEST(TspconvImport, ExistingFilesAreReplacedOnlyWithForce) {
  Tspconv t;
  t.dir.Write("h.tsp", CoordinateInstance("EUC_2D", "1 0 0\n2 3 4\n3 1 2\n"));
  t.dir.Write("h.xy", "old");
  EXPECT_EQ(t.Run({"import", "@h.tsp", "@h"}), 1);
  EXPECT_THAT(t.Said(), HasSubstr("h.xy exists; nothing written (--force replaces)")) << t.Said();
  EXPECT_FALSE(t.Has("h.dis"));  // refused before anything is written
  EXPECT_EQ(t.dir.Read("h.xy"), "old");
  EXPECT_EQ(t.Run({"import", "--force", "@h.tsp", "@h"}), 0);
  EXPECT_THAT(t.Said(), HasSubstr("replacing "));
  EXPECT_EQ(t.dir.Read("h.xy").substr(0, 15), "    3       4\r\n");
}

TEST(TspconvImport, ALongNameIsCutToTheNameFieldAndLargeCountsAreNamed) {
  std::string nodes;
  for (int v = 1; v <= 60; ++v) nodes += std::to_string(v) + " " + std::to_string(v) + " 0\n";
  Tspconv t;
  t.dir.Write("big.tsp", "NAME: big\nCOMMENT: " + std::string(80, 'c') +
                             "\nDIMENSION: 60\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n" + nodes);
  ASSERT_EQ(t.Run({"import", "@big.tsp", "@big"}), 0) << t.Said();
  EXPECT_EQ(t.ReadDis("big.dis").name, "big: " + std::string(55, 'c'));
  EXPECT_THAT(t.Said(), HasSubstr("60 nodes: refused by bbtsp (at most 50), enumerat (at most 20)"))
      << t.Said();
}

// Each program's limit: at nmax it is not named, one node more and it is.
TEST(TspconvImport, TheLimitNoteNamesThoseThatRefuseAtNmaxPlusOne) {
  struct Case {
    int n;
    const char* note;  // nullptr: no note
  } const cases[] = {
      {20, nullptr},
      {21, "21 nodes: refused by enumerat (at most 20)"},
      {50, "50 nodes: refused by enumerat (at most 20)"},
      {51, "51 nodes: refused by bbtsp (at most 50), enumerat (at most 20)"
           "bbtsp --bound 1tree takes it if it is symmetric (at most 100)"},
      {100, "100 nodes: refused by bbtsp (at most 50), enumerat (at most 20)"
            "bbtsp --bound 1tree takes it if it is symmetric (at most 100)"},
      {101, "101 nodes: refused by opt3 and opt2 (at most 100), bbtsp (at most 50), enumerat (at most 20)"},
      {200, "200 nodes: refused by opt3 and opt2 (at most 100), bbtsp (at most 50), enumerat (at most 20)"},
      {201, "201 nodes: refused by opt3 and opt2 (at most 100), bbtsp (at most 50), enumerat (at most 20), "
            "display (at most 200)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::string nodes;
    for (int v = 1; v <= c.n; ++v) nodes += std::to_string(v) + " " + std::to_string(v % 7) + " " + std::to_string(v) + "\n";
    Tspconv t;
    t.dir.Write("big.tsp", "NAME: big\nDIMENSION: " + std::to_string(c.n) +
                               "\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n" + nodes);
    ASSERT_EQ(t.Run({"import", "@big.tsp", "@big"}), 0) << t.Said();
    // The last thing said; blanks dropped, as a long line wraps at one.
    const auto unspaced = [](std::string s) { return std::erase(s, ' '), s; };
    const std::string said = unspaced(t.Said());
    const std::string last = unspaced(c.note == nullptr ? "wrote big.xy: from NODE_COORD_SECTION" : c.note);
    EXPECT_TRUE(said.ends_with(last)) << t.Said();
  }
}

TEST(TspconvXy, TheXyFileGivesRoundedEuclideanDistances) {
  Tspconv t;
  t.dir.Write("p.xy", "    3    1000\r\n     0      0\r\n     3      4\r\n     1      2\r\n");
  ASSERT_EQ(t.Run({"xy", "@p"}), 0) << t.Said();
  EXPECT_EQ(t.dir.Read("p.dis"), "p\r\n3\r\n0 5 2\r\n5 0 3\r\n2 3 0\r\n");
  EXPECT_EQ(t.Run({"xy", "@p"}), 1);
  EXPECT_THAT(t.Said(), HasSubstr("p.dis exists"));
}

TEST(TspconvXy, AMissingXyFileEndsWithItsRuntimeErrorAndAnEmptyOneWithOne) {
  Tspconv t;
  EXPECT_EQ(t.Run({"xy", "@none"}), 2);
  EXPECT_THAT(t.Said(), HasSubstr("Runtime error 002 at opening xy file"));
  t.dir.Write("e.xy", "    3    1000\r\n");
  EXPECT_EQ(t.Run({"xy", "@e"}), 1);
  EXPECT_FALSE(t.Has("e.dis"));
}

TEST(TspconvUsage, NoArgumentsGiveTheUsageAndBadOnesTwo) {
  Tspconv t;
  EXPECT_EQ(t.Run({}), 0);
  EXPECT_THAT(t.Said(), HasSubstr("USE:  tspconv xy NAME"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", "x"}, {"xy"}, {"xy", "a", "b"}, {"import"}, {"tour", "a"}, {"--force"}}) {
    Tspconv u;
    EXPECT_EQ(u.Run(args), kExitUsage) << args[0];
  }
}

}  // namespace
}  // namespace tsp
