#include "common/program_main.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "common/io_error.h"
#include "common/program_help.h"
#include "common/program_exit.h"
#include "common/start_up.h"
#include "platform/fd_io.h"
#include "platform/signals.h"

namespace tsp {

namespace {

struct Outcome {
  int code = 0;
  std::string report;       // the runtime error report, empty when none
  std::string reason;       // the system's reason for it, on a line of its own
  std::string usage_error;  // a refused command line's line, empty when none
};

// A refusal raised inside a reader, said on the text screen, which the
// viewer may have left for its picture.
Outcome RefuseCaught(Platform& platform, const std::string& message) {
  try {
    if (platform.graphics().active()) platform.LeaveGraphics();
    Refuse(platform, message);
  } catch (const ProgramExit& e) {
    return {e.code, {}, {}, {}};
  }
}

// The one place that turns the ways a program can end into an exit code.
Outcome RunCaught(Platform& platform, const CommandLine& line, const ProgramBody& body) {
  try {
    return {body(platform, line), {}, {}, {}};
  } catch (const ProgramExit& e) {
    return {e.code, {}, {}, {}};
  } catch (const UsageError& e) {
    return {kExitUsage, {}, {}, e.line};
  } catch (const IoError& e) {
    return {e.code(), RuntimeErrorReport(e), e.reason(), {}};
  } catch (const RefusedInput& e) {
    return RefuseCaught(platform, e.message);
  }
}

// The lines of `text`, each without its line end.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body, SystemBackends backends,
               const OutputChoice& output) {
  const CommandLine line = ScanCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc}, info.options);
  if (const std::optional<EarlyAnswer> answer = AnswerBeforeStart(info, line)) {
    WriteAll(STDOUT_FILENO, answer->out.data(), answer->out.size());
    WriteAll(STDERR_FILENO, answer->err.data(), answer->err.size());
    return answer->code;
  }
  if (output) backends.output = output(line);
  const std::unique_ptr<Platform> platform = MakeSystemPlatform(backends);
  const Outcome outcome = RunCaught(*platform, line, body);
  // The report comes after the restored terminal and the last screen, so
  // it is what stays in the shell.
  platform->Finish();
  if (!outcome.report.empty()) {
    const std::string text = outcome.report + "\n" + (outcome.reason.empty() ? "" : outcome.reason + "\n");
    WriteAll(STDOUT_FILENO, text.data(), text.size());
  }
  if (!outcome.usage_error.empty()) {
    const std::string text = outcome.usage_error + "\n";
    WriteAll(STDERR_FILENO, text.data(), text.size());
  }
  // A caught SIGTERM or SIGHUP let the program write its report; now it
  // ends the way the sender expects.
  if (const int sig = EndSignalRequested(); sig != 0) EndBySignal(sig);
#ifdef __EMSCRIPTEN__
  // In a web page a wait unwinds main's stack (ASYNCIFY), and what main
  // returns after one reaches nobody: exit() tells the page.
  std::exit(outcome.code);
#endif
  return outcome.code;
}

int RunProgramOn(Platform& platform, const ProgramInfo& info, const std::vector<std::string>& args,
                 const ProgramBody& body) {
  const CommandLine line = ScanCommandLine(args, info.options);
  if (const std::optional<EarlyAnswer> answer = AnswerBeforeStart(info, line)) {
    for (const std::string& text : SplitLines(answer->out)) platform.screen().WriteLine(text);
    for (const std::string& text : SplitLines(answer->err)) platform.ReportLine(text);
    return answer->code;
  }
  const Outcome outcome = RunCaught(platform, line, body);
  if (!outcome.report.empty()) {
    TextScreen& screen = platform.screen();
    if (screen.cursor_column() != 1) screen.LineEnd();
    screen.WriteLine(outcome.report);
    if (!outcome.reason.empty()) screen.WriteLine(outcome.reason);
  }
  if (!outcome.usage_error.empty()) platform.ReportLine(outcome.usage_error);
  return outcome.code;
}

}  // namespace tsp
