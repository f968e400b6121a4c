#include "common/file_roles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/test_backend.h"
#include "scratch_files.h"

namespace tsp {
namespace {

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
  EXPECT_EQ(ExitCodeOf([&] { roles.Claim(tp.platform(), "solutions file", data); }), 0);
  EXPECT_EQ(scratch::Unwrapped(tp.screen().PlainText()),
            "The data file " + data + " and the solutions file " + data + " are the same file");
  EXPECT_EQ(dir.Read("a.dis"), "p\r\n1\r\n0\r\n");
}

}  // namespace
}  // namespace tsp
