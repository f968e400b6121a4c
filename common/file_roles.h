#pragma once
// The files of one program run by their roles (list, solutions, data, xy
// file), so that no two roles name the same file: a list file written
// over the data file would destroy the problem.
#include <string>
#include <vector>

namespace tsp {

class Platform;

// True when the two names reach the same file: the same file on the disk
// when both exist (links and "./" included), the same place when neither
// does yet.
bool SameFile(const std::string& a, const std::string& b);

class FileRoles {
 public:
  // Takes `name` for the role `label` ("data file"). When an earlier role
  // names the same file, refuses on a cleared screen ("The list file a.dis
  // and the data file a.dis are the same file"), waits for Enter and ends
  // the program as refused input, before the caller touches the file; so
  // too a name longer than the system takes.
  void Claim(Platform& platform, const std::string& label, const std::string& name);

 private:
  struct Role {
    std::string label, name;
  };
  std::vector<Role> roles_;
};

}  // namespace tsp
