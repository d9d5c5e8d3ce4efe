#include "drivers/protocols/modbus/request_kind.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::modbus {
namespace {

TEST(RequestKind, TakesTheBytesOfEachShape) {
  const std::vector<std::uint8_t> pdu{0x10, 0x00, 0x05, 0x00, 0x02, 0x04, 1, 2, 3, 4, 0xEE, 0xEE};
  struct Case {
    RequestKind kind;
    std::size_t available;
    std::size_t length;
  };
  const Case cases[] = {
      {RequestKind::Read, 12, 5},         {RequestKind::WriteCoil, 12, 5},      {RequestKind::WriteRegister, 12, 5},
      {RequestKind::MaskWrite, 12, 7},    {RequestKind::WriteMultiple, 12, 10}, {RequestKind::Read, 4, 0},
      {RequestKind::MaskWrite, 6, 0},     {RequestKind::WriteMultiple, 9, 0},   {RequestKind::WriteMultiple, 5, 0},
      {RequestKind::WriteMultiple, 6, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestPduLength(c.kind, std::span(pdu).first(c.available)), c.length)
        << static_cast<int>(c.kind) << " with " << c.available;
  }
}

}  // namespace
}  // namespace nx::modbus
