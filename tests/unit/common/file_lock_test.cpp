#include "common/file_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/test_backend.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ScratchDir;

bool LockedElsewhere(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

// What a lock makes, keeps and leaves: an old file is never truncated, a
// new one is made locked, and only a made file left empty goes again.
TEST(CommonFileLocks, MakeLockAndLeaveOnlyWhatTheRunWrote) {
  ScratchDir dir;
  TestPlatform tp;
  const std::string old_file = dir.Write("old.lst", "earlier\r\n");
  const std::string filled = dir.Path("new.lst");
  const std::string empty = dir.Path("new.sol");
  const std::string fifo = dir.Path("q.sol");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  {
    FileLocks locks(false);
    EXPECT_FALSE(locks.Lock(tp.platform(), "list file", old_file));
    EXPECT_TRUE(locks.Lock(tp.platform(), "list file", filled));
    EXPECT_TRUE(locks.Lock(tp.platform(), "solutions file", empty));
    EXPECT_FALSE(locks.Lock(tp.platform(), "solutions file", fifo)) << "left to the opening rules";
    EXPECT_EQ(dir.Read("old.lst"), "earlier\r\n");
    EXPECT_TRUE(LockedElsewhere(old_file));
    EXPECT_TRUE(LockedElsewhere(filled));
    dir.Write("new.lst", "written\r\n");
  }
  EXPECT_FALSE(LockedElsewhere(old_file)) << "the end of the run frees the files";
  EXPECT_EQ(dir.Read("old.lst"), "earlier\r\n");
  EXPECT_EQ(dir.Read("new.lst"), "written\r\n");
  EXPECT_FALSE(std::filesystem::exists(empty));
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) {
    EXPECT_EQ(entry.path().filename().string().rfind(".tsp-new-", 0), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace tsp
