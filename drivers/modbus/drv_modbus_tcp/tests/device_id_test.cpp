/*
 * Tables of ID texts go through ParseDeviceId, and the parsed IDs through NamesThisComputer, which
 * tells a slave on this computer from a remote device. CheckIdChange builds on the same
 * distinction: it takes the typed text, the current ID if there is one, and whether the device is
 * in use, and gives an outcome, the parsed ID and perhaps a new slave unit. Each row is
 * independent of the others, and a failing row prints its text.
 */
#include "drivers/modbus/drv_modbus_tcp/device_id.h"

#include <gtest/gtest.h>

#include "drivers/modbus/drv_modbus_tcp/device_id_change.h"

namespace nx::modbus_tcp {
namespace {

TEST(ModbusTcpDeviceId, ParsesAndNormalises) {
  struct Case {
    std::u16string_view text;
    std::u16string_view normal;  // empty: invalid
    std::u16string_view host;
    unsigned unit;
    bool numeric;
  };
  const Case cases[] = {
      {u"192.168.0.10.1", u"<192.168.0.10>.1", u"192.168.0.10", 1, true},
      {u"192.168.0.10", u"<192.168.0.10>.0", u"192.168.0.10", 0, true},
      {u"<192.168.0.10>.7", u"<192.168.0.10>.7", u"192.168.0.10", 7, true},
      {u" 10. 0. 0>. 1>. 255 ", u"<10.0.0.1>.255", u"10.0.0.1", 255, true},
      {u"010.000.000.001.009", u"<10.0.0.1>.9", u"10.0.0.1", 9, true},
      {u"<plc7>.3", u"<plc7>.3", u"plc7", 3, false},
      {u"<plc 7>", u"<plc7>.0", u"plc7", 0, false},
      {u"<PLC.example>  .  12 ", u"<PLC.example>.12", u"PLC.example", 12, false},
      {u"<>.1", u"", u"", 0, false},
      {u"<plc7", u"", u"", 0, false},
      {u"<plc7>.256", u"", u"", 0, false},
      {u"<plc7>.", u"", u"", 0, false},
      {u"<plc7>x", u"", u"", 0, false},
      {u"0.0.0.0.1", u"", u"", 0, false},
      {u"255.255.255.255.0", u"", u"", 0, false},
      {kDefaultDeviceId, u"", u"", 0, false},
      {u"1.2.3.256.0", u"", u"", 0, false},
      {u"1.2.3.4.1000", u"", u"", 0, false},
      {u"1.2.3.4.256", u"", u"", 0, false},
      {u"1.2.3", u"", u"", 0, false},
      {u"1.2.3.4.5.6", u"", u"", 0, false},
      {u"1.2.3.4.", u"", u"", 0, false},
      {u"1..3.4", u"", u"", 0, false},
      {u"1.2.3.4x", u"", u"", 0, false},
      {u"", u"", u"", 0, false},
      {u"   ", u"", u"", 0, false},
      {u"plc7", u"", u"", 0, false},
  };
  for (const Case& c : cases) {
    const auto id = ParseDeviceId(c.text);
    // Narrowed one character at a time, for the failure message only.
    const std::string name(c.text.begin(), c.text.end());
    if (c.normal.empty()) {
      EXPECT_FALSE(id.has_value()) << name;
      continue;
    }
    // ASSERT rather than EXPECT, as the lines below dereference the optional; a row that does not
    // parse ends the whole test.
    ASSERT_TRUE(id.has_value()) << name;
    EXPECT_EQ(id->normalForm, c.normal) << name;
    EXPECT_EQ(id->host, c.host) << name;
    EXPECT_EQ(id->unit, c.unit) << name;
    EXPECT_EQ(id->numeric, c.numeric) << name;
  }
}

TEST(ModbusTcpDeviceId, LocalSlaveIdsNameThisComputer) {
  const LocalHost local{.address = u"10.1.2.3", .name = u"Engineering-PC"};
  struct Case {
    std::u16string_view text;
    bool local;
  };
  const Case cases[] = {
      {u"127.0.0.1.5", true},          {u"127.9.9.9", true},  {u"<LocalHost>.1", true},
      {u"<my-localhost-alias>", true}, {u"10.1.2.3.1", true}, {u"<engineering-pc>.2", true},
      {u"10.1.2.4.1", false},          {u"<plc7>.1", false},  {u"12.7.0.0.1", false},
  };
  for (const Case& c : cases) {
    const auto id = ParseDeviceId(c.text);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(NamesThisComputer(*id, local), c.local) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
}  // namespace nx::modbus_tcp

namespace nx::modbus_tcp {
namespace {

TEST(ModbusTcpDeviceIdChange, InUseDevicesKeepTheirKind) {
  const LocalHost local{u"192.168.1.5", u"plant-pc"};
  struct Case {
    const char16_t* next;
    Model model;
    const char16_t* current;  // null: a new device
    bool inUse;
    IdChange want;
  };
  const Case kCases[] = {
      {u"10.0.0.1.1", Model::Modbus, nullptr, false, IdChange::Accepted},
      {u"1.2.3", Model::Modbus, nullptr, false, IdChange::Invalid},
      {u"127.0.0.1.5", Model::Modbus, u"<10.0.0.1>.1", true, IdChange::RemoteToSlaveInUse},
      {u"10.0.0.2.1", Model::Modbus, u"<localhost>.1", true, IdChange::SlaveToRemoteInUse},
      {u"127.0.0.1.5", Model::Modbus, u"<10.0.0.1>.1", false, IdChange::Accepted},
      {u"127.0.0.1.5", Model::Modbus, u"<255.255.255.255>.0", true, IdChange::Accepted},
      {u"<PLANT-PC>.2", Model::Modbus, u"<127.0.0.1>.1", true, IdChange::Accepted},
      {u"127.0.0.1.5", Model::Mailbox, u"<10.0.0.1>.1", true, IdChange::Accepted},
  };
  for (const Case& c : kCases) {
    // A null pointer must become an empty optional: building a string_view from null is undefined.
    std::optional<std::u16string_view> current;
    if (c.current != nullptr) current = c.current;
    EXPECT_EQ(CheckIdChange(c.next, c.model, current, c.inUse, local).outcome, c.want)
        << std::string(c.next, c.next + std::char_traits<char16_t>::length(c.next));
  }
  // The result carries the ID in its normal form, with the spaces gone and unit 0 filled in, not
  // the text as typed.
  EXPECT_EQ(CheckIdChange(u" 192.168.0.10 ", Model::Modbus, std::nullopt, false, local).id.normalForm,
            u"<192.168.0.10>.0");
}

TEST(ModbusTcpDeviceIdChange, ALocalSlaveMovingToAnotherUnitNamesThatUnit) {
  const LocalHost local{u"192.168.1.5", u"plant-pc"};
  struct Case {
    const char16_t* next;
    Model model;
    const char16_t* current;  // null: no device
    std::optional<std::uint8_t> want;
  };
  const Case kCases[] = {
      {u"127.0.0.1.5", Model::Modbus, u"<127.0.0.1>.1", 5},
      {u"<localhost>.1", Model::Modbus, u"<127.0.0.1>.1", std::nullopt},
      {u"127.0.0.1.5", Model::Modbus, u"<10.0.0.1>.1", 5},
      {u"127.0.0.1.7", Model::Modbus, u"not an id", 7},
      {u"127.0.0.1.0", Model::Modbus, u"not an id", std::nullopt},
      {u"10.0.0.2.5", Model::Modbus, u"<127.0.0.1>.1", std::nullopt},
      {u"127.0.0.1.5", Model::Modbus, nullptr, std::nullopt},
      {u"127.0.0.1.5", Model::Modbus, u"<255.255.255.255>.0", std::nullopt},
      {u"127.0.0.1.5", Model::Mailbox, u"<127.0.0.1>.1", std::nullopt},
  };
  for (const Case& c : kCases) {
    std::optional<std::u16string_view> current;
    if (c.current != nullptr) current = c.current;
    const IdChangeResult result = CheckIdChange(c.next, c.model, current, false, local);
    EXPECT_EQ(result.outcome, IdChange::Accepted);
    EXPECT_EQ(result.newSlaveUnit, c.want) << std::string(c.next, c.next + std::char_traits<char16_t>::length(c.next));
  }
}

}  // namespace
}  // namespace nx::modbus_tcp
