// Every message the driver logs has its text in the driver's string table.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/resources/string_table.h"
#include "tests/support/module_texts.h"

namespace nx::modbus_tcp {
namespace {

const int kInThisModule = 0;

std::optional<std::u16string> Text(UINT id) { return resources::LoadStringOfModuleAt(&kInThisModule, id); }

TEST(ModbusTcpStrings, TheServersMessagesHaveTheirTexts) {
  const std::pair<UINT, const char16_t*> kTexts[] = {
      {1502, u"Failure to start unsolicited communications"},
      {1504, u"Unsolicited mailbox access for undefined device (IP: %s.%d)...Closing socket"},
      {1505, u"Unsolicited mailbox unsupported request received (IP: %s)"},
      {1506, u"Unsolicited mailbox memory allocation error (IP: %s)"},
      {1511, u"Failed to stop unsolicited communications"},
      {2503, u"Tag import failed due to low memory resources."},
      {3520, u"Starting Unsolicited Communication using %s protocol through Port %d."},
      {3521, u"Stopping Current Unsolicited Communication."},
  };
  for (const auto& [id, text] : kTexts) EXPECT_EQ(Text(id), text) << id;
}

TEST(ModbusTcpStrings, EveryNamedIdHasItsText) {
  test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/modbus/drv_modbus_tcp/strings.h"});
}

}  // namespace
}  // namespace nx::modbus_tcp
