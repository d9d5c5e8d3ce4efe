/*
 * Pins down how a rate, a count with a resolution, converts to 32-bit milliseconds and how it is
 * stored. The first tests cover the overflow limits of conversion and Set, the others the binary
 * and XML forms. Each round trip loads into a fresh CRate whose default is one second, so a load
 * that changed nothing would be noticed.
 */
#include "server/model/tags/rate.h"

#include <gtest/gtest.h>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/model/tags/tests/tag_test_support.h"

namespace {

TEST(RateTest, MillisecondsPerResolution) {
  struct Case {
    DWORD rate;
    DWORD resolution;
    DWORD ms;
  };
  // Pairs sit on either side of the DWORD limit of 4294967295. 1193 hours are 1193 * 3600000 =
  // 4294800000 and fit; 1194 hours would be 4298400000, so 0 is expected instead of a wrapped
  // number. Resolution 5 also has to give 0.
  const Case cases[] = {
      {2, CRate::kMinutes, 120000},
      {1193, CRate::kHours, 4294800000u},
      {1194, CRate::kHours, 0},
      {4294967, CRate::kSeconds, 4294967000u},
      {4294968, CRate::kSeconds, 0},
      {71582, CRate::kMinutes, 4294920000u},
      {49, CRate::kDays, 4233600000u},
      {50, CRate::kDays, 0},
      {4294967295u, CRate::kMilliseconds, 4294967295u},
      {1, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CRate::ToMilliseconds(c.rate, c.resolution), c.ms) << c.rate << " " << c.resolution;
  }
}

TEST(RateTest, SetRefusesRatesThatDoNotFit) {
  CRate rate;
  EXPECT_EQ(rate.GetMilliseconds(), 1000u) << "one second when new";
  EXPECT_FALSE(rate.Set(50, CRate::kDays));
  // The refused Set must leave the earlier rate untouched.
  EXPECT_TRUE(rate.IsEqual(1, CRate::kSeconds));
  EXPECT_TRUE(rate.Set(49, CRate::kDays));
  // A count of 0 is accepted even with 9 as the resolution.
  EXPECT_TRUE(rate.Set(0, 9));
  // Above 2147483647, so a signed 32-bit step on the way would show up here.
  EXPECT_TRUE(rate.Set(4000000000u, CRate::kMilliseconds));
  DWORD count = 0, resolution = 0;
  EXPECT_TRUE(rate.Get(&count, &resolution));
  EXPECT_EQ(count, 4000000000u);
  EXPECT_EQ(resolution, CRate::kMilliseconds);
}

TEST(RateTest, BinaryRecordRoundTrips) {
  CRate saved;
  saved.Set(15, CRate::kMinutes);
  CMemFile file;
  ASSERT_TRUE(saved.Save(&file));
  EXPECT_EQ(file.GetLength(), 10u);
  // Saving leaves the position at the end, so loading needs the rewind.
  file.SeekToBegin();
  CRate loaded;
  ASSERT_TRUE(loaded.Load(&file));
  EXPECT_TRUE(loaded.IsEqual(15, CRate::kMinutes));
}

bool LoadXml(CRate& rate, const std::u16string& children) {
  CXmlFile xml;
  // EXPECT and not ASSERT, because ASSERT macros work only in functions returning void.
  EXPECT_TRUE(xml.OpenFragment((u"<Owner>" + children + u"</Owner>").c_str()));
  return rate.Load(&xml, xml.GetElement(nullptr, nullptr, u"Owner", false), nullptr);
}

TEST(RateTest, XmlResolutionNames) {
  CRate rate;
  // Upper case must match too, although saving writes the name in lower case.
  ASSERT_TRUE(LoadXml(rate, u"<Rate>3</Rate><Resolution>MINUTES</Resolution>"));
  EXPECT_TRUE(rate.IsEqual(3, CRate::kMinutes));
  // An unknown resolution name is no failure: the count is kept and seconds are used. A missing
  // element, as below, does fail the load.
  ASSERT_TRUE(LoadXml(rate, u"<Rate>4</Rate><Resolution>fortnights</Resolution>"));
  EXPECT_TRUE(rate.IsEqual(4, CRate::kSeconds));
  EXPECT_FALSE(LoadXml(rate, u"<Rate>4</Rate>"));
  EXPECT_FALSE(LoadXml(rate, u"<Resolution>days</Resolution>"));
}

TEST(RateTest, XmlRoundTrip) {
  CRate saved;
  saved.Set(7, CRate::kHours);
  nx::model::test::XmlDocument document;
  ASSERT_TRUE(document.Write(u"Owner", [&](CXmlFile& xml, void* root) { return saved.Save(&xml, root, nullptr); }));
  // The search text has no white space between the elements, so it fixes their order and adjacency
  // as well as their content.
  EXPECT_NE(document.Text().find("<Rate>7</Rate><Resolution>hours</Resolution>"), std::string::npos);
  CXmlFile xml;
  CRate loaded;
  ASSERT_TRUE(loaded.Load(&xml, document.OpenRoot(xml), nullptr));
  EXPECT_TRUE(loaded.IsEqual(7, CRate::kHours));
}

}  // namespace
