#pragma once
// A failed file operation: the classic I/O error number and where it
// happened. main turns it into "Runtime error NNN at WHERE." and exit code
// NNN; nothing else catches it.
#include <stdexcept>
#include <string>

namespace tsp {

namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskRead = 100;
inline constexpr int kDiskWrite = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kInvalidNumber = 106;
}  // namespace io_code

class IoError : public std::runtime_error {
 public:
  // `where` reads like "opening data file test.dis"; `reason`, when there
  // is one, is the system's ("No such file or directory").
  IoError(int code, std::string where, std::string reason = {});
  int code() const { return code_; }
  const std::string& where() const { return where_; }
  const std::string& reason() const { return reason_; }

 private:
  int code_;
  std::string where_;
  std::string reason_;
};

// The I/O error number for an errno value of a failed open, read or write.
// `writing` tells a failed write (101) from a failed read (100) where errno
// names neither a missing file nor a denied access.
int IoCodeFromErrno(int err, bool writing);

// The same for a failed open of `path`: a missing file whose folder does
// not exist either is 3, path not found.
int IoCodeFromOpenErrno(int err, const std::string& path, bool writing);

// A failed open of `path` with errno `err`: IoCodeFromOpenErrno's number
// and the system's reason.
IoError OpenError(int err, const std::string& path, bool writing, std::string where);

// "Runtime error 002 at opening data file test.dis."
std::string RuntimeErrorReport(const IoError& e);

}  // namespace tsp
