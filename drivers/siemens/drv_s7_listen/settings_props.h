// The settings objects the server keeps with the driver's channels and devices: the port a
// channel listens on, and each virtual CPU's rack and slot with the CPU's image. The image is
// copied with the device (a duplicated device takes its data along) and never stored.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/siemens/drv_s7_listen/virtual_image.h"

class CChannel;
class CDevice;

namespace nx::s7listen {

inline constexpr std::uint8_t kHighestRack = 7;
inline constexpr std::uint8_t kHighestSlot = 31;

struct ChannelSettings {
  std::uint16_t port = 102;
};

struct CpuSettings {
  std::uint8_t rack = 0;
  std::uint8_t slot = 0;
};

class CVirtualS7ChannelProp final : public kit::SchemaProp<ChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;
  CVirtualS7ChannelProp(CTableObj* owner, CVirtualS7ChannelProp* source);

 private:
  void AppendSummaryPart(CString& text, const ChannelSettings& settings) override;
};

class CVirtualS7DeviceProp final : public kit::SchemaProp<CpuSettings> {
 public:
  static constexpr WORD kVersion = 0;
  CVirtualS7DeviceProp(CTableObj* owner, CVirtualS7DeviceProp* source);

  void Copy(const CCustomProp& other) override;
  // The CPU's memory, shared with the connections that serve it.
  std::shared_ptr<VirtualS7Image> Image() const { return m_image; }

 private:
  void AppendSummaryPart(CString& text, const CpuSettings& settings) override;

  std::shared_ptr<VirtualS7Image> m_image = std::make_shared<VirtualS7Image>();
};

// The CPU settings of a device of the driver; none for no device.
CVirtualS7DeviceProp* CpuPropOf(CDevice* device);

// The first of the channel's devices, in their order, whose CPU sits at `cpu`'s rack and slot:
// the one a controller connecting to that rack and slot reaches.
CDevice* FirstDeviceAt(CChannel& channel, const CpuSettings& cpu);

}  // namespace nx::s7listen
