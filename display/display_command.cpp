#include "display/display_command.h"

#include "common/program_help.h"

namespace tsp {

std::variant<DisplayCommand, ShowUsage, std::string> ParseDisplayCommand(const LeadingOptions& o,
                                                                        const std::string& program) {
  const auto refuse = [&](const std::string& why) { return UsageErrorLine(program, why); };
  DisplayCommand c;
  const bool png = o.Has("--png"), figure = o.Has("--figure");
  if (png && figure) return refuse("--png and --figure: one of them");
  c.output = png ? DisplayOutput::Png : figure ? DisplayOutput::Figure : DisplayOutput::Screen;
  c.all = o.Has("--all");
  c.force = o.Has("--force");
  c.svg = o.Has("--svg");
  c.labels = o.Has("--labels");
  if (o.Has("--tour")) {
    c.pick = ParseTourPick(o.values.at("--tour"));
    if (!c.pick) return refuse("--tour takes K, K-L or last, not " + o.values.at("--tour"));
  }
  for (const char* option : {"--tour", "--all", "--force"}) {
    if (o.Has(option) && c.output == DisplayOutput::Screen) return refuse(std::string(option) + " goes with --png or --figure");
  }
  for (const char* option : {"--svg", "--labels"}) {
    if (o.Has(option) && c.output != DisplayOutput::Figure) return refuse(std::string(option) + " goes with --figure");
  }
  if (c.pick && c.all) return refuse("--tour and --all: one of them");
  if (o.positional.size() != 1) {
    if (o.values.empty()) return ShowUsage{};
    return refuse("one name is needed, for NAME.xy and NAME.sol");
  }
  c.name = o.positional[0];
  return c;
}

}  // namespace tsp
