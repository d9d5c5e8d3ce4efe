#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "common/contract/tag_group.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"
#include "server/project/system_tag_values.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::test {
namespace {

using model::test::RecordingItem;

// Local time is UTC for these tests.
class UtcZone {
 public:
  UtcZone() {
    if (const char* zone = std::getenv("TZ")) m_previous = zone;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (m_previous.empty())
      unsetenv("TZ");
    else
      setenv("TZ", m_previous.c_str(), 1);
    tzset();
  }

 private:
  std::string m_previous;
};

ULONGLONG FileTimeAt(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME time{year, month, 0, day, hour, minute, second, 0};
  FILETIME fileTime{};
  EXPECT_TRUE(SystemTimeToFileTime(&time, &fileTime));
  return win::FileTimeToTicks(fileTime);
}

// The value of the named system tag of the value list.
const CValue& ValueOf(const std::array<CValue, kSystemTagCount>& values, const WCHAR* name) {
  for (std::size_t i = 0; i < kSystemTagCount; ++i) {
    if (CString(kSystemTags[i].name) == CString(name)) return values[i];
  }
  ADD_FAILURE() << "no system tag " << Narrow(name);
  return values[0];
}

TEST(SystemTagValuesTest, DateAndTimeFields) {
  UtcZone utc;
  struct Case {
    WORD hour;
    DWORD hour12;
    bool pm;
    const WCHAR* time;
  };
  const Case cases[] = {
      {0, 0, false, u"12:30:05 AM"}, {1, 1, false, u"1:30:05 AM"},   {12, 12, true, u"12:30:05 PM"},
      {13, 1, true, u"1:30:05 PM"},  {23, 11, true, u"11:30:05 PM"},
  };
  for (const auto& c : cases) {
    SystemTagInputs inputs;
    inputs.utc = win::TicksToFileTime(FileTimeAt(2026, 3, 7, c.hour, 30, 5));
    const auto values = SystemTagValues(inputs);
    EXPECT_EQ(ValueOf(values, u"_Time_Hour").GetDWord(), c.hour12) << c.hour;
    EXPECT_EQ(ValueOf(values, u"_Time_Hour24").GetDWord(), c.hour) << c.hour;
    EXPECT_EQ(ValueOf(values, u"_Time_PM").GetBool(), c.pm) << c.hour;
    EXPECT_EQ(CString(ValueOf(values, u"_Time").bstrVal), CString(c.time)) << c.hour;
    EXPECT_EQ(ValueOf(values, u"_Time_Minute").GetDWord(), 30u);
    EXPECT_EQ(ValueOf(values, u"_Time_Second").GetDWord(), 5u);
    EXPECT_EQ(CString(ValueOf(values, u"_Date").bstrVal), CString(u"3/7/2026"));
    EXPECT_EQ(ValueOf(values, u"_Date_Month").GetDWord(), 3u);
    EXPECT_EQ(ValueOf(values, u"_Date_Day").GetDWord(), 7u);
    EXPECT_EQ(ValueOf(values, u"_Date_Year4").GetDWord(), 2026u);
    EXPECT_EQ(ValueOf(values, u"_Date_Year2").GetDWord(), 26u);
    EXPECT_EQ(ValueOf(values, u"_DateTime").vt, VT_DATE);
    EXPECT_EQ(ValueOf(values, u"_DateTime").GetDouble(), ValueOf(values, u"_DateTimeLocal").GetDouble());
  }
}

TEST(SystemTagValuesTest, ProjectNameAndCounts) {
  SystemTagInputs inputs;
  inputs.projectPath = u"C:\\Projects\\plant.opf";
  inputs.clientCount = 3;
  inputs.activeTagCount = 4;
  inputs.referencedTagCount = 5;
  auto values = SystemTagValues(inputs);
  EXPECT_EQ(CString(ValueOf(values, u"_ProjectName").bstrVal), CString(u"plant.opf"));
  EXPECT_EQ(CString(ValueOf(values, u"_FullProjectName").bstrVal), CString(u"C:\\Projects\\plant.opf"));
  EXPECT_EQ(ValueOf(values, u"_ClientCount").GetDWord(), 3u);
  EXPECT_EQ(ValueOf(values, u"_ActiveTagCount").GetDWord(), 4u);
  EXPECT_EQ(ValueOf(values, u"_TotalTagCount").GetDWord(), 5u);
  inputs.projectPath = u"plant.opf";
  values = SystemTagValues(inputs);
  EXPECT_EQ(CString(ValueOf(values, u"_ProjectName").bstrVal), CString(u"plant.opf"));
  inputs.projectPath.Empty();
  values = SystemTagValues(inputs);
  EXPECT_TRUE(CString(ValueOf(values, u"_ProjectName").bstrVal).IsEmpty());
}

class Clients final : public ClientCounter {
 public:
  DWORD GetClientCount() override { return count; }
  std::atomic<DWORD> count{0};
};

class SystemTagsTest : public ProjectTest {
 protected:
  SystemTagsTest() {
    hosts.clients = &clients;
    project.SetHosts(&hosts);
  }
  // The system-tag thread asks the client counter until the runtime stops.
  ~SystemTagsTest() override { project.Stop(); }
  // The stored value of the system tag.
  CValue Value(const WCHAR* name) {
    auto* tag = static_cast<CInternalTag*>(project.FindTag(CString(u"_System.") + name));
    EXPECT_NE(tag, nullptr) << Narrow(name);
    return tag != nullptr ? tag->GetValue() : CValue();
  }
  // Advances the tick by a second and waits until the system tag shows the number. The next
  // pass counts its second from the end of the pass before, which may still have been setting
  // its tags when the tick moved: the tick moves on again while the number is not there.
  bool WaitForNumber(const WCHAR* name, DWORD want) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int wait = 0; std::chrono::steady_clock::now() < deadline; ++wait) {
      if (wait % 50 == 0) tick.Advance(CProject::kSystemTagIntervalMs);
      if (Value(name).GetDWord() == want) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  UtcZone utc;
  Clients clients;
  ProjectHosts hosts;
};

TEST_F(SystemTagsTest, TheGroupHoldsTheEighteenTagsWithTheirFirstValues) {
  wallClock.Set(FileTimeAt(2026, 12, 18, 23, 30, 0));
  project.SetPath(u"C:\\Projects\\plant.opf");
  project.Start();
  CTagTable* tags = project.GetSystemGroup()->GetTagTable();
  ASSERT_EQ(tags->GetCount(), static_cast<int>(kSystemTagCount));
  for (const auto& definition : kSystemTags) {
    auto* tag = static_cast<CTag*>(tags->Find(definition.name));
    ASSERT_NE(tag, nullptr) << Narrow(definition.name);
    EXPECT_EQ(tag->GetRawDataType(), definition.type) << Narrow(definition.name);
    EXPECT_EQ(tag->GetReadWrite(), 0) << Narrow(definition.name);
    EXPECT_TRUE(tag->IsInternal());
  }
  EXPECT_EQ(Value(u"Date_Year2").GetDWord(), 26u);
  EXPECT_EQ(Value(u"_Date_Year2").GetDWord(), 26u);
  EXPECT_EQ(Value(u"Time_Hour").GetDWord(), 11u);
  EXPECT_EQ(CString(Value(u"ProjectName").bstrVal), CString(u"plant.opf"));
}

TEST_F(SystemTagsTest, EverySecondTheTagsShowTheClockAndTheCounts) {
  wallClock.Set(FileTimeAt(2026, 12, 18, 0, 30, 0));
  project.Start();
  EXPECT_EQ(Value(u"Time_Hour").GetDWord(), 0u);
  EXPECT_FALSE(Value(u"Time_PM").GetBool());

  wallClock.Set(FileTimeAt(2026, 12, 18, 12, 30, 1));
  ASSERT_TRUE(WaitForNumber(u"Time_Second", 1));
  EXPECT_EQ(Value(u"Time_Hour").GetDWord(), 12u);
  EXPECT_EQ(Value(u"Time_Hour24").GetDWord(), 12u);
  EXPECT_TRUE(Value(u"Time_PM").GetBool());

  clients.count = 3;
  RecordingItem first, second;
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = 0, complex = 0;
  ASSERT_TRUE(project.ResolveItem(u"Channel1.Device1.Tag1", type, writable, 0, complex, &first));
  ASSERT_TRUE(project.ResolveItem(u"Channel1.Device1.Tag1", type, writable, 0, complex, &second));
  project.ActivateItem(&first, TRUE);
  wallClock.AdvanceMs(1000);
  ASSERT_TRUE(WaitForNumber(u"Time_Second", 2));
  // A pass sets its tags one after the other: once the next pass shows its second, the one
  // before has set every count.
  wallClock.AdvanceMs(1000);
  ASSERT_TRUE(WaitForNumber(u"Time_Second", 3));
  EXPECT_EQ(Value(u"ClientCount").GetDWord(), 3u);
  EXPECT_EQ(Value(u"TotalTagCount").GetDWord(), 1u);
  EXPECT_EQ(Value(u"ActiveTagCount").GetDWord(), 1u);
  project.ReleaseItem(&first);
  project.ReleaseItem(&second);
}

TEST_F(SystemTagsTest, AnActiveItemOfASystemTagGetsEveryUpdate) {
  wallClock.Set(FileTimeAt(2026, 12, 18, 8, 0, 0));
  project.Start();
  RecordingItem item;
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = 0, complex = 0;
  ASSERT_TRUE(project.ResolveItem(u"_System.Time_Second", type, writable, 0, complex, &item));
  EXPECT_EQ(type, DATATYPE_DWORD);
  EXPECT_EQ(writable, 0);
  project.ActivateItem(&item, TRUE);
  wallClock.AdvanceMs(1000);
  ASSERT_TRUE(WaitForNumber(u"Time_Second", 1));
  project.Stop();
  ASSERT_GE(item.updates.size(), 2u);
  EXPECT_EQ(item.updates.back().value.GetDWord(), 1u);
  project.Start();
}

}  // namespace
}  // namespace nx::project::test
