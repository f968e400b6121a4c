#pragma once
// Reading the suite's text files: CR LF or a bare LF ends a line, a
// character 26 ends the file wherever it stands, a UTF-8 byte-order mark
// at the start is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsp {

// The whole of `token` as a signed decimal integer (optional sign, digits),
// or nothing when it is not one or lies outside the 32-bit range.
std::optional<std::int32_t> ParseInt32(std::string_view token);
// The whole of `token` as a real (optional sign, digits with an optional
// fraction, optional exponent), or nothing, also beyond a double's range.
std::optional<double> ParseReal(std::string_view token);

class TextReader {
 public:
  // Opens `path` for reading; `label` names the file in error reports
  // ("data file"). A failed open throws IoError ("opening data file X"),
  // and so does a path that is no regular file (a device, a FIFO, a
  // folder): it could feed the reader without end.
  TextReader(const std::string& path, std::string label);
  // Whether `path` names a file that can be read: false when there is
  // none, so the caller may create it. A file that is there but cannot be
  // read (no right to it, a folder) throws IoError 5: creating it anew
  // would destroy it.
  static bool Exists(const std::string& path, const std::string& label);

  // Plain end test: at the end of the data or at a character 26. Skips
  // nothing.
  bool AtEnd() const;
  // Skipping end test: true when only codes up to 32 remain before the end
  // or a character 26.
  bool AtEndSkipping();
  // Skips codes up to 32 (stopping at 26 or the end), takes the following
  // characters above 32 and converts them as a signed decimal integer. An
  // empty token gives 0. More than 32 characters are refused input (see
  // RefuseInput), naming the file and the line; anything else that is no
  // number, or a value outside the 32-bit range, throws IoError 106.
  std::int32_t ReadInt();
  // The same, but nothing for an empty token (the file ended first).
  std::optional<std::int32_t> ReadIntOrEnd();
  // The same for a real: optional sign, digits, fraction, exponent.
  double ReadReal();
  // Reads the rest of the current line (without its line end) and the line
  // end; stops before a character 26.
  std::string ReadLine();
  // Skips up to and including the end of the current line (CR, an LF right
  // after it, or a bare LF); stops before a character 26 or at the end.
  void SkipLine();
  // The line number (from 1) of the read position, for error messages.
  int line() const;
  const std::string& path() const { return path_; }
  const std::string& label() const { return label_; }

 private:
  void SkipSeparators();
  // The next token: the characters above 32 after the separators.
  std::string_view NextToken();
  int LineAt(std::size_t pos) const;
  [[noreturn]] void FailNumber() const;
  void SkipToLineEnd();
  void SkipLineEnd();

  std::string path_;
  std::string label_;
  std::string data_;
  std::size_t pos_ = 0;
  // line() of counted_pos_, kept so that asking again is cheap.
  mutable std::size_t counted_pos_ = 0;
  mutable int counted_lines_ = 1;
};

}  // namespace tsp
