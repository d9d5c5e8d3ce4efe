#include "drivers/modbus/drv_modbus_tcp/models.h"

#include <gtest/gtest.h>

namespace nx::modbus_tcp {
namespace {

TEST(ModbusTcpModels, IndexByNameInAnyCase) {
  EXPECT_EQ(ModelIndex(u"Modbus"), 0);
  EXPECT_EQ(ModelIndex(u"MAILBOX"), 1);
  EXPECT_EQ(ModelIndex(u"instromet"), 2);
  EXPECT_EQ(ModelIndex(u"roxar rfm"), 3);
  EXPECT_EQ(ModelIndex(u"Fluenta FGM"), 4);
  EXPECT_EQ(ModelIndex(u"Fluenta"), -1);
  EXPECT_EQ(ModelIndex(u""), -1);
}

TEST(ModbusTcpModels, KindFollowsModelAndId) {
  const LocalHost local{.address = u"10.1.2.3", .name = u"host"};
  const auto localId = *ParseDeviceId(u"127.0.0.1.5");
  const auto remoteId = *ParseDeviceId(u"10.9.9.9.5");
  EXPECT_EQ(KindOfDevice(Model::Modbus, localId, local), DeviceKind::LocalSlave);
  EXPECT_EQ(KindOfDevice(Model::Mailbox, localId, local), DeviceKind::Mailbox);
  EXPECT_EQ(KindOfDevice(Model::Instromet, localId, local), DeviceKind::Remote);
  EXPECT_EQ(KindOfDevice(Model::Modbus, remoteId, local), DeviceKind::Remote);
  EXPECT_EQ(KindOfDevice(Model::Mailbox, remoteId, local), DeviceKind::Mailbox);
}

}  // namespace
}  // namespace nx::modbus_tcp
