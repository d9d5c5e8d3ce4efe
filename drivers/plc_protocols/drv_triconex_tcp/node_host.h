// What a Triconex node needs of its device and channel: its settings, the networks it sends on
// (the adapters its channel bound, to the device's CM on each), the device's log and error
// state, and the completion of its writes. The driver's channel gives it for a framework
// device; tests give their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/plc_protocols/drv_triconex_tcp/addresses.h"
#include "drivers/protocols/tsaa/tsaa_messages.h"

namespace nx::triconex {

enum class Network : std::uint8_t { Primary = 0, Secondary = 1 };

struct NodeSettings {
  std::uint8_t nodeNumber = 1;  // the device ID
  protocols::tsaa::Family family = protocols::tsaa::Family::Tricon;
  std::uint16_t periodMs = 1000;  // the bin data update period
  std::uint16_t subscriptionIntervalS = 10;
  bool redundancy = false;
  std::uint32_t requestTimeoutMs = 1000;
  int attempts = 3;  // the sends a write message may take
  std::u16string deviceName;
};

// One write of a tag: `values` its elements (a Boolean 0 or 1; a Float's bits), `type` the
// element type; `token` names the tag to the host.
struct WriteRequest {
  TriconexAddress address;
  DATATYPE type = DATATYPE_BOOLEAN;
  std::vector<std::uint32_t> values;
  std::u16string tagAddress;
  std::uintptr_t token = 0;
};

class NodeHost {
 public:
  // The settings now (read before every subscription and write message).
  virtual NodeSettings Settings() = 0;
  // Binds the node to its channel's adapters again, for the CM addresses now set.
  virtual void RefreshBinding() = 0;
  // Whether the node has an adapter on the network.
  virtual bool HasNetwork(Network network) = 0;
  // One datagram to the device's CM on the network; false when not sent.
  virtual bool SendOn(Network network, std::span<const std::uint8_t> datagram) = 0;
  // The device's log (warnings); `code` is the message's string number.
  virtual void Log(int code, const std::u16string& text) = 0;
  virtual bool DeviceInError() = 0;
  virtual void SetDeviceError(bool inError) = 0;
  virtual void CompleteWrite(const WriteRequest& request, bool succeeded) = 0;

 protected:
  ~NodeHost() = default;
};

}  // namespace nx::triconex
