#pragma once
// The advisory locks (flock) a run holds on its list and solutions files,
// so that two runs on the same files cannot mix their lines.
#include <string>
#include <vector>

#include "platform/signals.h"

namespace tsp {

class Platform;

// A file the lock made and the run left empty (it was refused, or
// stopped, before its first line) is removed on every way out, so a
// refused run leaves no file behind.
class FileLocks final : public ExitGuard {
 public:
  // `wait`: wait for a file another run holds instead of refusing it.
  explicit FileLocks(bool wait);
  ~FileLocks() override;
  FileLocks(const FileLocks&) = delete;
  FileLocks& operator=(const FileLocks&) = delete;

  // Locks `name` (the `label` file) until the end of the run, creating it
  // empty, and already locked, when it is missing; an existing file is
  // never truncated. True when this call made the file: it holds no old
  // lines. When another run holds the file, and not waiting, refuses on a
  // cleared screen ("The list file a.lst is in use by another run"). A
  // name that cannot be opened, or that is no regular file, is left to the
  // opening rules of the caller.
  bool Lock(Platform& platform, const std::string& label, const std::string& name);

  void RestoreFromSignal(int) noexcept override { RemoveMadeEmpty(); }
  void RestoreAtExit() noexcept override { RemoveMadeEmpty(); }

 private:
  void RemoveMadeEmpty() noexcept;
  struct Held {
    int fd;
    std::string name;
    bool made;
  };
  bool wait_;
  std::vector<Held> held_;
};

}  // namespace tsp
