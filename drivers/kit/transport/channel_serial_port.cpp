#include "drivers/kit/transport/channel_serial_port.h"

#include "drivers/vallib_3/services.h"

namespace nx::kit {

void ChannelSerialPort::Send(std::span<const std::uint8_t> frame, bool wait, CDevice* device) {
  m_refused = FwSendData(m_context, frame.data(), static_cast<DWORD>(frame.size()), wait, device) == 0;
}

void ChannelSerialPort::SetRts(bool raised) { FwSetRTS(m_context, raised); }

double ChannelSerialPort::CharacterTimeMs() { return FwGetCharTime(m_context); }

std::uint32_t ChannelSerialPort::RequestBreak(std::uint32_t characters) {
  return FwRequestBreak(m_context, characters);
}

void ChannelSerialPort::Close() { FwClosePort(m_context); }

}  // namespace nx::kit
