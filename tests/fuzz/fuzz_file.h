#pragma once
// The readers open files by name, so each input is put into a file that
// lives in memory for the whole run: rewritten in place, opened by its
// /proc name.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace tsp {

class FuzzFile {
 public:
  FuzzFile() : fd_(memfd_create("tsp-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~FuzzFile() { close(fd_); }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  // The file now holds exactly these bytes; returns its name.
  // Written over the old bytes and then cut to length: emptying the file
  // first would free and fetch its pages on every run.
  const std::string& Hold(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    if (ftruncate(fd_, static_cast<off_t>(size)) != 0) std::abort();
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

// The one file of a fuzz target's process.
inline FuzzFile& TheFuzzFile() {
  static FuzzFile file;
  return file;
}

}  // namespace tsp
