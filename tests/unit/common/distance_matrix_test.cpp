#include "common/distance_matrix.h"

#include <gtest/gtest.h>

#include "common/program_exit.h"

#include <vector>

#include "common/io_error.h"
#include "platform/test_backend.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ExitCodeOf;
using scratch::ScratchDir;

// Entries of the first n rows, row by row.
std::vector<std::int32_t> Entries(const Problem& p) {
  std::vector<std::int32_t> v;
  for (int i = 1; i <= p.n; ++i)
    for (int j = 1; j <= p.n; ++j) v.push_back(p.matrix(i, j));
  return v;
}

struct ReadCase {
  const char* what;
  MatrixFormat format;
  std::string bytes;
  std::string name;
  int n;
  std::vector<std::int32_t> entries;
};

const ReadCase kReadCases[] = {
    {"one row per line", kWorkbenchMatrix, "four\r\n2\r\n0 1\r\n2 0\r\n", "four", 2, {0, 1, 2, 0}},
    {"one long line, LF ends", kWorkbenchMatrix, "p\n2\n0 1 2 0\n", "p", 2, {0, 1, 2, 0}},
    {"one number per line, tabs", kWorkbenchMatrix, "p\r\n2\r\n0\r\n\t1\r\n2\r\n0", "p", 2, {0, 1, 2, 0}},
    {"blank lines before the count, a comment after it", kWorkbenchMatrix, "p\r\n\r\n\r\n  2 nodes here\r\n0 1 2 0",
     "p", 2, {0, 1, 2, 0}},
    {"text after the last entry is never read", kWorkbenchMatrix, "p\r\n1\r\n5 junk", "p", 1, {5}},
    {"a long first line keeps 60 characters", kWorkbenchMatrix, std::string(70, 'a') + "\r\n1\r\n3",
     std::string(60, 'a'), 1, {3}},
    {"bbtsp keeps 80", kBbtspMatrix, std::string(90, 'b') + "\r\n1\r\n3", std::string(80, 'b'), 1, {1073741823}},
    {"enumerat keeps 70", kEnumeratMatrix, std::string(90, 'e') + "\r\n1\r\n3", std::string(70, 'e'), 1, {3}},
    {"an empty first line", kWorkbenchMatrix, "\r\n1\r\n3", "", 1, {3}},
    {"entries stay whole in every program", kWorkbenchMatrix, "p\r\n2\r\n0 40000 -2147483648 2147483647", "p", 2,
     {0, 40000, -2147483647 - 1, 2147483647}},
    {"enumerat too", kEnumeratMatrix, "p\r\n2\r\n0 32768 -32769 65537", "p", 2, {0, 32768, -32769, 65537}},
    {"bbtsp sets the diagonal", kBbtspMatrix, "p\r\n2\r\n7 40000 -2147483648 9", "p", 2,
     {1073741823, 40000, -2147483647 - 1, 1073741823}},
    {"a count of 0 reads no entries", kBbtspMatrix, "p\r\n0\r\nx y z", "p", 0, {}},
    {"a negative count reads no entries", kWorkbenchMatrix, "p\r\n-3\r\n", "p", -3, {}},
};

TEST(CommonDistanceMatrix, ReadsEveryLayoutOfTheFile) {
  ScratchDir dir;
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    TestPlatform tp;
    const std::string path = dir.Write("t.dis", c.bytes);
    std::optional<Problem> p;
    EXPECT_EQ(ExitCodeOf([&] { p = ReadDistanceMatrix(tp.platform(), path, c.format); }), std::nullopt);
    if (!p) continue;
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->n, c.n);
    EXPECT_EQ(p->matrix.capacity(), c.format.nmax);
    EXPECT_EQ(Entries(*p), c.entries);
  }
}

// A file that ends inside its matrix says so, and how much it holds.
TEST(CommonDistanceMatrix, ShortFilesSayHowManyEntriesTheyHold) {
  struct Case {
    const char* bytes;
    const char* found;
  } const cases[] = {
      {"p\r\n2\r\n0 1 2", "3 of 2 x 2 = 4 entries found"},          // ends right after entry 3
      {"p\r\n3\r\n0 1 2\r\n", "3 of 3 x 3 = 9 entries found"},      // the line end's 0 is no entry
      // One short with a line end (or blanks) after it: not a 0 that shifts the matrix.
      {"p\r\n2\r\n0 1 2\r\n", "3 of 2 x 2 = 4 entries found"},
      {"sh\r\n3\r\n0 5 7\r\n5 0\r\n7 3 0\r\n", "8 of 3 x 3 = 9 entries found"},
      {"p\r\n2\r\n0 1 2 \t\r\n\r\n", "3 of 2 x 2 = 4 entries found"},
      {"p\r\n2\r\n0 1\x1a 2 0", "2 of 2 x 2 = 4 entries found (the diagonal entries must be there too)"},  // 26
      {"p\r\n2\r\n", "0 of 2 x 2 = 4 entries found"},               // no entry at all
      {"p\r\n2", "0 of 2 x 2 = 4 entries found"},                   // not even a line end after the count
      {"p\r\n3\r\n1 2\r\n3 4\r\n5 6", "6 of 3 x 3 = 9 entries found (the diagonal entries must be there too)"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TestPlatform tp;
    tp.screen().Write("earlier text");
    const std::string path = dir.Write("t.dis", c.bytes);
    EXPECT_EQ(ExitCodeOf([&] { ReadDistanceMatrix(tp.platform(), path, kWorkbenchMatrix); }), kExitRefused);
    EXPECT_EQ(scratch::Unwrapped(tp.screen().PlainText()), "Data file " + path + " ends inside its matrix: " + c.found);
  }
}

// A file of n rows, entry (i, j) = 100 i + j.
std::string SquareFile(int n) {
  std::string s = "p\r\n" + std::to_string(n) + "\r\n";
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) s += " " + std::to_string(100 * i + j);
    s += "\r\n";
  }
  return s;
}

TEST(CommonDistanceMatrix, NmaxIsAcceptedOneMoreIsRefused) {
  ScratchDir dir;
  for (const MatrixFormat& f : {kWorkbenchMatrix, kBbtspMatrix, kEnumeratMatrix}) {
    SCOPED_TRACE(f.nmax);
    TestPlatform tp;
    const Problem p = ReadDistanceMatrix(tp.platform(), dir.Write("t.dis", SquareFile(f.nmax)), f);
    EXPECT_EQ(p.n, f.nmax);
    EXPECT_EQ(p.matrix(f.nmax, f.nmax - 1), 100 * f.nmax + f.nmax - 1);
    EXPECT_EQ(p.matrix(1, 1), f.infinite_diagonal ? 1073741823 : 101);
    EXPECT_EQ(tp.screen().PlainText(), "");
  }
}

TEST(CommonDistanceMatrix, TooManyNodesWaitsForEnterAndEnds) {
  struct Case {
    MatrixFormat format;
    const char* count;
    const char* message;
  } const cases[] = {
      {kWorkbenchMatrix, "101", "Too many nodes; nmax = 100"},
      {kBbtspMatrix, "51", "Too many nodes; nmax =  50"},
      {kEnumeratMatrix, "21", "Too many nodes; nmax =  20"},
      {kWorkbenchMatrix, "65537", "Too many nodes; nmax = 100"},  // taken whole, not as 1
      {kBbtspMatrix, "99999", "Too many nodes; nmax =  50"},
      {kEnumeratMatrix, "2147483647", "Too many nodes; nmax =  20"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TestPlatform tp;
    tp.screen().Write("earlier text");
    tp.Type("\n");
    const std::string path = dir.Write("t.dis", std::string("p\r\n") + c.count + "\r\n");
    EXPECT_EQ(ExitCodeOf([&] { ReadDistanceMatrix(tp.platform(), path, c.format); }), kExitRefused);
    EXPECT_EQ(tp.screen().PlainText(), std::string(c.message) + "\n");
    EXPECT_EQ(tp.screen().cursor_row(), 3);  // after the message and the Enter
    EXPECT_TRUE(tp.record().keys.empty());
  }
}

TEST(CommonDistanceMatrix, ABadNumberIsError106) {
  ScratchDir dir;
  for (const char* bytes : {"p\r\nten\r\n", "p\r\n2\r\n0 1 x 0", "p\r\n2\r\n0 1 99999999999 0"}) {
    SCOPED_TRACE(bytes);
    TestPlatform tp;
    const std::string path = dir.Write("t.dis", bytes);
    try {
      ReadDistanceMatrix(tp.platform(), path, kWorkbenchMatrix);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 106);
      EXPECT_EQ(e.where(), "reading data file " + path);
    }
  }
}

}  // namespace
}  // namespace tsp
