/*
 * Checks the functions that turn what a browser sends into typed values: ParsePageInput on JSON
 * messages, FindCookie on a cookie header, and PageFileOf and PictureNumberOf on request targets.
 * Each is called directly on literal strings, with no server, window or state shared between the
 * tests, so their order does not matter. Accepted inputs are compared with their exact result, and
 * refused ones sit just past a limit or break the expected form, so the two tables of messages
 * must be read together to see where a bound lies.
 */
#include "platform/ui_web/page_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui_web/cookies.h"
#include "platform/ui_web/page_files.h"

namespace nx::ui::web {
namespace {

// Each row compares the whole PageInput, so a field the message does not carry must keep its
// default. The third value is shared by several kinds: it holds the index, key, steps, command or
// icon, whichever the type uses.
TEST(PageInputTest, ReadsEachKindOfInput) {
  using Kind = PageInput::Kind;
  const struct {
    const char* message;
    // The values stand in the order kind, window, number, text, modifiers, drag target, points,
    // right button. A drag fills all four points with its start and end, while a move, a hover or
    // a viewport fills two and leaves the others 0.
    PageInput expected;
  } cases[] = {
      {R"({"type":"click","window":1})", {Kind::kClick, 1, 0, u""}},
      {R"({"type":"text","window":7,"text":"h\u00e9llo"})", {Kind::kText, 7, 0, u"h\u00e9llo"}},
      {R"({"type":"choose","window":3,"index":-1})", {Kind::kChoose, 3, -1, u""}},
      {R"({"type":"choose","window":3,"index":4,"modifiers":3})", {Kind::kChoose, 3, 4, u"", kShift | kControl}},
      {R"({"type":"key","window":4294967295,"key":9})", {Kind::kKey, 4294967295u, 9, u""}},
      {R"({"type":"scroll","window":2,"index":99990})", {Kind::kScroll, 2, 99990, u""}},
      {R"({"type":"spin","window":2,"steps":-3})", {Kind::kSpin, 2, -3, u""}},
      {R"({"type":"expand","window":2,"index":0})", {Kind::kExpand, 2, 0, u""}},
      {R"({"type":"key","window":2,"key":83,"modifiers":2})", {Kind::kKey, 2, 83, u"", kControl}},
      {R"({"type":"command","window":2,"command":57600})", {Kind::kCommand, 2, 57600, u""}},
      {R"({"type":"paste","window":2,"text":"Channel1.Device1"})", {Kind::kPaste, 2, 0, u"Channel1.Device1"}},
      {R"({"type":"drag","window":2,"x":5,"y":-6,"target":9,"tx":70,"ty":8})",
       {Kind::kDrag, 2, 0, u"", 0, 9, {5, -6, 70, 8}}},
      {R"({"type":"indicator","window":3,"icon":0,"button":0})", {Kind::kIndicator, 3, 0, u""}},
      {R"({"type":"indicator","window":3,"icon":65535,"button":1})", {Kind::kIndicator, 3, 65535, u"", 0, 0, {}, true}},
      {R"({"type":"dblclick","window":5,"index":12})", {Kind::kDoubleClick, 5, 12, u""}},
      {R"({"type":"context","window":5,"index":-1})", {Kind::kContextMenu, 5, -1, u""}},
      {R"({"type":"context","window":5,"index":3})", {Kind::kContextMenu, 5, 3, u""}},
      {R"({"type":"focus","window":6})", {Kind::kFocus, 6, 0, u""}},
      {R"({"type":"dropdown","window":6})", {Kind::kDropDown, 6, 0, u""}},
      {R"({"type":"close","window":6})", {Kind::kClose, 6, 0, u""}},
      {R"({"type":"move","window":6,"x":-40,"y":12})", {Kind::kMove, 6, 0, u"", 0, 0, {-40, 12, 0, 0}}},
      {R"({"type":"hover","window":6,"x":70,"y":25})", {Kind::kHover, 6, 0, u"", 0, 0, {70, 25, 0, 0}}},
      {R"({"type":"viewport","width":1280,"height":800})", {Kind::kViewport, 0, 0, u"", 0, 0, {1280, 800, 0, 0}}},
      {R"({"type":"viewport","width":1,"height":32767})", {Kind::kViewport, 0, 0, u"", 0, 0, {200, 32767, 0, 0}}},
  };
  // The last viewport row shows a width being raised instead of refused: 1 comes out as 200,
  // though a width of 0 is an error in the next test.
  for (const auto& test : cases) {
    const auto parsed = ParsePageInput(test.message);
    // The assertion must come before std::get, which throws when the variant holds the error
    // instead.
    ASSERT_TRUE(std::holds_alternative<PageInput>(parsed)) << test.message;
    EXPECT_EQ(std::get<PageInput>(parsed), test.expected) << test.message;
  }
}

// Many strings are one step past a value accepted above: window 4294967296 no longer fits 32 bits,
// a choose index may be -1 but not -2, and modifiers 3 pass where 8 does not. An unknown field, a
// fraction and a number written as a string are refused too.
TEST(PageInputTest, RefusesMalformedAndOutOfBoundsInput) {
  // The message is well formed apart from its text, which is one character longer than
  // kMaxPageText, so the length alone must cause the refusal.
  const std::string longText = R"({"type":"text","window":1,"text":")" + std::string(kMaxPageText + 1, 'x') + R"("})";
  const std::string refused[] = {
      "",
      "not json",
      "[1]",
      R"({"window":1})",
      R"({"type":"click"})",
      R"({"type":"click","window":0})",
      R"({"type":"click","window":-5})",
      R"({"type":"click","window":4294967296})",
      R"({"type":"click","window":"1"})",
      R"({"type":"click","window":1.5})",
      R"({"type":"move","window":1})",
      R"({"type":"text","window":1})",
      R"({"type":"choose","window":1,"index":-2})",
      R"({"type":"choose","window":1,"index":1000001})",
      R"({"type":"choose","window":1,"index":1,"modifiers":8})",
      R"({"type":"key","window":1,"key":0})",
      R"({"type":"key","window":1,"key":255})",
      R"({"type":"scroll","window":1,"index":-1})",
      R"({"type":"scroll","window":1,"index":1000001})",
      R"({"type":"spin","window":1,"steps":0})",
      R"({"type":"spin","window":1,"steps":101})",
      R"({"type":"spin","window":1})",
      R"({"type":"expand","window":1,"index":-1})",
      R"({"type":"key","window":1,"key":83,"modifiers":8})",
      R"({"type":"key","window":1,"key":83,"modifiers":"ctrl"})",
      R"({"type":"command","window":1,"command":0})",
      R"({"type":"command","window":1,"command":65536})",
      R"({"type":"command","window":1})",
      R"({"type":"paste","window":1})",
      R"({"type":"drag","window":1,"x":5,"y":6,"tx":7,"ty":8})",
      R"({"type":"drag","window":1,"x":5,"y":6,"target":0,"tx":7,"ty":8})",
      R"({"type":"drag","window":1,"x":32768,"y":6,"target":2,"tx":7,"ty":8})",
      R"({"type":"drag","window":1,"x":5,"y":6,"target":2,"tx":7})",
      R"({"type":"indicator","window":1,"icon":0})",
      R"({"type":"indicator","window":1,"icon":-1,"button":0})",
      R"({"type":"indicator","window":1,"icon":65536,"button":0})",
      R"({"type":"indicator","window":1,"icon":0,"button":2})",
      R"({"type":"indicator","window":1,"button":0})",
      R"({"type":"dblclick","window":1,"index":-1})",
      R"({"type":"dblclick","window":1})",
      R"({"type":"context","window":1,"index":-2})",
      R"({"type":"context","window":1})",
      R"({"type":"focus"})",
      R"({"type":"focus","window":0})",
      R"({"type":"close"})",
      R"({"type":"move","window":1,"x":5})",
      R"({"type":"hover","window":1,"y":5})",
      R"({"type":"move","window":1,"x":5,"y":32768})",
      R"({"type":"move","window":1,"x":"5","y":6})",
      R"({"type":"click","window":1,"extra":{"deep":[1]}})",
      R"({"type":"viewport","width":1280})",
      R"({"type":"viewport","width":0,"height":800})",
      R"({"type":"viewport","width":1280,"height":32768})",
      R"({"type":"viewport","width":1280.5,"height":800})",
      "{\"type\":\"text\",\"window\":1,\"text\":\"\xff\"}",
      longText,
  };
  // EXPECT lets the loop go on after a failure, and the message is printed so that the failing
  // string can be told from the others.
  for (const auto& message : refused)
    EXPECT_TRUE(std::holds_alternative<PageInputError>(ParsePageInput(message))) << message;
}

// An empty result stands both for a cookie with an empty value and for no such cookie, so callers
// cannot tell the two apart.
TEST(PageInputTest, FindsTheSessionCookieAmongOthers) {
  // The space before the semicolon is not part of the value.
  EXPECT_EQ(FindCookie("a=1; nx_session=abc ; b=2", kSessionCookie), "abc");
  EXPECT_EQ(FindCookie("nx_session=", kSessionCookie), "");
  // The name must match as a whole: xnx_session merely ends with it, and the second entry has no
  // equals sign and so no value.
  EXPECT_EQ(FindCookie("xnx_session=abc;nx_session", kSessionCookie), "");
  EXPECT_EQ(FindCookie("", kSessionCookie), "");
}

// A target is one slash, one name and one known extension; only "/" is mapped, to index.html. The
// refused ones cover a parent folder, a subfolder, an empty name, a missing or unknown extension,
// an escape, a query and a second dot.
TEST(PageInputTest, ServesOnlyPlainNamesOfThePageFolder) {
  EXPECT_EQ(PageFileOf("/")->name, "index.html");
  EXPECT_EQ(PageFileOf("/page.js")->name, "page.js");
  EXPECT_EQ(PageFileOf("/page.css")->mediaType, "text/css; charset=utf-8");
  for (const char* target : {"", "page.js", "/../secret.js", "/a/b.js", "/.js", "/page", "/page.exe", "/p%2e.js",
                             "/page.js?x=1", "/page.min.js"})
    EXPECT_FALSE(PageFileOf(target)) << target;
}

// Just one spelling of a number is accepted, so leading zeros, a sign and trailing characters are
// refused. 4294967295 is the largest 32-bit value and the next one is refused, not wrapped round
// to 0.
TEST(PageInputTest, NamesAPictureOnlyByItsPlainNumber) {
  EXPECT_EQ(PictureNumberOf("/pictures/1.png"), 1u);
  EXPECT_EQ(PictureNumberOf("/pictures/4294967295.png"), 4294967295u);
  // The result is an optional, so the number 0 differs from a refusal, which holds no value.
  EXPECT_EQ(PictureNumberOf("/pictures/0.png"), 0u) << "a plain number, though it names no picture";
  for (const char* target : {"/pictures/00.png", "/pictures/01.png", "/pictures/4294967296.png", "/pictures/.png",
                             "/pictures/1.png?x", "/pictures/+1.png", "/pictures/1a.png", "/pictures//1.png",
                             "/pictures/1.PNG", "pictures/1.png", "/pictures/12345678901.png"})
    EXPECT_FALSE(PictureNumberOf(target)) << target;
}

}  // namespace
}  // namespace nx::ui::web
