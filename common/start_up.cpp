#include "common/start_up.h"

#include "common/distance_matrix.h"
#include "common/file_lock.h"
#include "common/file_names.h"
#include "common/program_exit.h"
#include "common/text_reader.h"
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

std::string AskFileName(Platform& platform, const FilePrompt& prompt, const std::optional<std::string>& given) {
  TextScreen& screen = platform.screen();
  for (;;) {
    screen.GotoXY(prompt.column, prompt.row);
    screen.Write(prompt.label);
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

StartUpDialog::StartUpDialog(Platform& platform, FileLocks& locks, std::vector<FilePrompt> prompts,
                             std::vector<std::string> given, GivenNames shown,
                             const std::vector<OtherFile>& others)
    : platform_(platform),
      locks_(locks),
      prompts_(std::move(prompts)),
      given_(std::move(given)),
      shown_(shown),
      made_(prompts_.size(), false) {
  if (given_.empty()) return;
  for (std::size_t k = 0; k < prompts_.size(); ++k) roles_.Claim(platform_, prompts_[k].role, given_.at(k));
  for (const OtherFile& other : others) roles_.Claim(platform_, other.role, other.name);
  for (std::size_t k = 0; k < prompts_.size(); ++k) {
    if (prompts_[k].locked) made_[k] = locks_.Lock(platform_, prompts_[k].role, given_[k]);
  }
}

NamedFile StartUpDialog::Ask() {
  const std::size_t k = asked_++;
  const FilePrompt& prompt = prompts_.at(k);
  if (given_.empty()) {
    std::string name = AskFileName(platform_, prompt, std::nullopt);
    roles_.Claim(platform_, prompt.role, name);
    if (prompt.locked) made_[k] = locks_.Lock(platform_, prompt.role, name);
    return {std::move(name), made_[k]};
  }
  if (shown_ == GivenNames::Shown) AskFileName(platform_, prompt, given_[k]);
  return {given_[k], made_[k]};
}

std::unique_ptr<TextWriter> OpenListFile(const std::string& name, const TitleBlock& title, bool append) {
  const auto mode =
      append && TextReader::Exists(name, "list file") ? TextWriter::Mode::Append : TextWriter::Mode::Create;
  auto list = std::make_unique<TextWriter>(name, "list file", mode);
  WriteTitleBlock(*list, title);
  list->WriteLine();
  list->WriteLine(kListFileLabel + name);
  return list;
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

void Refuse(Platform& platform, const std::string& message, RefusalScreen where) {
  TextScreen& screen = platform.screen();
  if (where == RefusalScreen::Cleared) {
    screen.Clear();
    screen.WriteLine(message);
  } else {
    screen.Write(message);
  }
  platform.ReportLine(message);
  platform.ReadLine(0);
  EndProgram(kExitRefused);
}

void Refuse(Platform& platform, TextWriter& list, const std::string& message, RefusalScreen where) {
  if (platform.graphics().active()) platform.LeaveGraphics();
  list.WriteLine(message);
  list.Close();
  Refuse(platform, message, where);
}

}  // namespace tsp
