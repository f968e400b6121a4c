/*
 * Checks a file name against two byte limits, the whole path first and then the parts between
 * slashes, and words the reason for the first limit it breaks.
 */
#include "common/file_names.h"

namespace tsp {

std::optional<std::string> NameTooLongMessage(const std::string& name) {
  if (name.size() > kLongestPath) {
    return "The name " + name + " is longer than the system takes: " + std::to_string(name.size()) +
           " bytes, at most " + std::to_string(kLongestPath);
  }
  std::size_t start = 0;
  // A name that ends in a slash, or an empty one, gives a last part of length 0, which passes.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (end - start > kLongestNamePart) {
      return "The name " + name + " is longer than the system takes: " + std::to_string(end - start) +
             " bytes between two slashes, at most " + std::to_string(kLongestNamePart);
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace tsp
