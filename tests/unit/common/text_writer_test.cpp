#include "common/text_writer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "common/io_error.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ScratchDir;

template <class F>
IoError CaughtIoError(F&& f) {
  try {
    f();
  } catch (const IoError& e) {
    return e;
  }
  ADD_FAILURE() << "no IoError";
  return IoError(0, "");
}

TEST(CommonTextWriter, CreatesAnewWithCrLfLineEnds) {
  ScratchDir dir;
  const std::string path = dir.Write("t.lst", "old content that must go\r\n");
  TextWriter out(path, "list file", TextWriter::Mode::Create);
  out.Write("a");
  out.WriteInt(-42, 5);
  out.WriteLine();
  out.WriteLine("next");
  out.WriteInt(7);
  out.Close();
  EXPECT_EQ(dir.Read("t.lst"), "a  -42\r\nnext\r\n7");
}

// Appended lines follow the old content's last line, on a line of their
// own even when that line has no line end.
TEST(CommonTextWriter, AppendingDropsAnEndMarkNearTheEndAndWhatFollows) {
  struct Case {
    const char* what;
    std::string old_content;
    std::string kept;
  } const cases[] = {
      {"no mark", " 1 2\r\n", " 1 2\r\n"},
      {"a trailing mark", " 1 2\r\n\x1a", " 1 2\r\n"},
      {"a mark with junk after it", " 1 2\r\n\x1a\x1a junk", " 1 2\r\n"},
      {"an empty file", "", ""},
      {"a mark 128 bytes from the end", "x\x1a" + std::string(127, 'y'), "x\r\n"},
      {"a mark further back stays", "x\x1a" + std::string(128, 'y'), "x\x1a" + std::string(128, 'y') + "\r\n"},
      {"a last line without its line end", " 1 2\r\n 2 1", " 1 2\r\n 2 1\r\n"},
      {"the same before a mark", " 1 2\x1a", " 1 2\r\n"},
      {"a mark at the start of the tail", std::string(200, 'z') + "\x1a" + std::string(127, 'y'),
       std::string(200, 'z') + "\r\n"},
      {"a bare LF is a line end", " 1 2\n", " 1 2\n"},
      {"so is a bare CR", " 1 2\r", " 1 2\r"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("t.sol", c.old_content);
    TextWriter out(path, "solutions file", TextWriter::Mode::Append);
    out.WriteLine(" 2 1");
    out.Close();
    EXPECT_EQ(dir.Read("t.sol"), c.kept + " 2 1\r\n");
  }
}

// The old file stays whole until the new one is complete, and nothing is
// left beside it either way.
TEST(CommonTextWriter, ReplacingKeepsTheOldFileUntilClose) {
  ScratchDir dir;
  const std::string path = dir.Write("t.sol", " 1 2 3\r\n");
  {
    TextWriter dropped(path, "solutions file", TextWriter::Mode::Replace);
    dropped.WriteLine(" 3 2 1");
    dropped.Flush();
    EXPECT_EQ(dir.Read("t.sol"), " 1 2 3\r\n");
  }
  EXPECT_EQ(dir.Read("t.sol"), " 1 2 3\r\n");
  TextWriter out(path, "solutions file", TextWriter::Mode::Replace);
  out.WriteLine(" 2 1 3");
  out.Close();
  EXPECT_EQ(dir.Read("t.sol"), " 2 1 3\r\n");
  TextWriter fresh(dir.Path("new.sol"), "solutions file", TextWriter::Mode::Replace);
  fresh.Close();
  EXPECT_EQ(dir.Read("new.sol"), "");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) ++files;
  EXPECT_EQ(files, 2);
  IoError no_dir = CaughtIoError([&] { TextWriter w(dir.Path("no/t.sol"), "solutions file", TextWriter::Mode::Replace); });
  EXPECT_EQ(no_dir.code(), 3);
  EXPECT_EQ(no_dir.where(), "creating solutions file " + dir.Path("no/t.sol"));
}

// The file put in place has the rights a file created there would get,
// not the owner-only ones of a temporary file.
TEST(CommonTextWriter, ReplacingGivesTheRightsOfACreatedFile) {
  ScratchDir dir;
  const std::string path = dir.Write("t.sol", " 1 2 3\r\n");
  ::chmod(path.c_str(), 0600);
  const mode_t mask = ::umask(022);
  TextWriter out(path, "solutions file", TextWriter::Mode::Replace);
  out.Close();
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

int FilesIn(const std::string& dir) {
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  return files;
}

// A program that ends by a signal or exit() mid-write leaves the old file
// alone and no new one beside it.
TEST(CommonTextWriterDeathTest, ReplacingLeavesNothingBehindOnAnAbruptEnd) {
  // Forked, not run anew, so the child's folder is this one.
  GTEST_FLAG_SET(death_test_style, "fast");
  ScratchDir dir;
  const std::string path = dir.Write("t.sol", " 1 2 3\r\n");
  // The end comes while the writer is open, its new file beside the old.
  const auto end_mid_write = [&](auto end) {
    TextWriter out(path, "solutions file", TextWriter::Mode::Replace);
    out.WriteLine(" 3 2 1");
    out.Flush();
    if (FilesIn(dir.Path("")) != 2) std::_Exit(3);
    end();
  };
  EXPECT_EXIT(end_mid_write([] { std::raise(SIGTERM); }), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(FilesIn(dir.Path("")), 1);
  EXPECT_EXIT(end_mid_write([] { std::exit(0); }), testing::ExitedWithCode(0), "");
  EXPECT_EQ(FilesIn(dir.Path("")), 1);
  EXPECT_EQ(dir.Read("t.sol"), " 1 2 3\r\n");
}

// The new file is put in place only once it is all on the disk: a write
// that fails at the last flush (here a file-size limit) leaves the old file.
TEST(CommonTextWriterDeathTest, AFailingLastFlushLeavesTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ScratchDir dir;
  const std::string path = dir.Write("t.sol", " 1 2 3\r\n");
  const auto write_past_the_limit = [&] {
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
    std::signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    {
      TextWriter out(path, "solutions file", TextWriter::Mode::Replace);
      out.WriteLine(std::string(1000, 'x'));  // held in the buffer until Close()
      code = CaughtIoError([&] { out.Close(); }).code();
    }
    std::_Exit(code == 101 ? 0 : 4);
  };
  EXPECT_EXIT(write_past_the_limit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Read("t.sol"), " 1 2 3\r\n");
  EXPECT_EQ(FilesIn(dir.Path("")), 1);
}

// The writer's buffer is its own 64 KiB: lines up to that size cost no
// write call before the flush.
TEST(CommonTextWriter, WritesReachTheFileInLargeBlocks) {
  ScratchDir dir;
  const std::string path = dir.Path("t.lst");
  TextWriter out(path, "list file", TextWriter::Mode::Create);
  for (int i = 0; i < 600; ++i) out.WriteLine(std::string(98, 'x'));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  out.Close();
  EXPECT_EQ(std::filesystem::file_size(path), 60000u);
}

// A folder at the name is refused at once; a new file that cannot take
// the old one's place at the end (a folder came there meanwhile) is an
// error, and it is removed.
TEST(CommonTextWriter, ReplacingAFolderFails) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.Path("d/inside"));
  EXPECT_EQ(CaughtIoError([&] { TextWriter out(dir.Path("d"), "solutions file", TextWriter::Mode::Replace); }).code(),
            5);
  EXPECT_EQ(FilesIn(dir.Path("")), 1);
  TextWriter out(dir.Path("e"), "solutions file", TextWriter::Mode::Replace);
  out.WriteLine(" 1 2 3");
  std::filesystem::create_directories(dir.Path("e/inside"));
  EXPECT_EQ(CaughtIoError([&] { out.Close(); }).where(), "writing solutions file " + dir.Path("e"));
  EXPECT_EQ(FilesIn(dir.Path("")), 2);
}

TEST(CommonTextWriter, FailuresCarryTheirNumberAndTheFile) {
  ScratchDir dir;
  IoError missing = CaughtIoError([&] { TextWriter out(dir.Path("none.sol"), "solutions file", TextWriter::Mode::Append); });
  EXPECT_EQ(missing.code(), 2);
  EXPECT_EQ(missing.where(), "appending to solutions file " + dir.Path("none.sol"));

  IoError no_dir = CaughtIoError([&] { TextWriter out(dir.Path("no/such.lst"), "list file", TextWriter::Mode::Create); });
  EXPECT_EQ(no_dir.code(), 3);  // path not found: the folder is missing
  EXPECT_EQ(no_dir.where(), "creating list file " + dir.Path("no/such.lst"));

  IoError is_dir = CaughtIoError([&] { TextWriter out(dir.Path(""), "list file", TextWriter::Mode::Create); });
  EXPECT_EQ(is_dir.code(), 5);

  TextWriter closed(dir.Path("c.lst"), "list file", TextWriter::Mode::Create);
  closed.Close();
  EXPECT_EQ(CaughtIoError([&] { closed.WriteLine("late"); }).code(), 103);
}

// A FIFO without a reader would hang a blocking open, and a write into one
// would go nowhere: every mode refuses it at once, as it does a socket's
// kind of file. A device takes writes (Create), but is never replaced.
TEST(CommonTextWriter, OpensWithoutBlockingAndKeepsOnlyRegularFilesAndDevices) {
  ScratchDir dir;
  const std::string fifo = dir.Path("q.lst");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path;
    TextWriter::Mode mode;
  } const cases[] = {
      {fifo, TextWriter::Mode::Create},
      {fifo, TextWriter::Mode::Append},
      {fifo, TextWriter::Mode::Replace},
      {"/dev/null", TextWriter::Mode::Replace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " mode " + std::to_string(static_cast<int>(c.mode)));
    IoError e = CaughtIoError([&] { TextWriter out(c.path, "list file", c.mode); });
    EXPECT_EQ(e.code(), 5);
    EXPECT_EQ(e.where(), "opening list file " + c.path + ", which is not a regular file");
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left in its place";
  TextWriter sink("/dev/null", "list file", TextWriter::Mode::Create);
  sink.WriteLine("gone");
  sink.Close();
}

TEST(CommonTextWriter, AFullDiskIsAWriteError) {
  TextWriter out("/dev/full", "list file", TextWriter::Mode::Create);
  out.WriteLine("fits in the buffer");
  IoError e = CaughtIoError([&] { out.Flush(); });
  EXPECT_EQ(e.code(), 101);
  EXPECT_EQ(e.where(), "writing list file /dev/full");

  TextWriter big("/dev/full", "list file", TextWriter::Mode::Create);
  const std::string line(1000, 'x');
  EXPECT_EQ(CaughtIoError([&] {
              for (int i = 0; i < 1000; ++i) big.WriteLine(line);
            }).code(),
            101);

  TextWriter at_close("/dev/full", "list file", TextWriter::Mode::Create);
  at_close.WriteLine("x");
  EXPECT_EQ(CaughtIoError([&] { at_close.Close(); }).code(), 101);
}

}  // namespace
}  // namespace tsp
