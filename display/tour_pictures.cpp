#include "display/tour_pictures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/coordinates.h"
#include "common/distance_matrix.h"
#include "common/io_error.h"
#include "common/program_exit.h"
#include "common/solutions_file.h"
#include "display/display_command.h"
#include "display/png_file.h"
#include "display/tour_figure.h"
#include "display/tour_viewer.h"
#include "platform/gnuplot.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

// The viewer's own reading of a data file: as many nodes as it draws.
constexpr MatrixFormat kDisplayMatrix{kDisplayCoordinateCapacity, 80, false, 0};

// A refusal: its message, then exit code 1.
struct Refusal {
  std::string message;
};

// No window and no wait: the message, also on standard error for scripts,
// and exit code 1.
[[noreturn]] void Refuse(Platform& platform, const std::string& message) {
  platform.screen().WriteLine(message);
  platform.ReportLine(message);
  EndProgram(kExitRefused);
}

// Counts the tours, each checked as one line of a permutation of 1..n.
int CountCheckedTours(const std::string& path, int n) {
  TextReader in(path, "solutions file");
  Tour t;
  int count = 0;
  while (!AtEndOfTours(in)) {
    ReadCheckedTourLine(in, t, n);
    ++count;
  }
  return count;
}

std::vector<std::string> PicturePaths(const DisplayCommand& c, int k) {
  const std::string base = c.name + "." + FormatInt(k);
  if (c.svg) return {base + ".png", base + ".svg"};
  return {base + ".png"};
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// Nothing is written while a picture exists, unless --force replaces it.
void CheckOutputs(Platform& platform, const DisplayCommand& c, const std::vector<std::string>& paths) {
  std::vector<std::string> existing;
  for (const std::string& path : paths)
    if (Exists(path)) existing.push_back(path);
  if (existing.empty()) return;
  if (!c.force) {
    std::string named = existing[0];
    if (existing.size() > 1) named += " and " + FormatInt(static_cast<std::int64_t>(existing.size()) - 1) + " more";
    throw Refusal{named + (existing.size() == 1 ? " exists" : " exist") + "; nothing written (--force replaces)"};
  }
  for (const std::string& path : existing) platform.screen().WriteLine("replacing " + path);
}

// gnuplot writes next to the picture first, so a failure leaves a picture
// of an earlier run as it was.
void WriteFigure(const FigureRequest& request, const std::string& path) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw OpenError(errno, path, true, "writing picture file " + path);
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  ::close(fd);
  if (const std::optional<std::string> fault = RunGnuplot(FigureScript(request), temp, path)) {
    ::unlink(temp.c_str());
    throw Refusal{*fault};
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw OpenError(err, path, true, "writing picture file " + path);
  }
}

// What the figures say of the problem: its name and the tours' costs
// from NAME.dis when it is there.
struct FigureText {
  std::string heading;
  std::optional<Problem> problem;
};

FigureText ReadFigureText(Platform& platform, const DisplayCommand& c, const Coordinates& nodes) {
  FigureText text;
  const std::string data = c.name + ".dis";
  if (TextReader::Exists(data, "data file")) {
    text.problem = ReadDistanceMatrix(platform, data, kDisplayMatrix);
    if (text.problem->n != nodes.n) {
      throw Refusal{"The data file " + data + " has " + FormatInt(text.problem->n) + " nodes, the xy file " + c.name +
                    ".xy " + FormatInt(nodes.n)};
    }
    text.heading = text.problem->name;
    while (!text.heading.empty() && static_cast<unsigned char>(text.heading.back()) <= 32) text.heading.pop_back();
  }
  if (text.heading.empty()) text.heading = std::filesystem::path(c.name).filename().string();
  return text;
}

void WritePictures(Platform& platform, const DisplayCommand& c) {
  const Coordinates nodes = ReadCoordinates(platform, c.name + ".xy", CoordinateUser::Display, nullptr);
  const std::string sol = c.name + ".sol";
  // With no nodes a tour reads nothing and the file would never end.
  const int count = nodes.n > 0 ? CountCheckedTours(sol, nodes.n) : 0;
  const ChosenTours chosen = ChooseTours(c.pick, c.all, count);
  if (!chosen.fault.empty()) throw Refusal{sol + " " + chosen.fault};
  if (count == 0) platform.screen().WriteLine(sol + " holds no tour: no picture written");
  if (chosen.limited) {
    platform.screen().WriteLine(sol + " holds " + FormatInt(count) + " tours: writing tours 1 to " +
                                FormatInt(kUnpickedTours) + " and " + FormatInt(count) + " (--all writes all " +
                                FormatInt(count) + "; --tour K, K-L or last picks)");
  }
  std::vector<std::string> paths;
  for (const int k : chosen.numbers)
    for (std::string& path : PicturePaths(c, k)) paths.push_back(std::move(path));
  const bool figure = c.output == DisplayOutput::Figure;
  const FigureText text = figure ? ReadFigureText(platform, c, nodes) : FigureText{};
  CheckOutputs(platform, c, paths);

  TextReader in(sol, "solutions file");
  Tour t;
  std::size_t next = 0;
  for (int k = 1; next < chosen.numbers.size(); ++k) {
    ReadCheckedTourLine(in, t, nodes.n);
    if (k != chosen.numbers[next]) continue;
    ++next;
    const std::vector<std::string> out = PicturePaths(c, k);
    if (figure) {
      std::string caption = "tour " + FormatInt(k) + " of " + FormatInt(count);
      if (text.problem) caption += ", cost " + FormatInt(TourCost(text.problem->matrix, t, nodes.n));
      FigureRequest request{nodes, t, text.heading, caption, false, c.labels};
      for (const std::string& path : out) {
        request.svg = path.ends_with(".svg");
        WriteFigure(request, path);
        platform.screen().WriteLine("wrote " + path);
      }
    } else {
      // Graphics mode is never entered: the picture is drawn off the screen.
      DrawFrame(platform);
      DrawViewedTour(platform.graphics(), nodes, t, nodes.n);
      WritePng(platform.graphics().framebuffer(), out[0]);
      platform.screen().WriteLine("wrote " + out[0]);
    }
  }
}

}  // namespace

int WriteTourPictures(Platform& platform, const DisplayCommand& command) {
  try {
    WritePictures(platform, command);
  } catch (const Refusal& r) {
    Refuse(platform, r.message);
  } catch (const BadTour& e) {
    Refuse(platform, BadTourMessage(e));
  }
  return 0;
}

}  // namespace tsp
