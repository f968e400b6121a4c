#pragma once
// Writing the suite's text files: CR LF line ends, every write checked.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tsp {

class TextWriter {
 public:
  enum class Mode { Create, Append };
  // Create makes the file anew; Append keeps the old content but first drops
  // a character 26 in its last 128 bytes and everything after it. A failure
  // throws IoError ("creating list file X", "appending to ...").
  TextWriter(const std::string& path, std::string label, Mode mode);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void Write(std::string_view text);
  void WriteInt(std::int64_t v, int width = 0);
  // Text, then CR LF.
  void WriteLine(std::string_view text = {});
  // Puts everything written on the disk; a failure throws IoError 101.
  void Flush();
  // Flushes and closes; later writes throw IoError 103.
  void Close();
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  void Fail(int err);
  std::string path_;
  std::string label_;
  std::FILE* file_ = nullptr;
};

}  // namespace tsp
