// The groups, names and fields of the tags generated for picked counters.
#include "drivers/weather_host_tools/drv_sysmon/generation.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::sysmon {
namespace {

// Names and groups are changed by different rules, which the rows show. A leading "%" in a counter
// becomes "P_" and a leading "#" becomes "Q_", while the "#1" of an instance stays in its group.
// "_Total" gives "U_Total", and the dot in "a.b#1" gives "DU_".
TEST(SysMonGeneration, GroupsAndNamesSpellOutWhatNamesMayNotHold) {
  struct Case {
    const char16_t* counter;
    const char16_t* path;
    const char16_t* group;
    const char16_t* name;
  };
  const Case cases[] = {
      {u"% Processor Time", u"Processor(_Total)\\% Processor Time", u"Processor\\U_Total", u"P_ Processor Time"},
      {u"% Disk Time", u"LogicalDisk(C:)\\% Disk Time", u"LogicalDisk\\C:", u"P_ Disk Time"},
      {u"Available Bytes", u"Memory\\Available Bytes", u"Memory\\", u"Available Bytes"},
      {u"# Threads", u"Process(a.b#1)\\# Threads", u"Process\\aDU_b#1", u"Q_ Threads"},
      {u"Context Switches/sec", u"Thread(Idle/0#1)\\Context Switches/sec", u"Thread\\Idle/0#1",
       u"Context Switches/sec"},
  };
  for (const Case& c : cases) {
    ImportItem item;
    item.counterName = c.counter;
    item.path = c.path;
    const GeneratedTagEntry entry = GeneratedTagFor(item);
    EXPECT_EQ(std::u16string(entry.groupPath), c.group) << std::u16string(c.path).size();
    EXPECT_EQ(std::u16string(entry.name), c.name);
    // The address keeps the path unchanged, since it is what the driver reads by; the respelling
    // affects just the group and the name.
    EXPECT_EQ(std::u16string(entry.address), c.path);
    EXPECT_EQ(entry.dataType, DATATYPE_DOUBLE);
    EXPECT_EQ(entry.scanRate, 100u);
    // Access 0 matches the readWrite of 0 that the driver tests must set before the module accepts
    // a tag.
    EXPECT_EQ(entry.access, 0u);
    EXPECT_EQ(entry.scaledDataType, DATATYPE_DOUBLE);
  }
}

}  // namespace
}  // namespace nx::sysmon
