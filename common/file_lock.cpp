#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/start_up.h"
#include "common/text_writer.h"

namespace tsp {
namespace {

constexpr int kNoFile = -1;

int LockWhole(int fd, bool wait) {
  int r;
  do {
    r = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  return r;
}

// A missing `name` made already locked: a file beside it is locked, then
// linked in under the name, so no other run can find it unlocked and take
// it for an old file. kNoFile with errno EEXIST when the name is taken.
int MakeLocked(const std::string& name) {
  std::string beside;
  const int fd = CreateBeside(name, beside);
  if (fd < 0) return kNoFile;
  const bool linked = LockWhole(fd, false) == 0 && ::link(beside.c_str(), name.c_str()) == 0;
  const int err = errno;
  ::unlink(beside.c_str());
  if (linked) return fd;
  ::close(fd);
  errno = err;
  return kNoFile;
}

// Opens `name` without blocking (a FIFO must not hang the open) and without
// truncating; `made` tells that this call created it, locked. kNoFile when
// it cannot be opened or is no regular file.
int OpenRegular(const std::string& name, bool& made) {
  made = false;
  int fd = MakeLocked(name);
  if (fd >= 0) {
    made = true;
    return fd;
  }
  // A folder without the right to add a file, or a file system without
  // links: the name is made, or opened, directly.
  if (errno != EEXIST) fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0) {
    made = true;
    return fd;
  }
  fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNoFile;
  }
  return fd;
}

// Whether `fd` is still the file under `name`: a run that gave up may
// have removed the file it made while this one waited for its lock.
bool StillNamed(int fd, const std::string& name) {
  struct stat by_fd {}, by_name {};
  return ::fstat(fd, &by_fd) == 0 && ::stat(name.c_str(), &by_name) == 0 && by_fd.st_dev == by_name.st_dev &&
         by_fd.st_ino == by_name.st_ino;
}

}  // namespace

FileLocks::FileLocks(bool wait) : wait_(wait) { AddExitGuard(this); }

FileLocks::~FileLocks() {
  RemoveExitGuard(this);
  RemoveMadeEmpty();
  for (const Held& h : held_) ::close(h.fd);
}

// Only async-signal-safe calls: it also runs from a signal handler.
void FileLocks::RemoveMadeEmpty() noexcept {
  for (Held& h : held_) {
    struct stat st {};
    if (h.made && ::fstat(h.fd, &st) == 0 && st.st_size == 0 && StillNamed(h.fd, h.name)) ::unlink(h.name.c_str());
    h.made = false;
  }
}

bool FileLocks::Lock(Platform& platform, const std::string& label, const std::string& name) {
  for (;;) {
    bool made = false;
    const int fd = OpenRegular(name, made);
    if (fd == kNoFile) return false;
    if (LockWhole(fd, wait_) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      ::close(fd);
      if (!busy) return made;  // a file system without locks: nothing to hold
      Refuse(platform, "The " + label + " " + name + " is in use by another run");
    }
    if (StillNamed(fd, name)) {
      held_.push_back({fd, name, made});
      return made;
    }
    ::close(fd);
  }
}

}  // namespace tsp
