// The serial master's port in a driver: the framework's port of one channel context (serial
// line, modem, or the Ethernet encapsulation port).
#pragma once

#include "drivers/kit/transport/serial_master.h"

class CChannelContext;

namespace nx::kit {

class ChannelSerialPort final : public SerialPort {
 public:
  explicit ChannelSerialPort(CChannelContext* context) : m_context(context) {}

  void Send(std::span<const std::uint8_t> frame, bool wait, CDevice* device) override;
  void SetRts(bool raised) override;
  double CharacterTimeMs() override;
  std::uint32_t RequestBreak(std::uint32_t characters) override;
  void Close() override;
  bool Refused() const override { return m_refused; }
  bool TakenWhole() const override { return m_takenWhole; }

 private:
  CChannelContext* const m_context;
  bool m_refused = false;
  bool m_takenWhole = true;
};

}  // namespace nx::kit
