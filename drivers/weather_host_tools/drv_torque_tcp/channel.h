// The torque-tool driver's object for one channel: the request cycle. Each tick, while no
// request is with a device, it takes the framework's requests in turn and answers what it can
// at once (values from a device's message store, the local writes to _NEWDATA and LTR_ID, the
// command tags); a request for the controller (a polled read that is due, a subscription still
// to be made, a write) goes to its device's link, and the cycle goes on when the link is done
// with it, on the link's thread under the driver's channel table.
//
// Each device of the channel has its link, made on its first request and kept until the
// channel goes. The tick hands each link what it needs of its device (settings, use, target),
// so that a link thread never reaches the server's records itself.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/weather_host_tools/drv_torque_tcp/torque_link.h"

class CDevice;
class CScanTag;

namespace nx::torque {

// The driver's fields of a scan tag.
struct TorqueTagFields {
  std::uint16_t tag;
  std::int8_t prefix;
  std::int16_t number;
  std::uint8_t group;  // TagGroup
  bool readable;
  bool array;
  bool lastFailed;  // the tag's last request failed: a read that keeps failing reports once
};

// drv_ParseTagAddress: false refuses the tag (2003 logged).
bool AttachTorqueTag(CScanTag& record);

inline constexpr std::size_t kMaxDevices = 1024;

class CTorqueChannel final : public kit::ChannelObject {
 public:
  explicit CTorqueChannel(kit::ChannelSlot slot);
  ~CTorqueChannel() override;

  void Tick(DWORD elapsedMs);

 private:
  class DeviceSide;

  void ProcessRequests();
  // Serves one request; true when it went to a device (the cycle then waits for it).
  bool Serve(CScanTag& record);
  bool Submit(CScanTag& record, RequestKind kind);
  DeviceSide* SideOf(CDevice& device);
  // The end of a request the link sent, under the table.
  void Complete(CScanTag& record, RequestKind kind, const JobOutcome& outcome);
  void LogFailure(CScanTag& record, RequestKind kind, std::uint16_t error);

  std::array<std::unique_ptr<DeviceSide>, kMaxDevices> m_devices;
  CScanTag* m_current = nullptr;  // with a device's link
};

}  // namespace nx::torque
