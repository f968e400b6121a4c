#include "common/text_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "common/io_error.h"
#include "common/program_exit.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ScratchDir;

struct IntCase {
  const char* what;
  std::string bytes;
  std::vector<std::int32_t> values;  // read in this order
  bool then_fails = false;           // the next read throws 106
};

const IntCase kIntCases[] = {
    {"blanks, tabs, CR LF and LF separate", "  12\t-3\r\n+4\n5", {12, -3, 4, 5}},
    {"other control codes separate", "1\x01\x1f" "2", {1, 2}},
    {"the end of the file reads as 0", "7 \r\n", {7, 0, 0}},
    {"character 26 ends the file", "5\x1a 6", {5, 0, 0}},
    {"character 26 ends a token", "12\x1a" "34", {12, 0}},
    {"32 characters are one number", std::string(31, '0') + "7 8", {7, 8}},
    {"the 32-bit limits", "2147483647 -2147483648", {2147483647, -2147483647 - 1}},
    {"one above the 32-bit range", "1 2147483648", {1}, true},
    {"a letter after digits", "12a", {}, true},
    {"a letter", "x", {}, true},
    {"a sign alone", "- 5", {}, true},
    {"a decimal point", "1.5", {}, true},
    {"bytes above 127 are part of a token", "3 \xc8" "4", {3}, true},
};

TEST(CommonTextReader, ReadsIntegersByTheSuitesRules) {
  ScratchDir dir;
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.what);
    TextReader in(dir.Write("t.dis", c.bytes), "data file");
    for (std::int32_t v : c.values) EXPECT_EQ(in.ReadInt(), v);
    if (c.then_fails) {
      try {
        in.ReadInt();
        ADD_FAILURE() << "no error";
      } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 106);
        EXPECT_EQ(e.where(), "reading data file " + dir.Path("t.dis"));
      }
    }
  }
}

TEST(CommonTextReader, ReadsRealsAndRefusesWhatIsNoNumber) {
  ScratchDir dir;
  TextReader in(dir.Write("t.xy", "1.5 -2e3 +.5 7 12.E1"), "xy file");
  for (double v : {1.5, -2000.0, 0.5, 7.0, 120.0}) EXPECT_DOUBLE_EQ(in.ReadReal(), v);
  EXPECT_DOUBLE_EQ(in.ReadReal(), 0.0);  // end of the file

  for (const char* bad : {"1e", "abc", "1.2.3", "inf", "nan", "0x10", ".", "1e999", "1e-999", "--1"}) {
    SCOPED_TRACE(bad);
    TextReader r(dir.Write("bad.xy", bad), "xy file");
    try {
      r.ReadReal();
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 106);
    }
  }
}

TEST(CommonTextReader, PlainEndTestSkipsNothingSkippingOneSkipsBlanks) {
  struct Case {
    const char* what;
    const char* bytes;
    bool plain, skipping;
  } const cases[] = {
      {"empty file", "", true, true},
      {"line ends only", "\r\n\n \t", false, true},
      {"character 26 first", "\x1a 1 2", true, true},
      {"blanks before 26", "  \x1a 1", false, true},
      {"a number", " 1", false, false},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader in(dir.Write("t.sol", c.bytes), "solutions file");
    EXPECT_EQ(in.AtEnd(), c.plain);
    EXPECT_EQ(in.AtEndSkipping(), c.skipping);
  }
}

TEST(CommonTextReader, LinesEndInCrLfLfOrCrAndStopAtCharacter26) {
  ScratchDir dir;
  TextReader in(dir.Write("t.dis", "name line\r\nsecond\nthird\rfourth\r\nab\x1a" "cd"), "data file");
  EXPECT_EQ(in.line(), 1);
  EXPECT_EQ(in.ReadLine(), "name line");
  EXPECT_EQ(in.ReadLine(), "second");
  EXPECT_EQ(in.line(), 3);
  in.SkipLine();
  EXPECT_EQ(in.ReadLine(), "fourth");
  EXPECT_EQ(in.line(), 5);
  EXPECT_EQ(in.ReadLine(), "ab");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadLine(), "");
}

TEST(CommonTextReader, FailedOpensNameTheFile) {
  ScratchDir dir;
  try {
    TextReader in(dir.Path("missing.dis"), "data file");
    ADD_FAILURE() << "opened a missing file";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 2);
    EXPECT_EQ(e.where(), "opening data file " + dir.Path("missing.dis"));
  }
  EXPECT_FALSE(TextReader::Exists(dir.Path("missing.dis"), "list file"));
  EXPECT_FALSE(TextReader::Exists(dir.Path("no-such-folder/a.sol"), "list file"));
  EXPECT_TRUE(TextReader::Exists(dir.Write("empty.sol", ""), "solutions file"));
}

// What is there but cannot be read must not be created anew over it, and
// what is no regular file must not feed a reader without end.
TEST(CommonTextReader, RefusesWhatCannotBeReadOrIsNoRegularFile) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.Path("folder.sol"));
  struct Case {
    std::string path;
    std::string where;
  };
  const Case cases[] = {
      {dir.Path("folder.sol"), "opening solutions file " + dir.Path("folder.sol") + ", which is not a regular file"},
      {"/dev/zero", "opening solutions file /dev/zero, which is not a regular file"},
      {"/dev/full", "opening solutions file /dev/full, which is not a regular file"},
  };
  for (const Case& c : cases) {
    try {
      TextReader in(c.path, "solutions file");
      ADD_FAILURE() << "read " << c.path;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 5) << c.path;
      EXPECT_EQ(e.where(), c.where);
    }
  }
  try {
    TextReader::Exists(dir.Path("folder.sol"), "list file");
    ADD_FAILURE() << "a folder counted as missing";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 5);
    EXPECT_EQ(e.where(), "opening list file " + dir.Path("folder.sol"));
  }
}

TEST(CommonTextReader, ParsesWholeTokensOnly) {
  EXPECT_EQ(ParseInt32("+300"), 300);
  EXPECT_EQ(ParseInt32("-1"), -1);
  EXPECT_EQ(ParseInt32(""), std::nullopt);
  EXPECT_EQ(ParseInt32(" 1"), std::nullopt);
  EXPECT_EQ(ParseInt32("1 "), std::nullopt);
  EXPECT_EQ(ParseInt32("99999999999"), std::nullopt);
  EXPECT_EQ(ParseReal("1000.6"), 1000.6);
  EXPECT_EQ(ParseReal("5."), 5.0);
  EXPECT_EQ(ParseReal("1e3x"), std::nullopt);
}

// A number longer than the reader takes is refused where it starts, with
// the file and the line: cut, its rest would read as a number of its own
// and shift every one after it.
TEST(CommonTextReader, ANumberLongerThan32CharactersIsRefusedAtItsLine) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* label;
    bool real;
    const char* said;  // after the capitalised label and the path
  } const cases[] = {
      {"a matrix entry of 33 zeros and a 5", "p\r\n3\r\n0 " + std::string(33, '0') + "5 7\r\n", "data file", false,
       ", line 3: number longer than 32 characters"},
      {"a real after a blank line", "2 1000\r\n1 2\r\n\r\n" + std::string(40, '1') + ".5 3\r\n", "xy file", true,
       ", line 4: number longer than 32 characters"},
      {"a node of a tour", "  1  2\r\n  2 " + std::string(33, '1') + "\r\n", "solutions file", false,
       ", line 2: number longer than 32 characters"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("t", c.bytes);
    TextReader in(path, c.label);
    in.SkipLine();
    try {
      for (int k = 0; k < 10; ++k) c.real ? (void)in.ReadReal() : (void)in.ReadInt();
      ADD_FAILURE() << "not refused";
    } catch (const RefusedInput& e) {
      std::string label = c.label;
      label[0] = static_cast<char>(std::toupper(label[0]));
      EXPECT_EQ(e.message, label + " " + path + c.said);
    }
  }
}

TEST(CommonTextReader, AByteOrderMarkAtTheStartIsSkipped) {
  ScratchDir dir;
  TextReader named(dir.Write("t.dis", "\xEF\xBB\xBFname\r\n3\r\n"), "data file");
  EXPECT_EQ(named.ReadLine(), "name");
  EXPECT_EQ(named.ReadInt(), 3);
  TextReader number(dir.Write("t.xy", "\xEF\xBB\xBF" "12 7"), "xy file");
  EXPECT_EQ(number.ReadInt(), 12);
  // Anywhere else it is no number.
  TextReader later(dir.Write("t.sol", "1 \xEF\xBB\xBF" "2"), "solutions file");
  EXPECT_EQ(later.ReadInt(), 1);
  EXPECT_THROW(later.ReadInt(), IoError);
}

}  // namespace
}  // namespace tsp
