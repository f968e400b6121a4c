#pragma once
// Writing the suite's text files: CR LF line ends, every write checked.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tsp {

class IoError;

class PendingFile;

// A new file in the folder of `path` (".tsp-new-XXXXXX"), with the rights a
// file created there would get; its name in `made`. -1 with errno set on
// failure.
int CreateBeside(const std::string& path, std::string& made);

class TextWriter {
 public:
  enum class Mode { Create, Append, Replace };
  // Create makes the file anew; Append keeps the old content but first drops
  // a character 26 in its last 128 bytes and everything after it, and starts
  // a new line when the old last line has none. Replace writes a new file
  // beside the old one and puts it in the old one's place at Close(): until
  // then (and for good when the writer is dropped unclosed, or the program
  // ends by a signal or exit()) the old file stays as it was and the new
  // one is removed. Every open is made without blocking and keeps only a
  // regular file or a character device (/dev/null): a FIFO, a folder or a
  // socket throws IoError 5 ("creating csv file q, which is not a regular
  // file"), and Replace takes no device either. Any failure throws IoError
  // ("creating list file X", "appending to ...").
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
  void UseOwnBuffer();
  IoError OpenFailure(int err, const std::string& verb) const;
  std::string path_;
  std::string label_;
  std::unique_ptr<char[]> buffer_;  // outlives file_: fclose comes first
  std::FILE* file_ = nullptr;
  std::unique_ptr<PendingFile> pending_;  // Replace: the new file beside path_, until Close()
};

}  // namespace tsp
