#include "common/text_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/io_error.h"
#include "platform/number_format.h"
#include "platform/signals.h"

namespace tsp {

// The new file of a Replace writer until it is renamed into place. It is
// removed on every other way out, a signal and exit() included, so no
// half-written file is left beside the old one.
class PendingFile final : public ExitGuard {
 public:
  explicit PendingFile(std::string path) : path_(std::move(path)) { AddExitGuard(this); }
  ~PendingFile() override {
    RemoveExitGuard(this);
    if (!renamed_) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& path() const { return path_; }
  // It now stands in the old file's place: nothing to remove. A signal
  // just before this finds no file under the old name, which is harmless.
  void Renamed() { renamed_ = true; }

  void RestoreFromSignal(int) noexcept override { ::unlink(path_.c_str()); }
  void RestoreAtExit() noexcept override { ::unlink(path_.c_str()); }

 private:
  std::string path_;
  bool renamed_ = false;
};

namespace {

constexpr char kEndOfFileMark = 26;
constexpr off_t kMarkSearch = 128;
// enumerat writes a line per tour; a large buffer keeps that cheap.
constexpr std::size_t kBufferSize = 1 << 16;

// An existing file opened for appending, after cutting off an end-of-file
// mark near its end (and everything after it). fd is -1 with errno set on
// failure; open_line tells that the old content's last line has no line
// end, so the first appended line must not be glued onto it.
struct Appending {
  int fd = -1;
  bool open_line = false;
};

// Opens without blocking, so that a FIFO cannot hang the open, and keeps
// only what a write cannot hang on or pour away: a regular file or a
// character device (/dev/null, a terminal). -1 with errno set on failure,
// ENODEV for any other kind of file.
int OpenForWriting(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A FIFO nobody reads refuses a non-blocking open for writing.
    if (errno == ENXIO) errno = ENODEV;
    return -1;
  }
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode));
  if (!ok || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    errno = ok ? errno : ENODEV;
    return -1;
  }
  return fd;
}

Appending OpenForAppend(const std::string& path) {
  Appending a;
  const int fd = OpenForWriting(path, O_RDWR | O_APPEND);
  if (fd < 0) return a;
  auto fail = [&] {
    const int err = errno;
    ::close(fd);
    errno = err;
    return Appending{};
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail();
  const off_t tail_start = std::max<off_t>(0, st.st_size - kMarkSearch);
  char tail[kMarkSearch];
  ssize_t got = ::pread(fd, tail, static_cast<std::size_t>(st.st_size - tail_start), tail_start);
  if (got > 0) {
    const char* mark = std::find(tail, tail + got, kEndOfFileMark);
    if (mark != tail + got) {
      if (::ftruncate(fd, tail_start + (mark - tail)) != 0) return fail();
      got = mark - tail;
    }
    // What stands before the cut (a mark at the very start of the tail)
    // is looked at too.
    char last = got > 0 ? tail[got - 1] : '\n';
    if (got == 0 && tail_start > 0 && ::pread(fd, &last, 1, tail_start - 1) != 1) return fail();
    a.open_line = last != '\n' && last != '\r';
  }
  a.fd = fd;
  return a;
}


// A new file, or an old one emptied: truncated only once it is known to be
// a regular file.
int OpenForCreate(const std::string& path) {
  const int fd = OpenForWriting(path, O_WRONLY | O_CREAT);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// The name stands for something that is there and no regular file: a
// rename would put the new file in the place of a device or a FIFO.
bool IsThereIrregular(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

}  // namespace

int CreateBeside(const std::string& path, std::string& made) {
  const std::size_t slash = path.rfind('/');
  made = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".tsp-new-XXXXXX";
  const int fd = ::mkstemp(made.data());
  if (fd < 0) return -1;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

// The error of a failed open, with the system's reason; "opening list file
// q.lst, which is not a regular file" for ENODEV.
IoError TextWriter::OpenFailure(int err, const std::string& verb) const {
  if (err == ENODEV) return IoError(io_code::kAccessDenied, "opening " + label_ + " " + path_ + ", which is not a regular file");
  return OpenError(err, path_, true, verb + " " + label_ + " " + path_);
}

TextWriter::TextWriter(const std::string& path, std::string label, Mode mode) : path_(path), label_(std::move(label)) {
  if (mode == Mode::Create) {
    const int fd = OpenForCreate(path);
    if (fd >= 0) file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      const int err = errno;
      if (fd >= 0) ::close(fd);
      throw OpenFailure(err, "creating");
    }
  } else if (mode == Mode::Replace) {
    if (IsThereIrregular(path)) throw OpenFailure(ENODEV, "creating");
    std::string made;
    const int fd = CreateBeside(path, made);
    if (fd >= 0) {
      pending_ = std::make_unique<PendingFile>(std::move(made));
      file_ = ::fdopen(fd, "wb");
    }
    if (file_ == nullptr) {
      const int err = errno;
      if (fd >= 0) ::close(fd);
      pending_.reset();
      throw OpenError(err, path_, true, "creating " + label_ + " " + path_);
    }
  } else {
    const Appending a = OpenForAppend(path);
    if (a.fd >= 0) file_ = ::fdopen(a.fd, "ab");
    if (file_ == nullptr) {
      const int err = errno;
      if (a.fd >= 0) ::close(a.fd);
      throw OpenFailure(err, "appending to");
    }
    UseOwnBuffer();
    if (a.open_line) WriteLine();
    return;
  }
  UseOwnBuffer();
}

void TextWriter::UseOwnBuffer() {
  // glibc ignores the size unless the buffer is given: it would write 4 KiB
  // at a time. Called before the first write, as setvbuf must be.
  buffer_ = std::make_unique<char[]>(kBufferSize);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

TextWriter::~TextWriter() {
  // A failure here has no one left to report to; Close() reports it.
  if (file_ != nullptr) std::fclose(file_);
}

void TextWriter::Fail(int err) {
  throw IoError(err == EBADF ? io_code::kFileNotOpen : io_code::kDiskWrite, "writing " + label_ + " " + path_);
}

void TextWriter::Write(std::string_view text) {
  if (file_ == nullptr) Fail(EBADF);
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void TextWriter::WriteInt(std::int64_t v, int width) {
  std::string digits;
  AppendInt(digits, v, width);
  Write(digits);
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextWriter::Flush() {
  if (file_ == nullptr) Fail(EBADF);
  if (std::fflush(file_) != 0) Fail(errno);
}

void TextWriter::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0;
  const int err = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed) Fail(err);
  if (!closed) Fail(errno);
  if (pending_) {
    const std::unique_ptr<PendingFile> made = std::move(pending_);
    if (::rename(made->path().c_str(), path_.c_str()) != 0) Fail(errno);
    made->Renamed();
  }
}

}  // namespace tsp
