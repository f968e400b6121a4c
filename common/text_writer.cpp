#include "common/text_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/io_error.h"
#include "platform/number_format.h"

namespace tsp {

namespace {

constexpr char kEndOfFileMark = 26;
constexpr off_t kMarkSearch = 128;
// enumerat writes a line per tour; a large buffer keeps that cheap.
constexpr std::size_t kBufferSize = 1 << 16;

// Opens an existing file for appending after cutting off an end-of-file
// mark near its end (and everything after it). -1 with errno on failure.
int OpenForAppend(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  const off_t tail_start = std::max<off_t>(0, st.st_size - kMarkSearch);
  char tail[kMarkSearch];
  const ssize_t got = ::pread(fd, tail, static_cast<std::size_t>(st.st_size - tail_start), tail_start);
  if (got > 0) {
    const char* mark = std::find(tail, tail + got, kEndOfFileMark);
    if (mark != tail + got && ::ftruncate(fd, tail_start + (mark - tail)) != 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return -1;
    }
  }
  return fd;
}

}  // namespace

TextWriter::TextWriter(const std::string& path, std::string label, Mode mode) : path_(path), label_(std::move(label)) {
  if (mode == Mode::Create) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw IoError(IoCodeFromOpenErrno(errno, path_, true), "creating " + label_ + " " + path_);
  } else {
    const int fd = OpenForAppend(path);
    if (fd >= 0) file_ = ::fdopen(fd, "ab");
    if (file_ == nullptr) {
      const int err = errno;
      if (fd >= 0) ::close(fd);
      throw IoError(IoCodeFromOpenErrno(err, path_, true), "appending to " + label_ + " " + path_);
    }
  }
  std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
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
}

}  // namespace tsp
