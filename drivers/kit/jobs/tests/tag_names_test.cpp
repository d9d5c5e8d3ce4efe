/*
 * Pins down the text helpers for tag names: collapsing doubled quotes, counting digits and wording
 * the message about a renamed tag.
 */
#include "drivers/kit/jobs/tag_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::kit {
namespace {

TEST(TagNames, DoubledQuotesBecomeOne) {
  struct Case {
    std::u16string in, out;
  };
  // Quotes are paired from the left and an odd one stays: three in a row become two, one from the
  // pair and the one left over.
  for (const Case& c : std::vector<Case>{{u"", u""},
                                         {u"plain", u"plain"},
                                         {u"a \"\"b\"\" c", u"a \"b\" c"},
                                         {u"\"\"\"\"", u"\"\""},
                                         {u"\"\"\"", u"\"\""},
                                         {u"one \" stays", u"one \" stays"}}) {
    std::u16string text = c.in;
    UnDoubleQuotes(text);
    EXPECT_EQ(text, c.out);
  }
}

TEST(TagNames, DigitCounts) {
  EXPECT_EQ(CountDecimalDigits(0), -1);
  EXPECT_EQ(CountDecimalDigits(9), 1);
  EXPECT_EQ(CountDecimalDigits(10), 2);
  EXPECT_EQ(CountDecimalDigits(65535), 5);
  EXPECT_EQ(CountDecimalDigits(4000000000u), 7);
}

TEST(TagNames, RenamedMessagesOfTagsAndArrays) {
  std::vector<std::u16string> logged;
  // The type is checked inside the callback, so each of the three messages must be logged as
  // information.
  const ImportLog log = [&](const std::u16string& text, int type) {
    EXPECT_EQ(type, kImportInformation);
    logged.push_back(text);
  };
  // Two values of -1 mean a plain tag. A 2 alone gives the suffix _XX; 0 with 3 gives _X_YYY, so 0
  // still shows one X.
  LogTagRenamed(log, u"new", u"old", -1, -1);
  LogTagRenamed(log, u"new", u"old", 2, -1);
  LogTagRenamed(log, u"new", u"old", 0, 3);
  EXPECT_EQ(logged, (std::vector<std::u16string>{
                        u"Database Error: Tag 'old' exceeds 256 characters.  Tag renamed to 'new'.",
                        u"Database Error: Array tags 'old_XX' exceed 256 characters.  Tags renamed to 'new_XX'.",
                        u"Database Error: Array tags 'old_X_YYY' exceed 256 characters.  Tags renamed to "
                        u"'new_X_YYY'.",
                    }));
}

}  // namespace
}  // namespace nx::kit
