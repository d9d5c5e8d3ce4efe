// Channel and device settings saved by earlier builds load and save again unchanged, for every
// access method of a device.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"

namespace nx::odbc_common {
namespace {

// One settings file set: the name selects the stored files, and fill brings a new property to the
// state they hold.
struct DeviceCase {
  const char* name;
  // A plain function pointer is enough because the lambdas capture nothing, which also lets the
  // table be constexpr.
  void (*fill)(COdbcDeviceProp& prop);
};

// Each access method with every setting it saves away from its default.
constexpr DeviceCase kDeviceCases[] = {
    {"device_defaults", [](COdbcDeviceProp&) {}},
    {"device_fixed_table",
     [](COdbcDeviceProp& prop) {
       prop.SetAccessMethod(kFixedTable);
       prop.SetTable(u"Plant Data");
       prop.SetMaxRecords(12);
       // Each column name is followed by a tab, the last one too.
       prop.SetColumns(u"Level\tFlow\t");
       prop.SetWriteAccess(true);
       prop.SetQueryInterval(1500);
     }},
    {"device_dynamic_table",
     [](COdbcDeviceProp& prop) {
       prop.SetAccessMethod(kDynamicTable);
       prop.SetTable(u"Tank Values");
       prop.SetWriteAccess(true);
       prop.SetQueryInterval(600);
     }},
    {"device_query",
     [](COdbcDeviceProp& prop) {
       prop.SetAccessMethod(kQuery);
       prop.SetQuery(u"SELECT Level, Flow FROM Tanks WHERE Id = 3");
       prop.SetQueryInterval(2000);
       prop.SetTriggerColumn(u"Stamp");
     }},
    {"device_stored_procedure",
     [](COdbcDeviceProp& prop) {
       prop.SetAccessMethod(kStoredProcedure);
       prop.SetProcedure(u"ReadTanks");
       prop.SetClearInputs(true);
       // Reinitialize is true by default, so false is the value that differs.
       prop.SetReinitialize(false);
     }},
};

TEST(OdbcSettingsFilesTest, DeviceRecordsOfEarlierBuildsLoadAndSaveUnchanged) {
  for (const DeviceCase& c : kDeviceCases) {
    // The factory lambda captures this device by reference and hands its address to each property
    // it makes, so the device is declared outside the call and outlives them.
    nx::kit::test::ModelDevice device(u"");
    nx::kit::test::CheckSettingsFiles<COdbcDeviceProp>(
        NX_SETTINGS_FILES, c.name, [&] { return std::make_unique<COdbcDeviceProp>(&device); }, c.fill,
        nx::kit::test::XmlHolds::None);
  }
}

// The password stays empty: a sealed one differs in every save.
TEST(OdbcSettingsFilesTest, ChannelRecordsOfEarlierBuildsLoadAndSaveUnchanged) {
  // The first pass checks a property left at its defaults, the second one with changed settings.
  // The flag picks the file name and the fill together, so the two must stay in step.
  for (const bool changed : {false, true}) {
    nx::kit::test::CheckSettingsFiles<COdbcChannelProp>(
        NX_SETTINGS_FILES, changed ? "channel_changed" : "channel_defaults",
        [] { return std::make_unique<COdbcChannelProp>(nullptr, u""); },
        [&](COdbcChannelProp& prop) {
          // Returning early leaves the property as constructed, which is what the channel_defaults
          // files are compared with.
          if (!changed) return;
          prop.SetDataSource(u"Plant DSN");
          prop.SetUserName(u"operator");
          prop.SetLoginTimeout(20);
        },
        nx::kit::test::XmlHolds::None);
  }
}

}  // namespace
}  // namespace nx::odbc_common
