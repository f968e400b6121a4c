// Keys from a real pipe, and the plain text printed into another, through
// the platform.
#include <gtest/gtest.h>
#include <poll.h>

#include "pipe_platform.h"
#include "platform/keys.h"

namespace tsp {
namespace {

TEST(PlatformPipe, KeysAndLinesShareOneStream) {
  PipePlatform t;
  Platform& p = t.platform();
  t.Type("gdata.dis\r\nxy");  // read in one gulp: nothing may be lost
  EXPECT_EQ(p.ReadKey(), 'g');
  EXPECT_EQ(p.ReadLine(20), "data.dis");
  EXPECT_TRUE(p.KeyPressed());
  EXPECT_EQ(p.ReadKey(), 'x');
  t.Type("z\n");
  EXPECT_EQ(p.ReadLine(20), "yz");
  EXPECT_FALSE(p.KeyPressed());  // an open, empty pipe: no key waiting
}

TEST(PlatformPipe, EndOfInput) {
  PipePlatform t;
  Platform& p = t.platform();
  t.Type("last");
  t.EndInput();
  EXPECT_EQ(p.ReadLine(20), "last");
  EXPECT_TRUE(p.KeyPressed());
  EXPECT_EQ(p.ReadKey(), kKeyEscape);
  EXPECT_EQ(p.ReadLine(20), "");
  EXPECT_TRUE(p.InputEnded());
}

TEST(PlatformPipe, WindowKeysMergeIntoTheKeyboard) {
  PipePlatform t;
  Platform& p = t.platform();
  t.Type("p");
  t.window_keys().push_back('w');
  EXPECT_EQ(p.ReadKey(), 'w');
  EXPECT_EQ(p.ReadKey(), 'p');
  t.window_keys().push_back(kKeyEnter);
  t.Type("ab\n");
  EXPECT_EQ(p.ReadLine(5), "");  // the window's Enter came first
  EXPECT_EQ(p.ReadLine(5), "ab");
}

TEST(PlatformPipe, PlainTextAtEachWaitAndAtTheEnd) {
  PipePlatform t;
  Platform& p = t.platform();
  TextScreen& s = p.screen();
  s.WriteLine("hello");
  p.Pause(1);  // a pause prints nothing
  p.Present();
  EXPECT_EQ(t.Printed(), "");
  t.Type("k\nabc\n");
  p.ReadKey();
  EXPECT_EQ(t.Printed(), "hello\n");
  p.ReadKey();  // unchanged since: not printed again
  EXPECT_EQ(t.Printed(), "");
  s.Write("name: ");
  EXPECT_EQ(p.ReadLine(10), "abc");  // one print for the line read, none per echo
  EXPECT_EQ(t.Printed(), "hello\nname:\n");
  s.Write("\xC4\xC4 done   ");
  p.Finish();
  EXPECT_EQ(t.Printed(), "hello\nname: abc\n── done\n");
  p.Finish();  // once only
  EXPECT_EQ(t.Printed(), "");
}

}  // namespace
}  // namespace tsp
