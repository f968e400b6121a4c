#pragma once
// Whole files as bytes, and the lines of a CR LF text.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tsp::scratch {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The lines of a CR LF text without their line ends; a last line without
// one is kept as it stands.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// Whether the text's last line has its line end.
inline bool EndsInCrLf(const std::string& text) { return text.ends_with("\r\n"); }

}  // namespace tsp::scratch
