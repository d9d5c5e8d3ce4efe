/*
 * Forwards the serial master's port calls to the framework for one channel context and keeps how
 * the last send was taken.
 */
#include "drivers/kit/transport/channel_serial_port.h"

#include <cstddef>

#include "drivers/vallib_3/services.h"

namespace nx::kit {

void ChannelSerialPort::Send(std::span<const std::uint8_t> frame, bool wait, CDevice* device) {
  const int taken = FwSendData(m_context, frame.data(), static_cast<DWORD>(frame.size()), wait, device);
  // A count of 0 is a refusal. A negative count is neither refused nor whole: its sign is tested
  // before the cast, as -1 would turn into a huge size.
  m_refused = taken == 0;
  m_takenWhole = taken >= 0 && static_cast<std::size_t>(taken) >= frame.size();
}

void ChannelSerialPort::SetRts(bool raised) { FwSetRTS(m_context, raised); }

double ChannelSerialPort::CharacterTimeMs() { return FwGetCharTime(m_context); }

std::uint32_t ChannelSerialPort::RequestBreak(std::uint32_t characters) {
  return FwRequestBreak(m_context, characters);
}

void ChannelSerialPort::Close() { FwClosePort(m_context); }

}  // namespace nx::kit
