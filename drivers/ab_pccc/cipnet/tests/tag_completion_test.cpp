#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/ab_pccc/cipnet/tests/logix_tag_fixture.h"

namespace nx::cipnet {
namespace {

// What the wrappers asked of the framework, in order.
struct Report {
  std::string service;
  CScanTag* tag = nullptr;
  bool success = false;
  std::u16string text;  // the value of a string tag's update
  bool operator==(const Report&) const = default;
};
std::vector<Report> g_reports;

Report Did(std::string service, CScanTag* tag, bool success = false, std::u16string text = u"") {
  return {std::move(service), tag, success, std::move(text)};
}

std::u16string TextOf(const CScanTag* tag) {
  return tag->value.vt == VT_BSTR && tag->value.bstrVal != nullptr ? std::u16string(tag->value.bstrVal) : u"";
}

const TagReports kRecorded{
    [](CScanTag* t, bool, const WORD*, const FILETIME*) { g_reports.push_back(Did("update", t, true, TextOf(t))); },
    [](CScanTag* t, bool, bool) { g_reports.push_back(Did("readFailed", t)); },
    [](CScanTag* t, bool) { g_reports.push_back(Did("readSucceeded", t, true)); },
    [](CScanTag* t, const WORD*, const FILETIME*) { g_reports.push_back(Did("invalidate", t)); },
    [](CScanTag* t) { g_reports.push_back(Did("deactivate", t)); },
    [](CScanTag* t) { g_reports.push_back(Did("illegalAddress", t)); },
    [](CScanTag* t, bool success, bool, DWORD, bool) { g_reports.push_back(Did("write", t, success)); },
    [](CScanTag*, bool, bool) {},
    [](CScanTag* t) { g_reports.push_back(Did("reschedule", t)); },
    [](CScanTag* t) { g_reports.push_back(Did("release", t)); },
};

struct RecordedQueue final : CompanionQueue {
  void QueueLengthWrite(CScanTag& companion) override { writes.push_back(&companion); }
  void QueueLengthRead(CScanTag& companion) override { reads.push_back(&companion); }
  std::vector<CScanTag*> writes;
  std::vector<CScanTag*> reads;
};

class TagCompletionTest : public LogixTagFixture {
 protected:
  TagCompletionTest() { g_reports.clear(); }

  CScanTag* StringTag(const WCHAR* address = u"MyString.DATA/82") {
    CScanTag* tag = Attach(address, DATATYPE_STRING);
    EXPECT_NE(tag, nullptr);
    return tag;
  }
  static CScanTag* Companion(CScanTag& tag) {
    CScanTag* companion = nullptr;
    TagRegistry().With(AreaOf(tag).owned, [&](LogixTagOwned& owned) { companion = owned.lengthTag.get(); });
    return companion;
  }

  RecordedQueue queue_;
  TagCompletion completion_{kRecorded, queue_};
};

TEST_F(TagCompletionTest, AStringReadIsCutAtItsLength) {
  const struct {
    DWORD length;
    const char16_t* want;
  } cases[] = {{3, u"abc"}, {0, u""}, {82, u"abcdef"}, {90, u"abcdef"}, {6, u"abcdef"}};
  for (const auto& c : cases) {
    CScanTag* tag = StringTag();
    CScanTag* companion = Companion(*tag);
    ASSERT_NE(companion, nullptr);
    tag->value.SetStringA("abcdef");
    g_reports.clear();
    completion_.UpdateTagValue(*tag, true);
    EXPECT_TRUE(g_reports.empty()) << "nothing reported before the length";
    ASSERT_EQ(queue_.reads.back(), companion);
    companion->value.SetDWord(c.length);
    completion_.SucceedTagRead(*companion, true);
    EXPECT_EQ(g_reports, (std::vector<Report>{Did("update", tag, true, c.want)})) << c.length;
  }
}

TEST_F(TagCompletionTest, AStringWithoutItsLengthKeepsItsCharacters) {
  CScanTag* tag = StringTag();
  CScanTag* companion = Companion(*tag);
  tag->value.SetStringA("abcdef");
  completion_.UpdateTagValue(*tag, true);
  completion_.FailTagRead(*companion, true, true);
  EXPECT_EQ(g_reports, (std::vector<Report>{Did("update", tag, true, u"abcdef")}));
  g_reports.clear();
  completion_.FailTagRead(*companion, true, true);
  EXPECT_EQ(g_reports, (std::vector<Report>{Did("readFailed", companion)})) << "no longer finishing the string";

  // A string tag without a companion is reported as it is.
  CScanTag* plain = StringTag(u"Text/10");
  ASSERT_EQ(Companion(*plain), nullptr);
  g_reports.clear();
  completion_.UpdateTagValue(*plain, true);
  EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(TagCompletionTest, AStringWriteCompletesAfterItsLengthWrite) {
  CScanTag* tag = StringTag();
  CScanTag* companion = Companion(*tag);
  tag->writeValue.SetString(u"hello");
  AreaOf(*tag).Set(kTagForceSymbolic, true);
  device_.attempts = 3;
  completion_.CompleteTagWrite(*tag, true, true, true, false);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_FALSE(AreaOf(*tag).Has(kTagForceSymbolic));
  EXPECT_EQ(AreaOf(*tag).attemptsLeft, 3);
  ASSERT_EQ(queue_.writes, std::vector<CScanTag*>{companion});
  EXPECT_TRUE(companion->flags.writeRequest);
  EXPECT_EQ(companion->writeValue.vt, VT_UI4);
  EXPECT_EQ(companion->writeValue.ulVal, 5u);

  completion_.CompleteTagWrite(*companion, true, true, true, false);
  EXPECT_EQ(g_reports, (std::vector<Report>{Did("write", tag, true)}));
  EXPECT_FALSE(companion->flags.writeRequest);
  EXPECT_EQ(companion->writeValue.vt, VT_EMPTY);

  // A failed DATA write completes at once; a failed LEN write fails the string's write.
  g_reports.clear();
  completion_.CompleteTagWrite(*tag, false, true, true, true);
  completion_.CompleteTagWrite(*tag, true, true, true, false);
  completion_.CompleteTagWrite(*companion, false, true, true, true);
  EXPECT_EQ(g_reports, (std::vector<Report>{Did("write", tag, false), Did("write", tag, false)}));

  // The length is at most the string length.
  CScanTag* shorter = StringTag(u"Short.DATA/3");
  shorter->writeValue.SetString(u"hello");
  completion_.CompleteTagWrite(*shorter, true, true, true, false);
  EXPECT_EQ(Companion(*shorter)->writeValue.ulVal, 3u);
}

TEST_F(TagCompletionTest, FailuresByDataTypeAndCause) {
  CScanTag* text = StringTag(u"Text/10");
  CScanTag* number = Attach(u"Counter");
  const struct {
    CScanTag* tag;
    bool badAddress;
    const char* want;
  } cases[] = {
      {text, true, "deactivate"},
      {number, true, "illegalAddress"},
      {text, false, "invalidate"},
      {number, false, "readFailed"},
  };
  for (const auto& c : cases) {
    g_reports.clear();
    completion_.ReportTagFailure(*c.tag, c.badAddress, true, true);
    EXPECT_EQ(g_reports, (std::vector<Report>{Did(c.want, c.tag)})) << c.want;
  }
}

TEST_F(TagCompletionTest, AReleasedStringTagTakesItsCompanionAlong) {
  const std::size_t before = TagRegistry().Count();
  CScanTag* tag = StringTag();
  EXPECT_EQ(TagRegistry().Count(), before + 2);
  const CScanTag* companion = Companion(*tag);
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->dataType, DATATYPE_DWORD);
  EXPECT_TRUE(AreaOf(*companion).Has(kTagSymbolicRequest | kTagValueKnown));
  EXPECT_EQ(AreaOf(*companion).cipType, 0xC4);
  std::vector<std::uint8_t> path;
  TagRegistry().With(AreaOf(*companion).owned, [&](LogixTagOwned& owned) { path = owned.requestPath; });
  EXPECT_EQ(path,
            (std::vector<std::uint8_t>{0x91, 8, 'M', 'y', 'S', 't', 'r', 'i', 'n', 'g', 0x91, 3, 'L', 'E', 'N', 0}));
  ReleaseLogixTag(*tag);
  EXPECT_EQ(TagRegistry().Count(), before);
}

}  // namespace
}  // namespace nx::cipnet
