#include "common/file_roles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/program_exit.h"
#include "platform/test_backend.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;

using scratch::ExitCodeOf;
using scratch::ScratchDir;

TEST(CommonFileRoles, SameFileSeesThroughSpellingsAndLinks) {
  ScratchDir dir;
  const std::string a = dir.Write("a.dis", "x");
  dir.Write("b.dis", "x");
  std::filesystem::create_symlink(a, dir.Path("link.dis"));
  std::filesystem::create_hard_link(a, dir.Path("hard.dis"));
  struct Case {
    std::string x, y;
    bool same;
  } const cases[] = {
      {a, a, true},
      {a, dir.Path("./a.dis"), true},
      {a, dir.Path("link.dis"), true},        // a symbolic link
      {a, dir.Path("hard.dis"), true},        // a second name of the same file
      {a, dir.Path("b.dis"), false},          // same content, another file
      {dir.Path("new.lst"), dir.Path("sub/../new.lst"), true},  // neither there yet
      {dir.Path("new.lst"), dir.Path("new.sol"), false},
      {a, dir.Path("missing.dis"), false},
      {"/proc", "/sys", false},  // the same inode number (1) on two file systems
  };
  for (const Case& c : cases) EXPECT_EQ(SameFile(c.x, c.y), c.same) << c.x << " / " << c.y;
}

TEST(CommonFileRoles, ASecondRoleForOneFileIsRefusedBeforeItIsTouched) {
  ScratchDir dir;
  const std::string data = dir.Write("a.dis", "p\r\n1\r\n0\r\n");
  TestPlatform tp;
  FileRoles roles;
  roles.Claim(tp.platform(), "list file", dir.Path("a.lst"));
  roles.Claim(tp.platform(), "data file", data);
  EXPECT_EQ(ExitCodeOf([&] { roles.Claim(tp.platform(), "solutions file", data); }), kExitRefused);
  EXPECT_EQ(scratch::Unwrapped(tp.screen().PlainText()),
            "The data file " + data + " and the solutions file " + data + " are the same file");
  EXPECT_EQ(dir.Read("a.dis"), "p\r\n1\r\n0\r\n");
}

// A path of `bytes` bytes in parts of 200.
std::string Path(std::size_t bytes) {
  std::string path;
  while (path.size() < bytes) path += path.size() % 201 == 200 ? '/' : 'p';
  return path;
}

// Names are compared whole: long names that differ only at their end are
// two files, and a name the system cannot take is refused by name.
TEST(CommonFileRoles, NamesAreTakenWhole) {
  ScratchDir dir;
  const std::string stem = dir.Path(std::string(120, 'n'));
  TestPlatform tp;
  FileRoles roles;
  roles.Claim(tp.platform(), "list file", stem + "_seed1.lst");
  roles.Claim(tp.platform(), "solutions file", stem + "_seed1.sol");
  roles.Claim(tp.platform(), "data file", stem + "_seed2.lst");
  EXPECT_EQ(ExitCodeOf([&] { roles.Claim(tp.platform(), "xy file", stem + "_seed1.lst"); }), kExitRefused);

  struct Case {
    std::string name;
    bool refused;
  } const cases[] = {
      {std::string(255, 'a'), false},                        // the longest part
      {std::string(256, 'a'), true},                         // one byte more
      {"dir/" + std::string(256, 'a') + "/x", true},         // in the middle
      {std::string(200, 'a') + "/" + std::string(200, 'b'), false},
      {Path(4095), false},                                   // the longest path
      {Path(4096), true},
  };
  for (const Case& c : cases) {
    TestPlatform one;
    FileRoles fresh;
    const std::optional<int> code = ExitCodeOf([&] { fresh.Claim(one.platform(), "list file", c.name); });
    EXPECT_EQ(code.has_value(), c.refused) << c.name.size();
    if (c.refused) {
      ASSERT_EQ(one.record().reports.size(), 1u);
      EXPECT_THAT(one.record().reports[0], HasSubstr("The name " + c.name + " is longer than the system takes"));
    }
  }
}

}  // namespace
}  // namespace tsp
