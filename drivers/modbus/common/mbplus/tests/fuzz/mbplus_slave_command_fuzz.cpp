// A data slave path's commands from the network, of any content: the first byte chooses
// whether the driver has an unsolicited device (U.1.2.3.4.5) and whether the command came
// with the netlib library's leading byte; the rest is the command as received. Every reply
// fits its buffer and answers the command's function, either with the function's own reply
// or with an exception.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "drivers/modbus/common/mbplus/slave_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const auto image = std::make_unique<nx::mbplus::MbpAdapterImage>();
  const bool unsolicited = (data[0] & 1) != 0;
  const bool leadingByte = (data[0] & 2) != 0;
  std::span<const std::uint8_t> received(data + 1, size - 1);
  if (leadingByte && !received.empty()) received = received.subspan(1);
  received = received.first(std::min<std::size_t>(received.size(), nx::mbplus::CMbpSlavePath::kCommandBytes));
  const std::size_t length = nx::mbplus::DeclaredCommandLength(received);
  if (length > received.size()) __builtin_trap();
  nx::mbplus::CMbpUnsolicitedTable table;
  table.FindOrAdd(u"U.1.2.3.4.5");
  nx::modbus::ReplyPdu reply{};
  const std::size_t answered =
      nx::mbplus::ServeSlaveCommand(received.first(length), *image, unsolicited ? &table : nullptr, reply);
  if (length == 0) return answered == 0 ? 0 : (__builtin_trap(), 0);
  if (answered < 2 || answered > reply.size()) __builtin_trap();
  const std::uint8_t function = received[0];
  if (reply[0] == (function | nx::modbus::kExceptionFlag)) {
    if (answered != 2) __builtin_trap();
    return 0;
  }
  if (reply[0] != function) __builtin_trap();
  // A read's byte count is what follows it.
  if (function >= 1 && function <= 4 && std::size_t{reply[1]} + 2 != answered) __builtin_trap();
  return 0;
}
