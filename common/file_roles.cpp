/*
 * Keeps two roles of a run off the same file: Claim compares a new name with the earlier ones
 * through SameFile and records it only when none matches.
 */
#include "common/file_roles.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "common/file_names.h"
#include "common/start_up.h"

namespace tsp {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  const bool a_there = ::stat(a.c_str(), &sa) == 0;
  const bool b_there = ::stat(b.c_str(), &sb) == 0;
  if (a_there != b_there) return false;
  if (a_there) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ec_a, ec_b;
  // With neither file on the disk the resolved absolute paths decide, so a.lst and ./a.lst match.
  const std::filesystem::path pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec_a), ec_a);
  const std::filesystem::path pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec_b), ec_b);
  if (ec_a || ec_b) return a == b;
  return pa == pb;
}

void FileRoles::Claim(Platform& platform, const std::string& label, const std::string& name) {
  // The length comes first because stat fails on an overlong name much as on a missing one, which
  // SameFile could not tell apart.
  if (const std::optional<std::string> why = NameTooLongMessage(name)) Refuse(platform, *why);
  for (const Role& earlier : roles_) {
    if (SameFile(earlier.name, name)) {
      Refuse(platform, "The " + earlier.label + " " + earlier.name + " and the " + label + " " + name +
                                        " are the same file");
    }
  }
  roles_.push_back({label, name});
}

}  // namespace tsp
