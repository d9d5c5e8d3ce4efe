// The built-in device templates: the rows of the four tables, the rows that tell them apart,
// the template module sets and the groups of the profile.
#include "drivers/snmp/drv_snmp/templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/object_names.h"
#include "drivers/snmp/drv_snmp/strings.h"

namespace nx::snmp {
namespace {

std::vector<TemplateItem> Rows(std::int32_t index) {
  std::vector<TemplateItem> rows;
  const TemplateItem* row = TemplateTable(index);
  for (; row != nullptr && row->name != nullptr; ++row) rows.push_back(*row);
  if (row != nullptr) {
    // The end row has every field zero.
    EXPECT_EQ(row->module, nullptr);
    EXPECT_EQ(row->oid, nullptr);
    EXPECT_EQ(row->instance, 0u);
    EXPECT_EQ(row->readOnly, 0);
    EXPECT_EQ(row->type, 0u);
    EXPECT_EQ(row->description, nullptr);
  }
  return rows;
}

const TemplateItem* Find(const std::vector<TemplateItem>& rows, std::u16string_view name) {
  for (const TemplateItem& row : rows) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

TEST(DeviceTemplates, EachTableHasItsRowsAndTheOthersNone) {
  const struct {
    std::int32_t index;
    std::size_t rows;
    std::size_t traps;
  } cases[] = {{kTemplateSwitch, 231, 4},
               {kTemplateSinglePhaseUps, 280, 0},
               {kTemplateThreePhaseUps, 302, 0},
               {kTemplateOtherDevice, 175, 4}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.index);
    const std::vector<TemplateItem> rows = Rows(test.index);
    EXPECT_EQ(rows.size(), test.rows);
    std::vector<std::u16string> traps;
    for (const TemplateItem& row : rows) {
      if (row.type == kRowTrap) traps.push_back(row.name);
    }
    EXPECT_EQ(traps.size(), test.traps);
  }
  EXPECT_EQ(TemplateTable(kTemplateNone), nullptr);
  EXPECT_EQ(TemplateTable(5), nullptr);
  EXPECT_EQ(TemplateTable(-1), nullptr);
  EXPECT_EQ(TemplateTextId(kTemplateOtherDevice), strings::kTemplateOther);
}

TEST(DeviceTemplates, TheTellingRowsAreExact) {
  const struct {
    std::vector<std::int32_t> tables;
    TemplateItem row;
  } cases[] = {
      {{0, 1, 2, 3}, {u"sysDescr", u"RFC1213-MIB", u".1.3.6.1.2.1.1.1.0", 0, 1, 4, nullptr}},
      {{0, 1, 2, 3}, {u"sysName", u"RFC1213-MIB", u".1.3.6.1.2.1.1.5.0", 0, 0, 4, nullptr}},
      {{0, 3}, {u"ifInOctets.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.10.%d", 0, 1, 9, nullptr}},
      {{1, 2}, {u"ifInOctets01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.10.1", 0, 1, 9, nullptr}},
      {{0, 3}, {u"ipAdEntAddr.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.20.1.1", 1, 1, 8, nullptr}},
      {{0, 3}, {u"linkUp", u"RFC1213-MIB", u".1.3.6.1.2.1.11", 3, 0, 13, nullptr}},
      {{0}, {u"etherStatsOctets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.4.%d", 0, 1, 9, nullptr}},
      {{0}, {u"dot1dPortCapabilities%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.1.4.1.1.%d", 0, 1, 4, nullptr}},
      {{0}, {u"dot1qForwardAllPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.4.1.1.1", 0, 1, 4, nullptr}},
      {{0}, {u"ifMauType.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.3.%d.1", 0, 1, 6, nullptr}},
      {{2}, {u"upsInputVoltage03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.3.3", 0, 1, 1, nullptr}},
      {{1, 2}, {u"upsAlarmDescr01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 1, 1, 6, nullptr}},
      {{1, 2}, {u"upsAlarmTime50", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 50, 1, 11, nullptr}},
      {{1, 2}, {u"upsConfigHighVoltageTransferPoint", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.10.0", 0, 0, 1, nullptr}},
  };
  for (const auto& test : cases) {
    for (const std::int32_t table : test.tables) {
      SCOPED_TRACE(std::string(test.row.name, test.row.name + std::char_traits<char16_t>::length(test.row.name)) +
                   " in table " + std::to_string(table));
      const std::vector<TemplateItem> rows = Rows(table);
      const TemplateItem* row = Find(rows, test.row.name);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(std::u16string(row->module), test.row.module);
      EXPECT_EQ(std::u16string(row->oid), test.row.oid);
      EXPECT_EQ(row->instance, test.row.instance);
      EXPECT_EQ(row->readOnly, test.row.readOnly);
      EXPECT_EQ(row->type, test.row.type);
      EXPECT_EQ(std::u16string(row->description), u"");
    }
  }
  // The three-phase table has lines 1 to 3, the single-phase one line 1 only.
  EXPECT_EQ(Find(Rows(kTemplateSinglePhaseUps), u"upsInputVoltage02"), nullptr);
  EXPECT_NE(Find(Rows(kTemplateThreePhaseUps), u"upsBypassPower03"), nullptr);
}

TEST(DeviceTemplates, TheFirstInterfaceRowIsNamedByItsTable) {
  const struct {
    std::int32_t table;
    const char16_t* name;
    const char16_t* oid;
  } cases[] = {{kTemplateSwitch, u"ifIndex.%02d", u".1.3.6.1.2.1.2.2.1.1.%d"},
               {kTemplateOtherDevice, u"ifIndex%02d", u".1.3.6.1.2.1.2.2.1.1.%d"},
               {kTemplateSinglePhaseUps, u"ifIndex01", u".1.3.6.1.2.1.2.2.1.1.1"},
               {kTemplateThreePhaseUps, u"ifIndex01", u".1.3.6.1.2.1.2.2.1.1.1"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.table);
    const std::vector<TemplateItem> rows = Rows(test.table);
    ASSERT_GT(rows.size(), 8u);
    EXPECT_EQ(std::u16string(rows[8].name), test.name);
    EXPECT_EQ(std::u16string(rows[8].oid), test.oid);
  }
  // The other interface rows of the other-device table keep their dot.
  EXPECT_NE(Find(Rows(kTemplateOtherDevice), u"ifDescr.%02d"), nullptr);
}

TEST(DeviceTemplates, EveryRowIsWellFormed) {
  const std::set<std::u16string> modules = {u"RFC1213-MIB",  u"UPS-MIB",    u"RMON-MIB",
                                            u"P-BRIDGE-MIB", u"BRIDGE-MIB", u"MAU-MIB"};
  const std::set<std::uint32_t> types = {1, 4, 6, 8, 9, 10, 11, 13};
  for (std::int32_t table = 0; table < 4; ++table) {
    std::set<std::u16string> names;
    for (const TemplateItem& row : Rows(table)) {
      const std::u16string name = row.name;
      SCOPED_TRACE(std::string(name.begin(), name.end()));
      EXPECT_TRUE(names.insert(name).second) << "twice in table " << table;
      EXPECT_TRUE(modules.contains(row.module));
      EXPECT_TRUE(types.contains(row.type));
      const std::u16string oid = row.oid;
      EXPECT_TRUE(oid.starts_with(u".1.3.6.1.2.1."));
      // A per-port row has the port in both its name and its OID, and its object is one of
      // the per-port objects.
      const bool perPortName = name.find(u"%02d") != std::u16string::npos;
      EXPECT_EQ(perPortName, oid.find(u"%d") != std::u16string::npos);
      if (perPortName) {
        const std::u16string object = name.substr(0, name.find_first_of(u".%"));
        EXPECT_TRUE(IsPortIndexedObject(object) || IsMauIndexedObject(object));
        EXPECT_EQ(IsMauIndexedObject(object), oid.ends_with(u".%d.1"));
      }
      if (row.type == kRowTrap) {
        EXPECT_EQ(oid, u".1.3.6.1.2.1.11");
        EXPECT_LE(row.instance, 3u);
      } else {
        EXPECT_LE(row.instance, 50u);
      }
    }
  }
}

TEST(DeviceTemplates, ModuleSetsGroupsAndNameLists) {
  EXPECT_EQ(TemplateModules(kTemplateSwitch),
            (std::vector<std::u16string>{u"RFC1213-MIB", u"MAU-MIB", u"P-BRIDGE-MIB", u"BRIDGE-MIB", u"RMON-MIB"}));
  EXPECT_EQ(TemplateModules(kTemplateThreePhaseUps), (std::vector<std::u16string>{u"RFC1213-MIB", u"UPS-MIB"}));
  EXPECT_TRUE(TemplateModules(kTemplateNone).empty());

  EXPECT_EQ(MibGroupOf(0), nullptr);
  EXPECT_EQ(MibGroupOf(8), nullptr);
  ASSERT_NE(MibGroupOf(2), nullptr);
  EXPECT_EQ(std::u16string(MibGroupOf(2)->module), u"IF-MIB");
  EXPECT_EQ(MibGroupOf(7)->descriptionId, 7019u);

  const struct {
    const char16_t* entry;
    const char16_t* module;
  } entries[] = {{u"Interfaces (from IF-MIB)", u"IF-MIB"},
                 {u"ICMP (from RFC1213-MIB)", u"RFC1213-MIB"},
                 {u"P-BRIDGE-MIB", u"P-BRIDGE-MIB"},
                 {u"interfaces (from IF-MIB)", u"interfaces (from IF-MIB)"}};
  for (const auto& test : entries) EXPECT_EQ(ModuleOfListEntry(test.entry), test.module);

  // The name lists compare exactly.
  EXPECT_TRUE(IsPortIndexedObject(u"ifIndex"));
  EXPECT_FALSE(IsPortIndexedObject(u"ifindex"));
  EXPECT_TRUE(IsMauIndexedObject(u"ifMauType"));
  EXPECT_FALSE(IsMauIndexedObject(u"IFMAUTYPE"));
}

}  // namespace
}  // namespace nx::snmp
