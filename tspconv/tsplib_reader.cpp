#include "tspconv/tsplib_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <string_view>

#include "common/text_reader.h"
#include "platform/number_format.h"
#include "tspconv/conversion_error.h"

namespace tsp {

namespace {

std::string Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The file's lines and a read position over their blank-separated tokens;
// every message names the file and the line.
class TokenCursor {
 public:
  explicit TokenCursor(const std::string& path) : path_(path), in_(path, "TSPLIB file") {}

  // Moves to the next token; false at the end of the file.
  bool SkipBlanks() {
    while (HaveRow()) {
      const std::string& line = lines_[row_];
      while (column_ < line.size() && static_cast<unsigned char>(line[column_]) <= 32) ++column_;
      if (column_ < line.size()) return true;
      ++row_;
      column_ = 0;
    }
    return false;
  }
  // The next token, or nothing at the end of the file; it views the
  // cursor's own line, so no token costs an allocation.
  std::optional<std::string_view> Token() {
    if (!SkipBlanks()) return std::nullopt;
    const std::string_view line = lines_[row_];
    const std::size_t start = column_;
    while (column_ < line.size() && static_cast<unsigned char>(line[column_]) > 32) ++column_;
    return line.substr(start, column_ - start);
  }
  // The rest of the current line from the next token on, and the cursor
  // on the following line.
  std::string_view RestOfLine() {
    if (!SkipBlanks()) return {};
    const std::string_view rest = std::string_view(lines_[row_]).substr(column_);
    ++row_;
    column_ = 0;
    return rest;
  }
  struct Mark {
    std::size_t row, column;
  };
  Mark mark() const { return {row_, column_}; }
  void Restore(Mark m) {
    row_ = m.row;
    column_ = m.column;
  }
  // At the end of the file: its last line.
  int line() {
    HaveRow();
    return static_cast<int>(std::min(row_ + 1, std::max<std::size_t>(lines_.size(), 1)));
  }
  [[noreturn]] void FailAt(int line, const std::string& what) const {
    throw ConversionError(path_ + ", line " + FormatInt(line) + ": " + what);
  }

 private:
  // Lines are split off as the cursor reaches them, so a refusal early in
  // a large file costs no split of the rest.
  bool HaveRow() {
    while (row_ >= lines_.size() && !in_.AtEnd()) lines_.push_back(in_.ReadLine());
    return row_ < lines_.size();
  }

  std::string path_;
  TextReader in_;
  std::deque<std::string> lines_;  // grows without moving a line a token views
  std::size_t row_ = 0, column_ = 0;
};

// `count` numbers of a section; a short one says how many it holds.
std::vector<double> ReadNumbers(TokenCursor& in, const std::string& section, long long count) {
  std::vector<double> numbers;
  for (long long k = 0; k < count; ++k) {
    in.SkipBlanks();
    const int line = in.line();
    const std::optional<std::string_view> token = in.Token();
    const std::optional<double> v = token ? ParseReal(*token) : std::nullopt;
    if (!v) {
      const std::string found = section + " holds " + FormatInt(k) + " of the " + FormatInt(count) + " numbers it needs";
      if (!token) in.FailAt(line, found + " (the file ends)");
      in.FailAt(line, found + " (\"" + std::string(*token) + "\" is no number)");
    }
    numbers.push_back(*v);
  }
  return numbers;
}

// Node records "index x y [z]": every index from 1 to n once.
std::vector<Point> ReadNodeRecords(TokenCursor& in, const std::string& section, int n, int axes) {
  const int line = in.line();
  const std::vector<double> numbers = ReadNumbers(in, section, static_cast<long long>(n) * (axes + 1));
  std::vector<Point> points(static_cast<std::size_t>(n) + 1);
  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  for (int k = 0; k < n; ++k) {
    const double* record = &numbers[static_cast<std::size_t>(k) * (axes + 1)];
    const double index = record[0];
    if (!(index >= 1 && index <= n && index == static_cast<int>(index)) || seen[static_cast<int>(index)])
      in.FailAt(line, section + ": record " + FormatInt(k + 1) + " names node " + FormatFixed(index, 0, 0) +
                          ", not a new node of 1.." + FormatInt(n));
    const int v = static_cast<int>(index);
    seen[v] = true;
    points[v] = {record[1], record[2], axes == 3 ? record[3] : 0.0};
  }
  return points;
}

std::vector<std::int32_t> ReadWeights(TokenCursor& in, long long count) {
  const int line = in.line();
  const std::vector<double> numbers = ReadNumbers(in, "EDGE_WEIGHT_SECTION", count);
  std::vector<std::int32_t> weights;
  weights.reserve(numbers.size());
  for (double v : numbers) {
    if (!(v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0))
      in.FailAt(line, "EDGE_WEIGHT_SECTION holds " + FormatFixed(v, 0, 3) + ", not a whole 32-bit number");
    weights.push_back(static_cast<std::int32_t>(v));
  }
  return weights;
}

// Node numbers up to -1 (or the end of the file, or the next keyword).
std::vector<int> ReadTourSection(TokenCursor& in) {
  std::vector<int> tour;
  while (in.SkipBlanks()) {
    const int line = in.line();
    const TokenCursor::Mark mark = in.mark();
    const std::string_view token = *in.Token();
    const std::optional<std::int32_t> v = ParseInt32(token);
    if (!v) {
      if (!ParseReal(token)) {
        in.Restore(mark);  // a keyword: the section ended without its -1
        break;
      }
      in.FailAt(line, "TOUR_SECTION holds " + std::string(token) + ", not a node number");
    }
    if (*v == -1) break;
    tour.push_back(*v);
  }
  return tour;
}

// GEO positions are latitude and longitude in DDD.MM (degrees, then
// minutes as the fraction): beyond the globe they give no distance.
void CheckGeoDegrees(const TokenCursor& in, int line, const std::vector<Point>& coords) {
  for (std::size_t v = 1; v < coords.size(); ++v) {
    const double latitude = GeoDegrees(coords[v].x), longitude = GeoDegrees(coords[v].y);
    if (std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
      in.FailAt(line, "NODE_COORD_SECTION: node " + FormatInt(static_cast<std::int64_t>(v)) + " at " +
                          FormatShortest(coords[v].x) + " " + FormatShortest(coords[v].y) +
                          " lies beyond latitude -90..90 or longitude -180..180 (GEO's DDD.MM)");
  }
}

// The header keywords that only describe; their values are kept
// nowhere.
bool IsDescriptiveKeyword(const std::string& key) {
  return key == "NODE_COORD_TYPE" || key == "DISPLAY_DATA_TYPE" || key == "EDGE_DATA_FORMAT" ||
         key == "CAPACITY";
}

}  // namespace

TsplibFile ReadTsplib(const std::string& path) {
  TokenCursor in(path);
  TsplibFile f;
  bool three_d_coords = false;
  bool no_coords = false;
  const auto need_dimension = [&](int line, const std::string& key) {
    if (f.dimension < 1) in.FailAt(line, key + " before DIMENSION");
  };
  // Where each data section began, 0 before it: a second one would
  // silently replace the first.
  int coords_line = 0, display_line = 0, weights_line = 0;
  const auto need_first = [&](int line, const std::string& key, int first) {
    if (first != 0) in.FailAt(line, "a second " + key + " (the first is on line " + FormatInt(first) + ")");
  };
  while (in.SkipBlanks()) {
    const int line = in.line();
    const std::string_view text = in.RestOfLine();
    const std::size_t colon = text.find(':');
    std::string key, value;
    if (colon != std::string::npos) {
      key = Upper(Trimmed(text.substr(0, colon)));
      value = Trimmed(text.substr(colon + 1));
    } else {
      const std::size_t blank = text.find_first_of(" \t");
      key = Upper(Trimmed(text.substr(0, blank)));
      if (blank != std::string::npos) value = Trimmed(text.substr(blank));
    }
    const std::string upper_value = Upper(value);
    const auto fail = [&](const std::string& what) { in.FailAt(line, what); };

    if (key == "EOF") break;
    if (key == "NAME") {
      f.name = value;
    } else if (key == "COMMENT") {
      // Appended in place: a new string per line would copy all before it.
      if (!f.comment.empty()) f.comment += "; ";
      f.comment += value;
    } else if (key == "TYPE") {
      if (upper_value != "TSP" && upper_value != "ATSP" && upper_value != "TOUR")
        fail("TYPE " + value + " is no travelling salesman problem or tour (TSP, ATSP, TOUR)");
      f.type = upper_value;
    } else if (key == "DIMENSION") {
      const std::optional<std::int32_t> n = ParseInt32(value);
      if (!n || *n < 1) fail("DIMENSION " + value + " is not a node count of 1 or more");
      // The sections read so far hold the first count's nodes.
      if (f.dimension >= 1 && *n != f.dimension) fail("DIMENSION " + value + " after DIMENSION " + FormatInt(f.dimension));
      // Said here, not after reading sections of a size no program takes.
      if (*n > kTspconvMaxNodes)
        fail("DIMENSION " + value + ": tspconv converts at most " + FormatInt(kTspconvMaxNodes) + " nodes");
      f.dimension = *n;
    } else if (key == "EDGE_WEIGHT_TYPE") {
      const std::optional<EdgeWeightType> type = EdgeWeightTypeNamed(upper_value);
      if (!type) fail("EDGE_WEIGHT_TYPE " + value + " gives no matrix that this program computes");
      f.edge_weight_type = *type;
      f.edge_weight_type_given = true;
    } else if (key == "EDGE_WEIGHT_FORMAT") {
      // FUNCTION: the weights come from EDGE_WEIGHT_TYPE's function.
      f.edge_weight_format = EdgeWeightFormatNamed(upper_value);
      if (!f.edge_weight_format && upper_value != "FUNCTION") fail("EDGE_WEIGHT_FORMAT " + value + " is not a matrix format");
    } else if (IsDescriptiveKeyword(key)) {
      if (key == "NODE_COORD_TYPE") {
        three_d_coords = upper_value == "THREED_COORDS";
        no_coords = upper_value == "NO_COORDS";
      }
    } else if (key == "NODE_COORD_SECTION") {
      need_dimension(line, key);
      need_first(line, key, coords_line);
      const bool three = three_d_coords || IsThreeDimensional(f.edge_weight_type);
      if (no_coords) fail("NODE_COORD_SECTION after NODE_COORD_TYPE NO_COORDS");
      f.coords = ReadNodeRecords(in, key, f.dimension, three ? 3 : 2);
      coords_line = line;
    } else if (key == "DISPLAY_DATA_SECTION") {
      need_dimension(line, key);
      need_first(line, key, display_line);
      f.display = ReadNodeRecords(in, key, f.dimension, 2);
      display_line = line;
    } else if (key == "EDGE_WEIGHT_SECTION") {
      need_dimension(line, key);
      if (!f.edge_weight_format) fail("EDGE_WEIGHT_SECTION before EDGE_WEIGHT_FORMAT");
      need_first(line, key, weights_line);
      f.weights = ReadWeights(in, ListedCellCount(*f.edge_weight_format, f.dimension));
      weights_line = line;
    } else if (key == "TOUR_SECTION") {
      if (f.tour.empty()) {
        f.tour = ReadTourSection(in);
      } else {
        ReadTourSection(in);  // a further tour of the file: the first one serves
      }
    } else if (key == "FIXED_EDGES_SECTION") {
      ReadTourSection(in);  // edges a solver must use: no part of the matrix
    } else if (key == "DEPOT_SECTION" || key == "DEMAND_SECTION" || key == "EDGE_DATA_SECTION") {
      fail(key + " belongs to problems other than the travelling salesman's");
    } else if (ParseReal(key)) {
      fail("a number where a keyword belongs (the section before holds more numbers than it should)");
    } else {
      fail("unknown keyword " + key);
    }
  }
  if (f.edge_weight_type == EdgeWeightType::Geo && coords_line != 0) CheckGeoDegrees(in, coords_line, f.coords);
  return f;
}

DistanceMatrix TsplibMatrix(const TsplibFile& f, const std::string& path) {
  if (!f.coords.empty() && f.coords.size() != static_cast<std::size_t>(f.dimension) + 1)
    throw ConversionError(path + ": NODE_COORD_SECTION does not hold DIMENSION nodes");
  if (f.edge_weight_type == EdgeWeightType::Explicit) {
    // A matrix serves without EDGE_WEIGHT_TYPE; coordinates need their type.
    if (!f.edge_weight_type_given && f.weights.empty())
      throw ConversionError(path + ": no EDGE_WEIGHT_TYPE" +
                            (f.coords.empty() ? "" : " to compute the distances of NODE_COORD_SECTION with (such as EUC_2D)"));
    if (!f.edge_weight_format || f.weights.empty()) throw ConversionError(path + ": EXPLICIT without EDGE_WEIGHT_SECTION");
    return ExplicitMatrix(*f.edge_weight_format, f.dimension, f.weights);
  }
  if (f.coords.empty()) throw ConversionError(path + ": no NODE_COORD_SECTION to compute the distances from");
  try {
    return CoordinateMatrix(f.edge_weight_type, f.dimension, f.coords);
  } catch (const ConversionError& e) {
    throw ConversionError(path + ": " + e.what());
  }
}

}  // namespace tsp
