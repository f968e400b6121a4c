#include "common/start_up.h"

#include "common/distance_matrix.h"
#include "common/file_names.h"
#include "common/program_exit.h"
#include "common/text_writer.h"
#include "platform/number_format.h"
#include "platform/platform.h"
#include "platform/utf8_text.h"

namespace tsp {

void ShowTitleBlock(Platform& platform, const TitleBlock& title) {
  TextScreen& screen = platform.screen();
  screen.Clear();
  screen.GotoXY(20, 6);
  screen.Write(title.t1);
  screen.GotoXY(20, 7);
  screen.Write(title.t2);
  screen.GotoXY(20, 8);
  screen.Write(title.t3);
}

void WriteTitleBlock(TextWriter& out, const TitleBlock& title) {
  out.WriteLine(title.t1);
  out.WriteLine(title.t2);
  out.WriteLine(title.t3);
}

std::string AskFileName(Platform& platform, int column, int row, const char* label,
                        const std::optional<std::string>& given) {
  TextScreen& screen = platform.screen();
  for (;;) {
    screen.GotoXY(column, row);
    screen.Write(label);
    std::string name;
    if (given && !given->empty()) {
      // A name from the command line is echoed as typing would show it:
      // what fits on the row.
      const std::string shown = ShownInCp437(*given);
      const auto room = static_cast<std::size_t>(TextScreen::kColumns - screen.cursor_column());
      screen.Write(shown.substr(0, room));
      screen.LineEnd();
      name = *given;
    } else {
      // One letter past the limit is enough for the refusal to name it.
      name = platform.ReadLine(kLongestPath + 1, LineEcho::OnItsRow);
    }
    if (!name.empty()) return name;
    if (platform.InputEnded()) {
      if (screen.cursor_column() != 1) screen.LineEnd();
      screen.WriteLine("No file name given.");
      platform.ReportLine("No file name given.");
      EndProgram(kExitRefused);
    }
  }
}

std::vector<std::string> MatrixEchoRows(const DistanceMatrix& m, int n) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 1; i <= n; ++i) {
    std::string row;
    row.reserve(static_cast<std::size_t>(n) * 5);
    for (int j = 1; j <= n; ++j) {
      if (i == j) {
        row += "   X ";
      } else {
        AppendInt(row, m(i, j), 4);
        row.push_back(' ');
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void RefuseOnClearScreen(Platform& platform, const std::string& message) {
  TextScreen& screen = platform.screen();
  screen.Clear();
  screen.WriteLine(message);
  platform.ReportLine(message);
  platform.ReadLine(0);
  EndProgram(kExitRefused);
}

}  // namespace tsp
