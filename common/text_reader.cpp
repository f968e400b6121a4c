#include "common/text_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/io_error.h"

namespace tsp {

namespace {

constexpr char kEndOfFileMark = 26;
constexpr std::size_t kMaxToken = 32;

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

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
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return std::nullopt;
  // Beyond the range of a double (either way) is no number either.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

TextReader::TextReader(const std::string& path, std::string label) : path_(path), label_(std::move(label)) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw IoError(IoCodeFromOpenErrno(errno, path_, false), "opening " + label_ + " " + path_);
  char buffer[1 << 14];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    data_.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) throw IoError(IoCodeFromErrno(errno, false), "reading " + label_ + " " + path_);
  // Whatever follows an end-of-file mark is not part of the file.
  const std::size_t mark = data_.find(kEndOfFileMark);
  if (mark != std::string::npos) data_.resize(mark);
}

bool TextReader::Exists(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  // A directory opens on Linux but cannot be read.
  char probe;
  return std::fread(&probe, 1, 1, file.get()) == 1 || !std::ferror(file.get());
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
  while (pos_ < data_.size() && pos_ - start < kMaxToken && !IsSeparator(data_[pos_])) ++pos_;
  return std::string_view(data_).substr(start, pos_ - start);
}

void TextReader::FailNumber() const { throw IoError(io_code::kInvalidNumber, "reading " + label_ + " " + path_); }

std::int32_t TextReader::ReadInt() {
  std::string_view token = NextToken();
  if (token.empty()) return 0;
  std::optional<std::int32_t> value = ParseInt32(token);
  if (!value) FailNumber();
  return *value;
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

int TextReader::line() const {
  // Counted on from the last answer: the checked tour reads ask once per
  // tour, and the position only moves forward.
  if (pos_ < counted_pos_) {
    counted_pos_ = 0;
    counted_lines_ = 1;
  }
  for (std::size_t i = counted_pos_; i < pos_; ++i) {
    // CR LF, a bare LF and a bare CR each end one line.
    if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n'))) ++counted_lines_;
  }
  counted_pos_ = pos_;
  return counted_lines_;
}

}  // namespace tsp
