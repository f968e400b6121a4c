#pragma once
// The viewer's command line: the base name and what to do with its tours.
#include <optional>
#include <string>
#include <variant>

#include "common/leading_options.h"
#include "display/tour_pick.h"

namespace tsp {

enum class DisplayOutput {
  Screen,  // one picture per Enter
  Png,     // the graphics screen as NAME.K.png
  Figure,  // a figure for a report as NAME.K.png (and NAME.K.svg)
};

struct DisplayCommand {
  std::string name;
  DisplayOutput output = DisplayOutput::Screen;
  std::optional<TourPick> pick;
  bool all = false, force = false, svg = false, labels = false;
};

// What the usage text is for: a command line of no or several names and
// no option, as ever.
struct ShowUsage {};

// The command, ShowUsage, or the one line that refuses the command line
// ("display: --svg goes with --figure; see display --help").
std::variant<DisplayCommand, ShowUsage, std::string> ParseDisplayCommand(const LeadingOptions& options,
                                                                        const std::string& program);

}  // namespace tsp
