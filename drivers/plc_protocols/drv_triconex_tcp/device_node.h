// A framework device's node and what the node asks of it: the device's settings (its settings
// object and the framework's ID, model, request time-out and attempts), the adapters its
// channel bound this pass, the device's log and error state, and the completion of its writes
// (a write's token is its scan tag). The device's settings object owns it.
//
// Threads: the channel's thread, under the driver's channel table; the node's own datagram
// queue takes the socket threads' datagrams.
#pragma once

#include <span>
#include <string>

#include "drivers/plc_protocols/drv_triconex_tcp/node.h"
#include "drivers/plc_protocols/drv_triconex_tcp/node_binding.h"
#include "drivers/plc_protocols/drv_triconex_tcp/settings.h"

class CDevice;

namespace nx::triconex {

class CTriconexDeviceProp;

class DeviceNode final : public NodeHost {
 public:
  DeviceNode(CDevice& device, CTriconexDeviceProp& prop);
  ~DeviceNode() = default;
  DeviceNode(const DeviceNode&) = delete;
  DeviceNode& operator=(const DeviceNode&) = delete;

  TriconexNode& Node() { return m_node; }
  // The channel's name and adapters for this pass; `secondary` null without redundancy.
  void UseAdapters(const std::u16string& channelName, NetworkAdapter* primary, NetworkAdapter* secondary);
  // Forgets the adapters and leaves their sockets (the channel is going).
  void Release();

  bool IsTrident() const;
  bool UsesDeviceTimestamp() const;

  NodeSettings Settings() override;
  void RefreshBinding() override;
  bool HasNetwork(Network network) override { return m_binding.Has(network); }
  bool SendOn(Network network, std::span<const std::uint8_t> datagram) override;
  void Log(int code, const std::u16string& text) override;
  bool DeviceInError() override;
  void SetDeviceError(bool inError) override;
  void CompleteWrite(const WriteRequest& request, bool succeeded) override;

 private:
  CDevice& m_device;
  CTriconexDeviceProp& m_prop;
  std::u16string m_channelName;
  NetworkAdapter* m_primary = nullptr;
  NetworkAdapter* m_secondary = nullptr;
  TriconexNode m_node;
  NodeBinding m_binding{m_node};  // after the node: it leaves the sockets first
};

}  // namespace nx::triconex
