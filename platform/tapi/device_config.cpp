/*
 * Converts a modem line's settings to and from a fixed 16-byte record. The encoder writes the
 * fields in one order and the decoder reads them back in the same order, so a change to one side
 * has to be made to the other. The decoder takes bytes that an application supplies and gives
 * either a complete configuration or nothing.
 */
#include "platform/tapi/device_config.h"

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::tapi {
namespace {

constexpr DWORD kVersion = 1;
constexpr BYTE kFlowHardware = 0x1;
constexpr BYTE kFlowXonXoff = 0x2;
constexpr DWORD kLongestDialSeconds = 255;

}  // namespace

std::vector<BYTE> EncodeDeviceConfig(const ModemDeviceConfig& config) {
  std::vector<BYTE> bytes;
  bytes::ByteWriter w(bytes);
  w.u32le(kVersion);
  w.u32le(config.port.baudRate);
  w.u8(config.port.dataBits);
  w.u8(static_cast<BYTE>(config.port.parity));
  w.u8(static_cast<BYTE>(config.port.stopBits));
  // Hardware flow control alone gives 1, XON/XOFF alone 2, both 3.
  w.u8(static_cast<BYTE>((config.port.hardwareFlowControl ? kFlowHardware : 0) |
                         (config.port.xonXoff ? kFlowXonXoff : 0)));
  w.u32le(config.dialTimeoutSeconds);
  return bytes;
}

std::optional<ModemDeviceConfig> DecodeDeviceConfig(const BYTE* bytes, DWORD size) {
  // The size must match exactly: trailing bytes are refused just like a short buffer.
  if (bytes == nullptr || size != kDeviceConfigSize) return std::nullopt;
  bytes::ByteReader r(bytes, size);
  DWORD version = 0;
  BYTE parity = 0, stopBits = 0, flow = 0;
  ModemDeviceConfig config;
  if (!r.u32le(version) || !r.u32le(config.port.baudRate) || !r.u8(config.port.dataBits) || !r.u8(parity) ||
      !r.u8(stopBits) || !r.u8(flow) || !r.u32le(config.dialTimeoutSeconds)) {
    return std::nullopt;
  }
  // Parity and stop bits are checked as raw bytes, before the casts below turn them into
  // enumerators. A flow byte of 4 has a bit outside the two known ones and is refused.
  const bool valid = version == kVersion && config.port.baudRate != 0 && config.port.dataBits >= 5 &&
                     config.port.dataBits <= 8 && parity <= static_cast<BYTE>(serial::Parity::Space) &&
                     stopBits <= static_cast<BYTE>(serial::StopBits::Two) &&
                     (flow & ~(kFlowHardware | kFlowXonXoff)) == 0 && config.dialTimeoutSeconds >= 1 &&
                     config.dialTimeoutSeconds <= kLongestDialSeconds;
  if (!valid) return std::nullopt;
  config.port.parity = static_cast<serial::Parity>(parity);
  config.port.stopBits = static_cast<serial::StopBits>(stopBits);
  config.port.hardwareFlowControl = (flow & kFlowHardware) != 0;
  config.port.xonXoff = (flow & kFlowXonXoff) != 0;
  return config;
}

}  // namespace nx::tapi
