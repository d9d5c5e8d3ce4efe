// The object table: its rows by name, the rows whose identity is fixed, the generated tags'
// names, groups and addresses, and the hints of both models.
#include "drivers/ab_pccc/upsnet/object_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/contract/model_info.h"
#include "common/contract/tag_database_container.h"
#include "drivers/ab_pccc/upsnet/addresses.h"
#include "drivers/ab_pccc/upsnet/models.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/protocols/snmp_ber/ber.h"

namespace nx::upsnet {
namespace {

const UpsObjectRow* Row(std::u16string_view name) {
  const auto rows = UpsObjectTable();
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const UpsObjectRow& r) { return r.name == name; });
  return found == rows.end() ? nullptr : &*found;
}

TEST(UpsObjectTable, RowsByNameWithTheirFixedIdentities) {
  const auto rows = UpsObjectTable();
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                             [](const UpsObjectRow& a, const UpsObjectRow& b) { return a.name < b.name; }));
  const struct {
    std::u16string_view name;
    std::u16string_view oid;
    int group;
    int index;
    bool writable;
    DATATYPE type;
    std::uint8_t ber;
  } kFixed[] = {
      {u"udpInDatagrams", u"1.3.6.1.2.1.7.1.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
      {u"upsAdvBatteryCapacity", u"1.3.6.1.4.1.318.1.1.1.2.2.1.0", 10, 0, false, DATATYPE_DWORD, ber::kGauge32},
      {u"upsAdvControlFlashAndBeep", u"1.3.6.1.4.1.318.1.1.1.6.2.5.0", 16, 0, true, DATATYPE_LONG, ber::kInteger},
      {u"upsAdvIdentFirmwareRevision", u"1.3.6.1.4.1.318.1.1.1.1.2.1.0", 2, 0, false, DATATYPE_STRING,
       ber::kOctetString},
      {u"receiverAddr.03", u"1.3.6.1.4.1.318.2.1.2.1.2", 44, 3, true, DATATYPE_STRING, ber::kIpAddress},
      {u"mtrapargsString", u"1.3.6.1.4.1.318.2.3.3.0", 43, 0, false, DATATYPE_STRING, ber::kOctetString},
      {u"sysTrap", u"1.3.6.1.2.1.11", 45, 0, false, DATATYPE_LONG, ber::kInteger},
      {u"ipInDiscards", u"1.3.6.1.2.1.4.8.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
  };
  for (const auto& f : kFixed) {
    const UpsObjectRow* row = Row(f.name);
    ASSERT_NE(row, nullptr) << std::string(f.name.begin(), f.name.end());
    EXPECT_EQ(row->oid, f.oid);
    EXPECT_EQ(row->group, f.group);
    EXPECT_EQ(row->index, f.index);
    EXPECT_EQ(row->writable, f.writable);
    EXPECT_EQ(row->dataType, f.type);
    EXPECT_EQ(row->berType, f.ber);
  }
  EXPECT_EQ(UpsGroupPath(1), u"System\\SystemMgmt");
  EXPECT_EQ(UpsGroupPath(44), u"UPS\\UPSTraps\\Config");
  EXPECT_EQ(UpsGroupPath(46), u"");
}

TEST(UpsObjectTable, EveryRowBecomesATagWhoseAddressIsValid) {
  CTagDatabaseContainer container(64);
  kit::TagBuilder builder(container, false);
  GenerateUpsTags(builder);
  ASSERT_EQ(container.GetCount(), static_cast<int>(UpsObjectTable().size()));
  bool sawDiscards = false;
  bool sawRow = false;
  bool sawTrap = false;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    ASSERT_TRUE(container.GetTag(i, entry));
    const std::u16string name(static_cast<const WCHAR*>(entry.name));
    const std::u16string address(static_cast<const WCHAR*>(entry.address));
    DATATYPE type = entry.dataType;
    UpsAddress parsed;
    EXPECT_EQ(ParseUpsAddress(address, type, parsed), AddressCode::Valid) << std::string(name.begin(), name.end());
    EXPECT_EQ(entry.scanRate, 100u);
    sawDiscards |= name == u"ipInDiscards";
    if (name == u"receiverAddr_02") {
      sawRow = true;
      EXPECT_EQ(address, u"1.3.6.1.4.1.318.2.1.2.1.2:2");
      EXPECT_EQ(entry.access, 1u);
    }
    if (name == u"sysTrap") {
      sawTrap = true;
      EXPECT_EQ(address, u"1.3.6.1.2.1.11:TV");
      EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.groupPath)), u"System\\SystemTraps");
    }
  }
  EXPECT_TRUE(sawDiscards && sawRow && sawTrap);
}

TEST(UpsModels, NamesAndHints) {
  EXPECT_EQ(ModelIndex(u"bulletin 1609 ups"), kModel1609);
  EXPECT_EQ(ModelIndex(u"GENERIC"), kModelGeneric);
  EXPECT_EQ(ModelIndex(u"Other"), -1);
  CModelInfo ups;
  ASSERT_TRUE(FillModelInfo(kModel1609, ups));
  EXPECT_EQ(ups.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(ups.GetNumHints(), UpsObjectTable().size());
  CModelInfo generic;
  ASSERT_TRUE(FillModelInfo(kModelGeneric, generic));
  EXPECT_EQ(generic.GetNumHints(), 8u);
  EXPECT_FALSE(FillModelInfo(2, generic));
}

}  // namespace
}  // namespace nx::upsnet
