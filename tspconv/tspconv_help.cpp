#include "tspconv/tspconv_help.h"

namespace tsp {

std::vector<std::string> TspconvUsageLines() {
  return {"USE:  tspconv xy NAME                           NAME.xy to NAME.dis",
          "      tspconv import FILE.tsp|FILE.atsp [NAME]  TSPLIB to NAME.dis, NAME.xy",
          "      tspconv tour FILE.tour SOLNAME            a tour onto SOLNAME.sol",
          "      tspconv export NAME                       NAME.tsp, NAME.K.tour",
          "      --force replaces files that exist"};
}

ProgramInfo TspconvInfo() {
  return {"tspconv",
          {{}, {"--force"}, true},
          TspconvUsageLines(),
          WithCommonOptions("tspconv", {
              "Makes the suite's files from coordinates or from TSPLIB files, and",
              "TSPLIB files from the suite's. It never replaces a file unless given",
              "--force; what it cannot do it says, with the file and line, and ends",
              "with exit code 1.",
              "",
              "Subcommands:",
              "  xy NAME          the rounded Euclidean distances of NAME.xy as NAME.dis",
              "  import FILE [NAME]",
              "                   a TSPLIB problem (.tsp, .atsp) as NAME.dis and NAME.xy;",
              "                   NAME defaults to FILE without its extension",
              "  tour FILE SOLNAME",
              "                   a TSPLIB tour appended to SOLNAME.sol, once its node",
              "                   count agrees with SOLNAME.dis, or without it with",
              "                   SOLNAME.xy and the tours in SOLNAME.sol",
              "  export NAME      NAME.dis as NAME.tsp, each tour of NAME.sol as",
              "                   NAME.K.tour",
              "",
              "Options (anywhere before --):",
              "  --force    replace files that exist",
          })};
}

}  // namespace tsp
