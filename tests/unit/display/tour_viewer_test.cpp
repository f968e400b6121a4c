#include "display/tour_viewer.h"

#include <gtest/gtest.h>

#include "common/program_exit.h"
#include <png.h>

#include <cstring>

#include "common/io_error.h"
#include "common/leading_options.h"
#include "display/display_help.h"
#include "common/scratch_files.h"
#include "platform/keys.h"
#include "platform/test_backend.h"

namespace tsp {
namespace {

// The viewer's command line as its main scans it.
CommandLine DisplayLine(std::vector<std::string> args) { return ScanCommandLine(std::move(args), DisplayInfo("display").options); }

using scratch::ScratchDir;

// Four nodes well inside the frame: 1 (68, 427), 2 (576, 427), 3 (576, 47),
// 4 (68, 47).
const char* const kSquareXy = "4 100\r\n10 10\r\n90 10\r\n90 90\r\n10 90\r\n";

bool LitNear(const Framebuffer& fb, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (fb.pixel(x + dx, y + dy) != 0) return true;
  return false;
}

int LitCount(const Framebuffer& fb) {
  int lit = 0;
  for (std::uint8_t p : fb.pixels()) lit += p;
  return lit;
}

constexpr int kFramePixels = 2 * 635 + 2 * 470 - 4;

struct Viewer {
  ScratchDir dir;
  TestPlatform tp;
  // Writes NAME.xy and NAME.sol, types `keys`, runs the viewer.
  void Run(const std::string& xy, const std::string& sol, const std::string& keys) {
    dir.Write("t.xy", xy);
    dir.Write("t.sol", sol);
    tp.Type(keys);
    EXPECT_EQ(RunDisplay(tp.platform(), DisplayLine({dir.Path("t")})), 0);
  }
  const Framebuffer& fb() { return tp.platform().graphics().framebuffer(); }
  std::size_t keys_left() { return tp.record().keys.size(); }
};

TEST(DisplayUsage, AnyArgumentCountButOneGivesTheUsageOnly) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a", "b"}, {"a", "b", "c"}}) {
    TestPlatform tp;
    EXPECT_EQ(RunDisplay(tp.platform(), DisplayLine(args)), kExitUsage);
    EXPECT_EQ(tp.screen().PlainText(), "USE:  display file\n\n  example:  display test\n");
    EXPECT_EQ(tp.record().graphics_opens, 0);
  }
}

TEST(DisplayTours, KTourLinesTakeKEnterPresses) {
  Viewer v;
  v.Run(kSquareXy, " 1 2 3 4\r\n 1 3 2 4\r\n", "\n\n\n");
  EXPECT_EQ(v.keys_left(), 1u);
  EXPECT_EQ(v.tp.record().graphics_opens, 1);
  EXPECT_EQ(v.tp.record().graphics_closes, 1);
  EXPECT_FALSE(v.tp.platform().graphics().active());
  // The last picture alone: its diagonals and sides, not the first tour's
  // bottom edge.
  EXPECT_TRUE(LitNear(v.fb(), 322, 237));
  EXPECT_TRUE(LitNear(v.fb(), 576, 237));
  EXPECT_TRUE(LitNear(v.fb(), 68, 237));
  EXPECT_FALSE(LitNear(v.fb(), 322, 427));
  EXPECT_EQ(v.fb().mode(), DrawMode::Normal);
}

// Keys typed at a terminal: Enter steps, ESC or q ends with tours left,
// other keys wait on; through a pipe every key of a line is dropped with it.
TEST(DisplayTours, TypedKeysStepAtEnterAndEndAtEscOrQ) {
  const std::string three = " 1 2 3 4\r\n 1 3 2 4\r\n 1 2 4 3\r\n";
  struct Case {
    const char* why;
    bool typed;
    std::vector<int> keys;
    std::size_t keys_left;
  };
  const Case cases[] = {
      {"ESC after the first picture", true, {kKeyEscape, kKeyEnter}, 1},
      {"q after the second", true, {kKeyEnter, 'x', 'q', kKeyEnter}, 1},
      {"Enter for each", true, {kKeyEnter, kKeyEnter, kKeyEnter, 'z'}, 1},
      {"a pipe drops ESC with its line", false, {kKeyEscape, 'q', kKeyEnter, kKeyEnter, kKeyEnter, 'z'}, 1},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    TestPlatform tp(c.typed);
    dir.Write("t.xy", kSquareXy);
    dir.Write("t.sol", three);
    for (int k : c.keys) tp.TypeKey(k);
    EXPECT_EQ(RunDisplay(tp.platform(), DisplayLine({dir.Path("t")})), 0) << c.why;
    EXPECT_EQ(tp.record().keys.size(), c.keys_left) << c.why;
    EXPECT_EQ(tp.record().graphics_closes, 1) << c.why;
  }
}

TEST(DisplayTours, ToursMaySpanLinesAndShareThem) {
  Viewer v;
  v.Run(kSquareXy, " 1 2\r\n 3 4 1 3\r\n 2 4\r\n", "\n\n\n");
  EXPECT_EQ(v.keys_left(), 1u);
  EXPECT_TRUE(LitNear(v.fb(), 322, 237));
}

TEST(DisplayTours, NoTourMeansNoPicture) {
  for (const char* sol : {"", "\r\n\r\n \t\r\n", "\x1a 1 2 3 4\r\n"}) {
    SCOPED_TRACE(sol);
    Viewer v;
    v.Run(kSquareXy, sol, "\n");
    EXPECT_EQ(v.keys_left(), 1u);
    EXPECT_EQ(v.tp.record().graphics_opens, 1);
    EXPECT_EQ(v.tp.record().graphics_closes, 1);
    EXPECT_EQ(LitCount(v.fb()), 0);
  }
}

TEST(DisplayTours, ATourOfOneNodeIsTheFrameAndAPoint) {
  Viewer v;
  v.Run("1 100\r\n50 50\r\n", " 1\r\n", "\n");
  EXPECT_EQ(v.fb().pixel(322, 237), 1);
  EXPECT_EQ(LitCount(v.fb()), kFramePixels + 1);
}

TEST(DisplayTours, EntriesThatNameNoNodeArePassedOver) {
  // 9 and 0 name no node; 258 is node 2 in 8 bits. The last tour is cut
  // short: its missing entries read as 0.
  Viewer v;
  v.Run(kSquareXy, " 1 9 258 0\r\n 4 3\r\n", "\n\n");
  EXPECT_EQ(v.keys_left(), 0u);
  // Last picture: the edge 4-3 and back.
  EXPECT_TRUE(LitNear(v.fb(), 322, 47));
  EXPECT_EQ(LitCount(v.fb()), kFramePixels + (576 - 68 + 1));
}

TEST(DisplayTours, ANodeCountOfZeroShowsNothing) {
  Viewer v;
  v.Run("0 100\r\n1 1\r\n", " 1 2\r\n", "\n");
  EXPECT_EQ(v.keys_left(), 1u);
  EXPECT_EQ(LitCount(v.fb()), 0);
}

TEST(DisplayTours, MissingFilesAndLettersAreIoErrors) {
  struct Case {
    const char* what;
    const char* xy;  // nullptr: no xy file
    const char* sol;
    int code;
    const char* where;
  } const cases[] = {
      {"no xy file", nullptr, " 1\r\n", 2, "opening xy file "},
      {"no solutions file", kSquareXy, nullptr, 2, "opening solutions file "},
      {"a letter in a tour", kSquareXy, " 1 x 3 4\r\n", 106, "reading solutions file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    TestPlatform tp;
    if (c.xy != nullptr) dir.Write("t.xy", c.xy);
    if (c.sol != nullptr) dir.Write("t.sol", c.sol);
    tp.Type("\n\n");
    try {
      RunDisplay(tp.platform(), DisplayLine({dir.Path("t")}));
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.where().rfind(c.where, 0), 0u) << e.where();
    }
  }
}

// The pixels of a grey PNG, 0 for black and 1 for anything lit.
std::vector<std::uint8_t> PngPixels(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_GRAY;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) return {};
  for (std::uint8_t& p : grey) p = p != 0;
  return grey;
}

TEST(DisplayPictures, EachTourIsAPngOfTheFramebufferWithoutWaitOrWindow) {
  const std::string tours[] = {" 1 2 3 4\r\n", " 1 3 2 4\r\n"};
  // What the screen shows for each tour alone.
  std::vector<std::vector<std::uint8_t>> shown;
  for (const std::string& tour : tours) {
    Viewer v;
    v.Run(kSquareXy, tour, "\n");
    shown.push_back(v.fb().pixels());
  }
  ASSERT_NE(shown[0], shown[1]);

  ScratchDir dir;
  TestPlatform tp;
  dir.Write("t.xy", kSquareXy);
  dir.Write("t.sol", tours[0] + tours[1]);
  EXPECT_EQ(RunDisplay(tp.platform(), DisplayLine({"--png", dir.Path("t")})), 0);
  EXPECT_EQ(tp.record().graphics_opens, 0);
  EXPECT_EQ(PngPixels(dir.Path("t.1.png")), shown[0]);
  EXPECT_EQ(PngPixels(dir.Path("t.2.png")), shown[1]);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("t.3.png")));
}

TEST(DisplayPictures, AFolderThatCannotTakeThePictureIsAnIoError) {
  ScratchDir dir;
  TestPlatform tp;
  dir.Write("t.xy", kSquareXy);
  dir.Write("t.sol", " 1 2 3 4\r\n");
  std::filesystem::create_directory(dir.Path("t.1.png"));  // a folder where the picture goes
  try {
    RunDisplay(tp.platform(), DisplayLine({"--png", "--force", dir.Path("t")}));
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.where(), "writing picture file " + dir.Path("t.1.png"));
  }
}

}  // namespace
}  // namespace tsp
