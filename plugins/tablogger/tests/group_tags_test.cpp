// A log group's internal tags: created under "_Tablogger.<group>" with their first values,
// the insertion count split in two 32-bit halves, and client writes reaching the group that
// added the tag last.
#include "plugins/tablogger/runtime/group_tags.h"

#include <gtest/gtest.h>

#include "plugins/tablogger/runtime/runtime_executive.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {
namespace {

class RecordingWriter final : public InternalTagWriter {
 public:
  void OnInternalTagWrite(CTag*, const VARIANT&, DWORD) override { ++writes; }
  int writes = 0;
};

TEST(GroupTags, FirstValuesCountHalvesAndWritesToTheLatestWriter) {
  FakeLoggerHost host;
  RuntimeExecutive runtime(&host, std::make_shared<ConfigLocation>(), u"", nullptr);
  GroupTags tags;
  auto first = std::make_shared<RecordingWriter>();
  tags.Create(runtime, u"Line1", u"Filling line", first);
  EXPECT_EQ(host.Value(u"_Tablogger.Line1._Enabled"), 0);
  EXPECT_EQ(host.Value(u"_Tablogger.Line1._NoError"), 1);
  EXPECT_EQ(host.Text(u"_Tablogger.Line1._Description"), u"Filling line");
  tags.SetInsertionCount((uint64_t{1} << 32) + 5);
  EXPECT_EQ(host.Value(u"_Tablogger.Line1._SessionInsertionCountLo"), 5);
  EXPECT_EQ(host.Value(u"_Tablogger.Line1._SessionInsertionCountHi"), 1);

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  EXPECT_TRUE(host.WriteTag(u"_Tablogger.Line1._Enabled", value));
  EXPECT_EQ(first->writes, 1);
  // The configuration is loaded again: the same tag now writes to the new group, and a
  // group that is gone receives nothing.
  GroupTags reloaded;
  auto second = std::make_shared<RecordingWriter>();
  reloaded.Create(runtime, u"Line1", u"", second);
  EXPECT_TRUE(host.WriteTag(u"_Tablogger.Line1._Enabled", value));
  EXPECT_EQ(second->writes, 1);
  EXPECT_EQ(first->writes, 1);
  second.reset();
  EXPECT_FALSE(host.WriteTag(u"_Tablogger.Line1._Enabled", value));
}

}  // namespace
}  // namespace nx::tablogger::test
