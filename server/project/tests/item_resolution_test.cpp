#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "server/computed/complex_tag.h"
#include "server/computed/derived_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/project/client_tag.h"
#include "server/project/item_suffix.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::test {
namespace {

using model::test::RecordingItem;

TEST(ItemSuffixTest, Grammar) {
  struct Case {
    const WCHAR* itemId;
    bool valid;
    DATATYPE type = DATATYPE_DEFAULT;  // after the call, from Default
    DWORD rate = 7;                    // after the call, from 7
  };
  const Case cases[] = {
      {u"C.D.R1", true, DATATYPE_DEFAULT, 7},
      {u"C.D.R1@Word", true, DATATYPE_WORD, 7},
      {u"C.D.R1@word", true, DATATYPE_WORD, 7},
      {u"C.D.R1@500", true, DATATYPE_DEFAULT, 500},
      {u"C.D.R1@ Word , 500 ", true, DATATYPE_WORD, 500},
      {u"C.D.R1@500,Float", true, DATATYPE_FLOAT, 500},
      {u"C.D.R1@\tLBCD,0", true, DATATYPE_LBCD, 0},
      {u"C.D.R1@", false},
      {u"C.D.R1@   ", false},
      {u"C.D.R1@Word,", false},
      {u"C.D.R1@500,", false},
      {u"C.D.R1@500, ", false},
      {u"C.D.R1@Word 500", false},
      {u"C.D.R1@Integer", false},
      {u"C.D.R1@5x", false},
      {u"C.D.R1@Word,Float", false},
      {u"C.D.R1@5,6", false},
      {u"C.D.R1@Wo rd", false},
      {u"C.D.R1@Default", false},
      {u"C.D.R1@Word;", false},
      {u"C.D.R1@Word@500", false},
  };
  for (const auto& c : cases) {
    DATATYPE type = DATATYPE_DEFAULT;
    DWORD rate = 7;
    EXPECT_EQ(ParseItemSuffix(c.itemId, rate, type), c.valid) << Narrow(c.itemId);
    if (!c.valid) continue;
    EXPECT_EQ(type, c.type) << Narrow(c.itemId);
    EXPECT_EQ(rate, c.rate) << Narrow(c.itemId);
  }
  DATATYPE type = DATATYPE_DEFAULT;
  DWORD rate = 0;
  EXPECT_FALSE(ParseItemSuffix((CString(u"C.D.R1@") + CString(u'A', 32)), rate, type)) << "32 letters";
  const CString longSuffix = CString(u"C.D.R1@Word") + CString(u' ', 251) + CString(u"x");
  EXPECT_TRUE(ParseItemSuffix(longSuffix, rate, type)) << "what lies past 255 characters is cut off";
}

class ItemResolutionTest : public ProjectTest {
 protected:
  // Resolves with an item; the type and writable that come back, or nothing.
  struct Result {
    BOOL resolved;
    DATATYPE type;
    int writable;
    int complex;
  };
  Result Resolve(const WCHAR* itemId, CItem* item, DATATYPE type = DATATYPE_DEFAULT, DWORD rate = 0) {
    Result result{FALSE, type, 1, -1};
    result.resolved = project.ResolveItem(itemId, result.type, result.writable, rate, result.complex, item);
    return result;
  }
  CString NameOf(CItem& item) { return item.GetTag() != nullptr ? CString(item.GetTag()->GetName()) : CString(); }
};

TEST_F(ItemResolutionTest, ItemsShareAClientTagPerAddressTypeAccessAndRate) {
  project.Start();
  driver.TakeCalls();
  RecordingItem first, second, faster;
  ASSERT_TRUE(Resolve(u"Channel1.Device1.Tag1", &first).resolved);
  EXPECT_EQ(NameOf(first), CString(u"!R1!5,1,100"));
  EXPECT_TRUE(first.GetTag()->IsClientTag());
  EXPECT_EQ(first.GetDevice(), device);
  EXPECT_EQ(first.GetChannel(), channel);
  EXPECT_EQ(device->FindClientTag(u"!R1!5,1,100"), first.GetTag());
  EXPECT_EQ(static_cast<CDynamicTag*>(first.GetTag())->GetTopic(), CString(u"_ddedata"));
  ASSERT_TRUE(Resolve(u"channel1.device1.tag1", &second).resolved);
  EXPECT_EQ(second.GetTag(), first.GetTag()) << "the same client tag";
  ASSERT_TRUE(Resolve(u"Channel1.Device1.Tag1", &faster, DATATYPE_DEFAULT, 500).resolved);
  EXPECT_EQ(NameOf(faster), CString(u"!R1!5,1,500"));
  EXPECT_EQ(driver.TakeCalls(), "fn_AddTag fn_AddTag") << "each client tag registers once";
  EXPECT_EQ(project.GetReferencedTagCount(), 2u);
  EXPECT_EQ(tag1->GetRefCount(), 0u) << "the configured tag itself takes no item";
  for (CItem* item : {static_cast<CItem*>(&first), static_cast<CItem*>(&second), static_cast<CItem*>(&faster)})
    project.ReleaseItem(item);
}

TEST_F(ItemResolutionTest, TheRateComesFromTheRequestTheTopicAliasOrTheTag) {
  tag1->SetScanRate(300);
  project.Start();
  RecordingItem plain, throughAlias, requested;
  ASSERT_TRUE(Resolve(u"Channel1.Device1.Tag1", &plain).resolved);
  EXPECT_EQ(NameOf(plain), CString(u"!R1!5,1,300"));
  AddAlias(u"Channel1_Device1", u"Channel1.Device1", 250);
  ASSERT_TRUE(Resolve(u"Channel1.Device1.Tag1", &throughAlias).resolved);
  EXPECT_EQ(NameOf(throughAlias), CString(u"!R1!5,1,250"));
  EXPECT_EQ(static_cast<CDynamicTag*>(throughAlias.GetTag())->GetTopic(), CString(u"Channel1_Device1"));
  ASSERT_TRUE(Resolve(u"Channel1.Device1.Tag1", &requested, DATATYPE_DEFAULT, 1000).resolved);
  EXPECT_EQ(NameOf(requested), CString(u"!R1!5,1,1000"));
  for (CItem* item : {static_cast<CItem*>(&plain), static_cast<CItem*>(&throughAlias), static_cast<CItem*>(&requested)})
    project.ReleaseItem(item);
}

TEST_F(ItemResolutionTest, DynamicAddresses) {
  AddAlias(u"MyAlias", u"Channel1.Device1", 0);
  AddAlias(u"Slow", u"Channel1.Device1", 2000);
  AddAlias(u"Plant.Line", u"Channel1.Device1", 0);
  project.Start();
  struct Case {
    const WCHAR* itemId;
    DWORD rate;
    const WCHAR* clientTag;  // null: the resolution fails
    DATATYPE type = DATATYPE_DEFAULT;
  };
  const Case cases[] = {
      {u"Channel1.Device1.R40001@Word,500", 0, u"!R40001!5,1,500", DATATYPE_WORD},
      {u"Channel1.Device1.R40001@Word,500", 1000, u"!R40001!5,1,1000", DATATYPE_WORD},
      {u"Channel1.Device1.R40001@Float", 0, u"!R40001!8,1,100", DATATYPE_FLOAT},
      {u"Channel1.Device1.r40002", 0, u"!R40002!5,1,100", DATATYPE_WORD},
      {u"Channel1.Device1.\"R40001\" trailing words", 0, u"!R40001!5,1,100", DATATYPE_WORD},
      {u"Channel1.Device1.  R40003  ", 0, u"!R40003!5,1,100", DATATYPE_WORD},
      {u"MyAlias.R7", 0, u"!R7!5,1,100", DATATYPE_WORD},
      {u"Slow.R7", 0, u"!R7!5,1,2000", DATATYPE_WORD},
      {u"MyAlias.Tag1", 0, u"!R1!5,1,100", DATATYPE_WORD},
      {u"Plant.Line.R8", 0, u"!R8!5,1,100", DATATYPE_WORD},
      {u"Plant.Line.R8@Float", 0, u"!R8!8,1,100", DATATYPE_FLOAT},
      {u"Channel1.Device1.Tag1@Word", 0, nullptr},
      {u"Channel1.Device1.X1", 0, nullptr},
      {u"Channel1.Device1.\"R1", 0, nullptr},
      {u"Channel1.Device1.R1@Integer", 0, nullptr},
      {u"Channel1.Device1.", 0, nullptr},
      {u"Channel1.Device1", 0, nullptr},
      {u"Channel1", 0, nullptr},
      {u"Channel1.Nobody.R1", 0, nullptr},
      {u"Nowhere.Device1.R1", 0, nullptr},
      {u"", 0, nullptr},
  };
  for (const auto& c : cases) {
    RecordingItem item;
    const Result result = Resolve(c.itemId, &item, DATATYPE_DEFAULT, c.rate);
    EXPECT_EQ(result.resolved, c.clientTag != nullptr) << Narrow(c.itemId);
    if (c.clientTag == nullptr) {
      EXPECT_EQ(item.GetTag(), nullptr) << Narrow(c.itemId);
      continue;
    }
    EXPECT_EQ(NameOf(item), CString(c.clientTag)) << Narrow(c.itemId);
    EXPECT_EQ(result.type, c.type) << Narrow(c.itemId);
    project.ReleaseItem(&item);
  }
}

TEST_F(ItemResolutionTest, AStoppedChannelValidatesButTakesNoItem) {
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = -1, complex = -1;
  EXPECT_TRUE(project.AddItemReference(u"Channel1.Device1.Tag1", type, writable, 0, complex));
  EXPECT_EQ(type, DATATYPE_WORD);
  EXPECT_EQ(writable, 1);
  EXPECT_EQ(complex, 0);
  EXPECT_TRUE(project.AddItemReference(u"Channel1.Device1.R9@Short", type, writable, 0, complex));
  EXPECT_EQ(type, DATATYPE_SHORT);
  RecordingItem item;
  EXPECT_FALSE(Resolve(u"Channel1.Device1.Tag1", &item).resolved);
  EXPECT_FALSE(Resolve(u"Channel1.Device1.R9", &item).resolved);
  EXPECT_EQ(item.GetTag(), nullptr);
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 0);
}

TEST_F(ItemResolutionTest, ValidationOfAConfiguredTag) {
  CTag* insisting = AddTag(*device, u"Insisting", u"R2", DATATYPE_SHORT);
  insisting->SetRespectGUIDataType(1);
  AddTag(*device, u"Array", u"R3", DATATYPE_WORD_ARRAY);
  CTag* scaled = AddTag(*device, u"Scaled", u"R4", DATATYPE_WORD);
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  scaling.ScaledDataType = DATATYPE_FLOAT;
  scaled->SetScaling(&scaling);
  struct Case {
    const WCHAR* itemId;
    DATATYPE requested;
    DATATYPE want;
  };
  const Case cases[] = {
      {u"Channel1.Device1.Insisting", DATATYPE_LONG, DATATYPE_SHORT},
      {u"Channel1.Device1.Tag1", DATATYPE_DEFAULT, DATATYPE_WORD},
      {u"Channel1.Device1.Tag1", DATATYPE_LONG, DATATYPE_LONG},
      {u"Channel1.Device1.Tag1", DATATYPE_WORD_ARRAY, DATATYPE_WORD},
      {u"Channel1.Device1.Array", DATATYPE_WORD, DATATYPE_WORD_ARRAY},
      {u"Channel1.Device1.Scaled", DATATYPE_DOUBLE, DATATYPE_DOUBLE},
      {u"Channel1.Device1.Scaled", DATATYPE_STRING, DATATYPE_FLOAT},
  };
  for (const auto& c : cases) {
    DATATYPE type = c.requested;
    int writable = -1, complex = -1;
    EXPECT_TRUE(project.AddItemReference(c.itemId, type, writable, 0, complex)) << Narrow(c.itemId);
    EXPECT_EQ(type, c.want) << Narrow(c.itemId) << " asked " << c.requested;
  }
}

TEST_F(ItemResolutionTest, EngineeringRangeByClientDataType) {
  project.Start();
  constexpr double kUntouched = -7;
  struct Case {
    const WCHAR* suffix;
    double low, high;
  };
  const Case cases[] = {
      {u"@Char", -128, 127},
      {u"@Byte", 0, 255},
      {u"@Short", -32768, 32767},
      {u"@Word", 0, 65535},
      {u"@BCD", 0, 65535},
      {u"@Long", -2147483648.0, 2147483647.0},
      {u"@DWord", 0, 4294967295.0},
      {u"@LBCD", 0, 4294967295.0},
      {u"@Float", -3.4028234663852886e38, 3.4028234663852886e38},
      {u"@Double", std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()},
      {u"@String", kUntouched, kUntouched},
      {u"@Boolean", kUntouched, kUntouched},
      {u"@Date", kUntouched, kUntouched},
  };
  for (const auto& c : cases) {
    RecordingItem item;
    item.SetEngineeringRange(kUntouched, kUntouched);
    ASSERT_TRUE(Resolve(CString(u"Channel1.Device1.R1") + c.suffix, &item).resolved) << Narrow(c.suffix);
    EXPECT_EQ(item.GetEngineeringLow(), c.low) << Narrow(c.suffix);
    EXPECT_EQ(item.GetEngineeringHigh(), c.high) << Narrow(c.suffix);
    project.ReleaseItem(&item);
  }
  CTag* scaled = AddTag(*device, u"Scaled", u"R4", DATATYPE_WORD);
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  scaling.ScaledLow = -5;
  scaling.ScaledHigh = 50;
  scaled->SetScaling(&scaling);
  RecordingItem item;
  ASSERT_TRUE(Resolve(u"Channel1.Device1.Scaled", &item).resolved);
  EXPECT_EQ(item.GetEngineeringLow(), -5);
  EXPECT_EQ(item.GetEngineeringHigh(), 50);
  EXPECT_EQ(NameOf(item), CString(u"!R4!5,1,100 [0,1000->-5,50]@9,1,0,0,0"));
  project.ReleaseItem(&item);
}

TEST_F(ItemResolutionTest, AdvancedTags) {
  auto* complexTag = new CAdvancedComplexTag();
  complexTag->SetName(u"Batch");
  project.GetAdvancedTagRoot().AddTag(complexTag, false);
  auto* derived = new CAdvancedDerivedTag();
  derived->SetName(u"Sum");
  project.GetAdvancedTagRoot().AddTag(derived, false);
  RecordingItem first, second;
  const Result complexResult = Resolve(u"_AdvancedTags.Batch", &first);
  EXPECT_TRUE(complexResult.resolved);
  EXPECT_EQ(complexResult.complex, 1);
  EXPECT_EQ(project.GetReferencedTagCount(), 1u);
  const Result derivedResult = Resolve(u"_advancedtags.sum", &second);
  EXPECT_TRUE(derivedResult.resolved);
  EXPECT_EQ(derivedResult.complex, 0);
  EXPECT_EQ(project.GetReferencedTagCount(), 2u);
  EXPECT_TRUE(project.ReleaseItem(&first));
  EXPECT_TRUE(project.ReleaseItem(&second));
  EXPECT_FALSE(project.ReleaseItem(&second));
  EXPECT_EQ(project.GetReferencedTagCount(), 0u);
  RecordingItem missing;
  EXPECT_FALSE(Resolve(u"_AdvancedTags.Nothing", &missing).resolved);
}

TEST_F(ItemResolutionTest, ClientsAskingAtOnceShareOneNewClientTag) {
  project.Start();
  driver.TakeCalls();
  constexpr int kThreads = 8;
  std::vector<RecordingItem> items(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { EXPECT_TRUE(Resolve(u"Channel1.Device1.R77", &items[t]).resolved); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 1);
  const std::string calls = driver.TakeCalls();
  EXPECT_EQ(calls.find("fn_AddTag"), calls.rfind("fn_AddTag")) << "registered once: " << calls;
  EXPECT_NE(calls.find("fn_AddTag"), std::string::npos);
  EXPECT_EQ(project.GetReferencedTagCount(), 1u);
  threads.clear();
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { EXPECT_TRUE(project.ReleaseItem(&items[t])); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 0);
  EXPECT_EQ(project.GetReferencedTagCount(), 0u);
}

TEST_F(ItemResolutionTest, ARefusedClientTagIsNotKept) {
  project.Start();
  driver.SetAddTagResult(0);
  RecordingItem item;
  EXPECT_FALSE(Resolve(u"Channel1.Device1.Tag1", &item).resolved);
  EXPECT_EQ(item.GetTag(), nullptr);
  EXPECT_EQ(item.GetChannel(), nullptr);
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 0);
  EXPECT_EQ(project.GetReferencedTagCount(), 0u);
}

}  // namespace
}  // namespace nx::project::test
