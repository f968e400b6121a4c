#include "common/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/io_error.h"
#include "common/program_exit.h"

namespace tsp {

namespace {

constexpr char kEndOfFileMark = 26;
constexpr std::size_t kMaxToken = 32;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// A descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens without blocking, so a FIFO without a writer cannot hang the open.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view token) {
  std::size_t i = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
  if (i == token.size() || SkipDigits(token, i) != token.size()) return std::nullopt;
  // from_chars takes a minus sign but no plus sign.
  std::string_view digits = token[0] == '+' ? token.substr(1) : token;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view token) {
  std::size_t i = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
  const std::size_t mantissa = i;
  i = SkipDigits(token, i);
  std::size_t digit_count = i - mantissa;
  if (i < token.size() && token[i] == '.') {
    const std::size_t fraction = i + 1;
    i = SkipDigits(token, fraction);
    digit_count += i - fraction;
  }
  if (digit_count == 0) return std::nullopt;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < token.size() && (token[e] == '+' || token[e] == '-')) ++e;
    const std::size_t exponent_end = SkipDigits(token, e);
    if (exponent_end == e) return std::nullopt;
    i = exponent_end;
  }
  if (i != token.size()) return std::nullopt;
  std::string_view number = token[0] == '+' ? token.substr(1) : token;
  double value = 0;
#ifdef __EMSCRIPTEN__
  // Emscripten's C++ library has no floating-point from_chars. Its strtod
  // rounds as correctly; the token is checked above and the numeric locale
  // is "C", so it reads the same numbers.
  const std::string text(number);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  // Beyond the range of a double (either way) is no number either.
  if ((errno == ERANGE && value == 0) || !std::isfinite(value)) return std::nullopt;
#else
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return std::nullopt;
  // Beyond the range of a double (either way) is no number either.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
#endif
  return value;
}

TextReader::TextReader(const std::string& path, std::string label) : path_(path), label_(std::move(label)) {
  const Descriptor file(OpenForReading(path));
  if (file.get() < 0) throw OpenError(errno, path_, false, "opening " + label_ + " " + path_);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) throw IoError(IoCodeFromErrno(errno, false), "reading " + label_ + " " + path_);
  if (!S_ISREG(st.st_mode)) {
    throw IoError(io_code::kAccessDenied, "opening " + label_ + " " + path_ + ", which is not a regular file");
  }
  data_.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 14];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw IoError(IoCodeFromErrno(errno, false), "reading " + label_ + " " + path_);
    if (got == 0) break;
    data_.append(buffer, static_cast<std::size_t>(got));
  }
  // Whatever follows an end-of-file mark is not part of the file.
  const std::size_t mark = data_.find(kEndOfFileMark);
  if (mark != std::string::npos) data_.resize(mark);
  // Editors on some systems start a UTF-8 file with a byte-order mark; it
  // is no part of the first line.
  if (data_.starts_with(kByteOrderMark)) data_.erase(0, kByteOrderMark.size());
}

bool TextReader::Exists(const std::string& path, const std::string& label) {
  const Descriptor file(OpenForReading(path));
  if (file.get() < 0) {
    // Nothing there (or a folder on the way is missing): the caller creates.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw OpenError(errno, path, false, "opening " + label + " " + path);
  }
  // A folder opens on Linux but cannot be read, nor created as a file.
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
    throw IoError(io_code::kAccessDenied, "opening " + label + " " + path);
  }
  return true;
}

bool TextReader::AtEnd() const { return pos_ >= data_.size(); }

bool TextReader::AtEndSkipping() {
  SkipSeparators();
  return AtEnd();
}

void TextReader::SkipSeparators() {
  while (pos_ < data_.size() && IsSeparator(data_[pos_])) ++pos_;
}

std::string_view TextReader::NextToken() {
  SkipSeparators();
  const std::size_t start = pos_;
  while (pos_ < data_.size() && !IsSeparator(data_[pos_])) ++pos_;
  // Cut at the reader's width, the rest would read as a number of its own
  // and shift every later one.
  if (pos_ - start > kMaxToken) {
    std::string what = label_ + " " + path_ + ", line " + std::to_string(LineAt(start)) + ": number longer than " +
                       std::to_string(kMaxToken) + " characters";
    what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    RefuseInput(std::move(what));
  }
  return std::string_view(data_).substr(start, pos_ - start);
}

void TextReader::FailNumber() const { throw IoError(io_code::kInvalidNumber, "reading " + label_ + " " + path_); }

std::int32_t TextReader::ReadInt() { return ReadIntOrEnd().value_or(0); }

std::optional<std::int32_t> TextReader::ReadIntOrEnd() {
  std::string_view token = NextToken();
  if (token.empty()) return std::nullopt;
  std::optional<std::int32_t> value = ParseInt32(token);
  if (!value) FailNumber();
  return value;
}

double TextReader::ReadReal() {
  std::string_view token = NextToken();
  if (token.empty()) return 0.0;
  std::optional<double> value = ParseReal(token);
  if (!value) FailNumber();
  return *value;
}

std::string TextReader::ReadLine() {
  const std::size_t start = pos_;
  SkipToLineEnd();
  std::string text = data_.substr(start, pos_ - start);
  SkipLineEnd();
  return text;
}

void TextReader::SkipLine() {
  SkipToLineEnd();
  SkipLineEnd();
}

void TextReader::SkipToLineEnd() {
  while (pos_ < data_.size() && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
}

void TextReader::SkipLineEnd() {
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

int TextReader::line() const { return LineAt(pos_); }

int TextReader::LineAt(std::size_t pos) const {
  // Counted on from the last answer: the checked tour reads ask once per
  // tour, and the position only moves forward.
  if (pos < counted_pos_) {
    counted_pos_ = 0;
    counted_lines_ = 1;
  }
  for (std::size_t i = counted_pos_; i < pos; ++i) {
    // CR LF, a bare LF and a bare CR each end one line.
    if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n'))) ++counted_lines_;
  }
  counted_pos_ = pos;
  return counted_lines_;
}

}  // namespace tsp
