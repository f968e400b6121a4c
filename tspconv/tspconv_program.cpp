#include "tspconv/tspconv_program.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/coordinates.h"
#include "common/distance_matrix.h"
#include "common/file_lock.h"
#include "common/io_error.h"
#include "common/program_exit.h"
#include "common/solutions_file.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "platform/number_format.h"
#include "platform/platform.h"
#include "tspconv/conversion_error.h"
#include "tspconv/distances.h"
#include "tspconv/layout.h"
#include "tspconv/tspconv_help.h"
#include "tspconv/tsplib_reader.h"
#include "tspconv/writers.h"

namespace tsp {

namespace {

// The name field every program keeps whole: the shortest of them.
constexpr std::size_t kNameField = static_cast<std::size_t>(
    std::min({kWorkbenchMatrix.name_length, kBbtspMatrix.name_length, kEnumeratMatrix.name_length}));

// The suite's data files as tspconv reads them: any count it converts, the
// whole name line.
constexpr MatrixFormat kTspconvMatrix{kTspconvMaxNodes, 1000, false, 0};

struct Command {
  std::vector<std::string> words;  // the subcommand and its operands
  bool force = false;
};

struct Output {
  Platform& platform;
  void Line(const std::string& text) { platform.screen().WriteLine(text); }
  // What ends the run: on the screen, and for scripts as one line.
  void Refusal(const std::string& text) {
    Line(text);
    platform.ReportLine(text);
  }
};

void WriteUsage(Output& out) {
  for (const std::string& line : TspconvUsageLines()) out.Line(line);
}

// Refuses before anything is written when an output exists, unless forced.
void CheckOutputs(Output& out, const Command& c, const std::vector<std::string>& paths) {
  std::vector<std::string> existing;
  for (const std::string& path : paths) {
    std::error_code ignored;
    if (std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found)
      existing.push_back(path);
  }
  if (existing.empty()) return;
  if (!c.force) {
    std::string list;
    for (const std::string& path : existing) list += (list.empty() ? "" : ", ") + path;
    throw ConversionError(list + (existing.size() == 1 ? " exists" : " exist") +
                          "; nothing written (--force replaces)");
  }
  for (const std::string& path : existing) out.Line("replacing " + path);
}

// Which programs refuse a problem of n nodes, so the user knows before.
void SayLimits(Output& out, int n) {
  struct Limit {
    const char* programs;
    int nmax;
  } const limits[] = {
      {"opt3 and opt2", kWorkbenchMatrix.nmax},
      {"bbtsp", kBbtspMatrix.nmax},
      {"enumerat", kEnumeratMatrix.nmax},
      {"display", kDisplayCoordinateCapacity},
  };
  std::string refusing;
  for (const Limit& l : limits)
    if (n > l.nmax) refusing += (refusing.empty() ? "" : ", ") + std::string(l.programs) + " (at most " + FormatInt(l.nmax) + ")";
  if (!refusing.empty()) out.Line(FormatInt(n) + " nodes: refused by " + refusing);
  if (n > kBbtspMatrix.nmax && n <= kBbtspOneTreeMatrix.nmax)
    out.Line("bbtsp --bound 1tree takes it if it is symmetric (at most " + FormatInt(kBbtspOneTreeMatrix.nmax) + ")");
}

std::string FitName(std::string name) {
  if (name.size() > kNameField) name.resize(kNameField);
  return name;
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// A data file through the suite's reader; its refusals end tspconv with 1.
Problem ReadDataFile(Platform& platform, const std::string& path) {
  try {
    return ReadDistanceMatrix(platform, path, kTspconvMatrix);
  } catch (const ProgramExit&) {
    throw ConversionError(path + " was refused");
  }
}

Coordinates ReadXyFile(Platform& platform, const std::string& path) {
  try {
    return ReadCoordinates(platform, path, CoordinateUser::Display, nullptr);
  } catch (const ProgramExit&) {
    throw ConversionError(path + " was refused (it holds no node lines, too many nodes, or range 0)");
  }
}

void ExpectOperands(const Command& c, std::size_t low, std::size_t high) {
  const std::size_t operands = c.words.size() - 1;
  if (operands < low || operands > high)
    throw CommandLineError("tspconv " + c.words[0] + " takes " + FormatInt(static_cast<std::int64_t>(low)) +
                          (high == low ? "" : " or " + FormatInt(static_cast<std::int64_t>(high))) +
                          (high == 1 ? " name" : " names") + "; see tspconv without arguments");
}

void ConvertXy(Output& out, const Command& c) {
  ExpectOperands(c, 1, 1);
  const std::string& name = c.words[1];
  const Coordinates xy = ReadXyFile(out.platform, name + ".xy");
  const int n = std::max(0, xy.n);
  std::vector<Point> points(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) points[v] = {xy.x[v], xy.y[v], 0};
  const DistanceMatrix m = CoordinateMatrix(EdgeWeightType::Euc2d, n, points);
  CheckOutputs(out, c, {name + ".dis"});
  WriteDistanceFile(name + ".dis", FitName(std::filesystem::path(name).filename().string()), m, n);
  out.Line("wrote " + name + ".dis: " + FormatInt(n) + " nodes, rounded Euclidean distances");
  SayLimits(out, n);
}

// GEO positions are latitude and longitude in DDD.MM: drawn with longitude
// across and latitude up, in degrees.
std::vector<Point> GeoPlane(const std::vector<Point>& coords) {
  std::vector<Point> plane(coords.size());
  for (std::size_t v = 1; v < coords.size(); ++v) plane[v] = {GeoDegrees(coords[v].y), GeoDegrees(coords[v].x), 0};
  return plane;
}

void ConvertImport(Output& out, const Command& c) {
  ExpectOperands(c, 1, 2);
  const std::string& path = c.words[1];
  const std::string name = c.words.size() > 2 ? c.words[2] : std::filesystem::path(path).stem().string();
  const TsplibFile f = ReadTsplib(path);
  if (f.type == "TOUR") throw ConversionError(path + " is a tour; tspconv tour appends it to a solutions file");
  if (f.dimension < 1) throw ConversionError(path + ": no DIMENSION");
  const int n = f.dimension;
  const DistanceMatrix m = TsplibMatrix(f, path);

  std::vector<Point> positions;
  std::string source;
  if (!f.display.empty()) {
    positions = f.display;
    source = "DISPLAY_DATA_SECTION";
  } else if (!f.coords.empty()) {
    positions = f.edge_weight_type == EdgeWeightType::Geo ? GeoPlane(f.coords) : f.coords;
    source = "NODE_COORD_SECTION";
  } else {
    positions = ClassicalScaling(m, n);
    source = "a layout computed from the matrix";
  }
  WholePositions whole;
  try {
    whole = ToWholePositions(positions, n);
  } catch (const ConversionError& e) {
    throw ConversionError(path + ": " + source + ": " + e.what());
  }
  CheckOutputs(out, c, {name + ".dis", name + ".xy"});
  const std::string problem = f.comment.empty() ? f.name : f.name + ": " + f.comment;
  WriteDistanceFile(name + ".dis", FitName(problem), m, n);
  WriteXyFile(name + ".xy", whole, n);
  out.Line("wrote " + name + ".dis: " + FormatInt(n) + " nodes (" + (f.type.empty() ? "TSP" : f.type) + ")");
  out.Line("wrote " + name + ".xy: from " + source);
  SayLimits(out, n);
}

// How many numbers a line holds, split as the readers split them.
int CountNumbers(const std::string& line) {
  int count = 0;
  bool in_number = false;
  for (const char ch : line) {
    const bool separator = static_cast<unsigned char>(ch) <= 32;
    if (!separator && !in_number) ++count;
    in_number = !separator;
  }
  return count;
}

// A tour of n nodes belongs to NAME when NAME.dis holds n nodes; without
// NAME.dis, NAME.xy and every tour of NAME.sol must hold n. With none of
// them nothing tells, and a tour of any length would be appended.
void CheckTourFitsProblem(Output& out, const std::string& path, int n, const std::string& name) {
  const std::string dis = name + ".dis", xy = name + ".xy", sol = name + ".sol";
  const auto differ = [&](const std::string& what, int other) {
    return ConversionError(path + " has " + FormatInt(n) + " nodes, " + what + " " + FormatInt(other));
  };
  if (Exists(dis)) {
    const int problem_n = ReadDataFile(out.platform, dis).n;
    if (problem_n != n) throw differ(dis, problem_n);
    return;
  }
  const bool has_xy = Exists(xy), has_sol = Exists(sol);
  if (!has_xy && !has_sol)
    throw ConversionError("no " + dis + ", " + xy + " or " + sol + " to check the tour of " + path +
                          " against; nothing written");
  if (has_xy) {
    const int xy_n = ReadXyFile(out.platform, xy).n;
    if (xy_n != n) throw differ(xy, xy_n);
  }
  if (has_sol) {
    TextReader in(sol, "solutions file");
    while (!AtEndOfTours(in)) {
      const int line = in.line();
      const int tour_n = CountNumbers(in.ReadLine());
      if (tour_n != n)
        throw ConversionError(path + " has " + FormatInt(n) + " nodes, the tour on line " + FormatInt(line) + " of " +
                              sol + " " + FormatInt(tour_n));
    }
  }
}

void ConvertTour(Output& out, const Command& c) {
  ExpectOperands(c, 2, 2);
  const std::string& path = c.words[1];
  const std::string sol = c.words[2] + ".sol";
  const TsplibFile f = ReadTsplib(path);
  if (f.tour.empty()) throw ConversionError(path + ": no TOUR_SECTION with a tour");
  const int n = static_cast<int>(f.tour.size());
  if (f.dimension != 0 && f.dimension != n)
    throw ConversionError(path + ": DIMENSION " + FormatInt(f.dimension) + " but " + FormatInt(n) + " nodes in TOUR_SECTION");
  Tour t(static_cast<std::size_t>(n) + 1, 0);
  std::copy(f.tour.begin(), f.tour.end(), t.begin() + 1);
  if (const std::optional<std::string> fault = TourFault(t, n)) throw ConversionError(path + ": " + *fault);
  CheckTourFitsProblem(out, path, n, c.words[2]);
  // Rotated to start at node 1, as the suite's tours do.
  const auto one = std::find(t.begin() + 1, t.end(), 1);
  std::rotate(t.begin() + 1, one, t.end());
  // A solver appending to the same file meanwhile would cut lines.
  FileLocks locks(false);
  locks.Lock(out.platform, "solutions file", sol);
  TextWriter writer(sol, "solutions file",
                    TextReader::Exists(sol, "solutions file") ? TextWriter::Mode::Append : TextWriter::Mode::Create);
  WriteTour(writer, t, n);
  writer.Close();
  out.Line("appended the tour of " + path + " to " + sol);
}

void ConvertExport(Output& out, const Command& c) {
  ExpectOperands(c, 1, 1);
  const std::string& name = c.words[1];
  const Problem p = ReadDataFile(out.platform, name + ".dis");
  const int n = std::max(0, p.n);
  std::optional<Coordinates> xy;
  if (Exists(name + ".xy")) {
    xy = ReadXyFile(out.platform, name + ".xy");
    if (xy->n != n)
      throw ConversionError(name + ".xy has " + FormatInt(xy->n) + " nodes, " + name + ".dis " + FormatInt(n));
  }
  std::vector<Tour> tours;
  if (Exists(name + ".sol")) {
    TextReader in(name + ".sol", "solutions file");
    Tour t;
    try {
      while (n > 0 && !AtEndOfTours(in)) {
        ReadCheckedTourLineBound(in, t, n);
        tours.push_back(t);
      }
    } catch (const BadTour& e) {
      throw ConversionError(BadTourMessage(e));
    }
  }
  std::vector<std::string> outputs{name + ".tsp"};
  for (std::size_t k = 1; k <= tours.size(); ++k) outputs.push_back(name + "." + FormatInt(static_cast<std::int64_t>(k)) + ".tour");
  CheckOutputs(out, c, outputs);

  // The name line back as TSPLIB's NAME and COMMENT, split where import
  // joined them.
  TsplibExport e;
  const std::size_t join = p.name.find(": ");
  e.name = join == std::string::npos ? p.name : p.name.substr(0, join);
  if (join != std::string::npos) e.comment = p.name.substr(join + 2);
  e.n = n;
  e.matrix = &p.matrix;
  if (xy) {
    e.x = &xy->x;
    e.y = &xy->y;
  }
  WriteTsplibProblem(outputs[0], e);
  out.Line("wrote " + outputs[0] + (xy ? " with DISPLAY_DATA_SECTION" : ""));
  for (std::size_t k = 0; k < tours.size(); ++k) {
    WriteTsplibTour(outputs[k + 1], std::filesystem::path(outputs[k + 1]).filename().string(), tours[k], n);
    out.Line("wrote " + outputs[k + 1]);
  }
}

}  // namespace

int RunTspconv(Platform& platform, const CommandLine& line) {
  Output out{platform};
  Command c;
  const LeadingOptions* options = std::get_if<LeadingOptions>(&line.scan);
  if (const std::string* why = std::get_if<std::string>(&line.scan)) {
    WriteUsage(out);
    out.Refusal("tspconv: " + *why);
    return kExitUsage;
  }
  c.words = options->positional;
  c.force = options->Has("--force");
  if (c.words.empty()) {
    WriteUsage(out);
    return line.args.empty() ? 0 : kExitUsage;
  }
  try {
    const std::string& verb = c.words[0];
    if (verb == "xy") {
      ConvertXy(out, c);
    } else if (verb == "import") {
      ConvertImport(out, c);
    } else if (verb == "tour") {
      ConvertTour(out, c);
    } else if (verb == "export") {
      ConvertExport(out, c);
    } else {
      WriteUsage(out);
      throw CommandLineError("unknown subcommand " + verb);
    }
  } catch (const CommandLineError& e) {
    out.Refusal(std::string("tspconv: ") + e.what());
    return kExitUsage;
  } catch (const ConversionError& e) {
    out.Refusal(std::string("tspconv: ") + e.what());
    return kExitRefused;
  } catch (const RefusedInput& e) {
    out.Refusal("tspconv: " + e.message);
    return kExitRefused;
  } catch (const IoError& e) {
    out.Refusal("tspconv: " + RuntimeErrorReport(e));
    return e.code();
  }
  return 0;
}

}  // namespace tsp
