// The simulated RTU slave on a byte stream (a pseudo-terminal): requests of every length the
// functions give are cut where they end, and an unfinished one waits for its last byte.
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/modbus/serial_sim.h"

namespace modbus_rtu_test {
namespace {

using nx::modbus::test::RtuFrame;
using nx::modbus::test::RtuSlave;
using nx::sim::Bytes;

TEST(RtuSlaveTest, RequestsInAStreamAreCutWhereTheyEnd) {
  const std::vector<Bytes> requests = {
      RtuFrame(1, Bytes{0x03, 0x00, 0x00, 0x00, 0x02}),
      RtuFrame(1, Bytes{0x10, 0x00, 0x31, 0x00, 0x02, 0x04, 'a', 'b', 'c', 0}),
      RtuFrame(2, Bytes{0x0F, 0x00, 0x10, 0x00, 0x0A, 0x02, 0xFF, 0x03}),
      RtuFrame(1, Bytes{0x06, 0x00, 0x07, 0x00, 0xF4}),
  };
  Bytes stream;
  for (const Bytes& request : requests) stream.insert(stream.end(), request.begin(), request.end());
  const RtuSlave slave(1);
  std::span<const std::uint8_t> rest(stream);
  for (const Bytes& request : requests) {
    EXPECT_EQ(slave.RequestLength(rest.first(request.size() - 1)), 0u) << "waits for the last byte";
    ASSERT_EQ(slave.RequestLength(rest), request.size());
    rest = rest.subspan(request.size());
  }
  EXPECT_EQ(slave.RequestLength(rest), 0u);
}

TEST(RtuSlaveTest, OnlyItsOwnUnitAndBroadcastsAreForIt) {
  RtuSlave slave(1);
  slave.SetHolding(0, 0x1234);
  const Bytes read{0x03, 0x00, 0x00, 0x00, 0x01};
  EXPECT_TRUE(slave.Addressed(RtuFrame(1, read)));
  EXPECT_TRUE(slave.Addressed(RtuFrame(0, read)));
  EXPECT_FALSE(slave.Addressed(RtuFrame(2, read)));
  EXPECT_EQ(slave.Answer(RtuFrame(1, read)), nx::sim::Frames{RtuFrame(1, Bytes{0x03, 0x02, 0x12, 0x34})});
  EXPECT_TRUE(slave.Answer(RtuFrame(0, Bytes{0x06, 0x00, 0x00, 0x00, 0x07})).empty()) << "broadcasts get no answer";
  EXPECT_EQ(slave.Holding(0), 7) << "but are carried out";
  Bytes badCrc = RtuFrame(1, read);
  badCrc.back() ^= 0x01;
  EXPECT_TRUE(slave.Answer(badCrc).empty());
}

}  // namespace
}  // namespace modbus_rtu_test
