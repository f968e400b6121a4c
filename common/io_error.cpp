/*
 * Translates errno values into the program's I/O error numbers and words the final report.
 * OpenError looks at the path as well as at errno, then packs number, place and system reason into
 * an IoError.
 */
#include "common/io_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/number_format.h"

namespace tsp {

// what() holds the number and the place; the system's reason is reached through reason() alone.
IoError::IoError(int code, std::string where, std::string reason)
    : std::runtime_error("I/O error " + std::to_string(code) + " at " + where),
      code_(code),
      where_(std::move(where)),
      reason_(std::move(reason)) {}

IoError OpenError(int err, const std::string& path, bool writing, std::string where) {
  return IoError(IoCodeFromOpenErrno(err, path, writing), std::move(where), std::strerror(err));
}

int IoCodeFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return io_code::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return io_code::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return io_code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return io_code::kAccessDenied;
    case EBADF:
      return io_code::kFileNotOpen;
    // Other causes differ by direction: a full disk (ENOSPC) while writing gives 101, an EIO while
    // reading 100.
    default:
      return writing ? io_code::kDiskWrite : io_code::kDiskRead;
  }
}

int IoCodeFromOpenErrno(int err, const std::string& path, bool writing) {
  if (err == ENOENT) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare name such as a.dis has an empty parent and stays 2; x/a.dis without a folder x gives
    // 3.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return io_code::kPathNotFound;
  }
  return IoCodeFromErrno(err, writing);
}

std::string RuntimeErrorReport(const IoError& e) {
  std::string digits = FormatInt(e.code());
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return "Runtime error " + digits + " at " + e.where() + ".";
}

}  // namespace tsp
