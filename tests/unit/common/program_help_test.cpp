// --help, --version and unknown options are answered from the command line
// alone; everything else is left to the program.
#include "common/program_help.h"

#include <gtest/gtest.h>

namespace tsp {
namespace {

ProgramInfo Sample() { return {"demo", {{"--seed"}, {}, false}, {"USE:  demo file"}, {"Does a thing."}}; }

TEST(ProgramHelp, AnswersHelpVersionAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "USE:  demo file\n\nDoes a thing.\n", ""},
      {{"--seed", "3", "--help", "x"}, 0, "USE:  demo file\n\nDoes a thing.\n", ""},
      {{"--version"}, 0, VersionText("demo"), ""},
      {{"-h"}, kExitUsage, "", "demo: unknown option -h (a name after -- may start with -)\nUSE:  demo file\n"},
  };
  for (const Case& c : cases) {
    const std::optional<EarlyAnswer> a = AnswerBeforeStart(Sample(), ScanCommandLine(c.args, Sample().options));
    ASSERT_TRUE(a.has_value()) << c.args[0];
    EXPECT_EQ(a->code, c.code) << c.args[0];
    EXPECT_EQ(a->out, c.out) << c.args[0];
    EXPECT_EQ(a->err, c.err) << c.args[0];
  }
  EXPECT_EQ(VersionText("demo").rfind("demo (tsp-suite) ", 0), 0u);
}

TEST(ProgramHelp, LeavesEverythingElseToTheProgram) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"a", "b"}, {"--seed"}, {"--", "-h"}, {"a", "--help"}, {"--seed", "--help"}}) {
    EXPECT_FALSE(AnswerBeforeStart(Sample(), ScanCommandLine(args, Sample().options)).has_value()) << args.size();
  }
}

}  // namespace
}  // namespace tsp
