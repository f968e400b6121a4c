#include "bbtsp/search_observer.h"

#include "platform/number_format.h"

namespace tsp {

std::vector<std::string> DiagnosticBlock(std::int64_t call, const BranchCell& choice, const SubProblem& sp,
                                         const Reductions& red,
                                         const std::function<std::int32_t(int, int)>& cell) {
  std::vector<std::string> lines;
  std::string head;
  AppendInt(head, call, 6);
  head += " < r = ";
  AppendInt(head, choice.r, 3);
  head += " c = ";
  AppendInt(head, choice.c, 3);
  head += " most = ";
  AppendInt(head, choice.most, 6);
  lines.push_back(head);
  for (int i = 1; i <= sp.size; ++i) {
    std::string line;
    AppendInt(line, i, 3);
    AppendInt(line, sp.rows[i], 3);
    AppendInt(line, sp.cols[i], 3);
    AppendInt(line, red.row[i], 6);
    AppendInt(line, red.col[i], 6);
    lines.push_back(line);
  }
  for (int i = 1; i <= sp.size; ++i) {
    std::string line;
    for (int j = 1; j <= sp.size; ++j) AppendInt(line, cell(i, j), 8);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tsp
