// The slave driver's object for one channel: the server answers a remote master as a Modbus
// RTU slave, every device of the channel one slave (its device ID the unit), on the kit's
// serial slave line (which holds a reply under manual RTS and drops a request whose bytes stop
// coming). Received bytes go through the request assembler; a whole request is answered from
// the addressed device's image (a broadcast write is applied to every enabled device,
// unanswered). On the ticks the clients' reads and writes are served from and into the
// images and the communications time-out is kept.
//
// The framework serialises Tick and ReceiveByte with its channel table lock, so the object
// needs no lock of its own. Time reaches it only as the ticks' elapsed milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_slave_line.h"
#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/protocols/modbus/rtu_request_assembler.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::modbus_listen {

// The devices of a channel as units on the line.
class ChannelUnits final : public nx::modbus::SlaveUnits {
 public:
  explicit ChannelUnits(CChannel* channel) : m_channel(channel) {}
  bool Serves(std::uint8_t unit) const override { return Find(unit) != nullptr; }
  ValueWidth SingleWriteWidth(std::uint8_t unit, std::uint16_t start) const override;

  // The enabled device with this ID; null when there is none.
  CDevice* Find(std::uint8_t unit) const;
  // The enabled devices, in channel order.
  std::vector<CDevice*> Enabled() const;

 private:
  CChannel* m_channel;
};

// The device's image sized for its allowed addresses; a size that changes is logged.
CModbusSlaveImage* SizedImage(CDevice* device);

class CModbusSlaveChannel final : private nx::kit::SerialSlaveClient {
 public:
  CModbusSlaveChannel(CChannelContext* context, CChannel* channel);
  CModbusSlaveChannel(const CModbusSlaveChannel&) = delete;
  CModbusSlaveChannel& operator=(const CModbusSlaveChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending);
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  // The line's hooks.
  bool Feed(std::uint8_t byte) override;
  bool Assembling() const override { return m_assembler.Assembling(); }
  void DropPartial() override { m_assembler.Reset(); }
  void Answer(nx::kit::SerialSlaveLine& line) override;
  std::uint32_t RequestTimeoutMs() override;

  void Reply(nx::kit::SerialSlaveLine& line, CDevice* device, std::span<const std::uint8_t> pdu);
  void ServeClients();
  void ReadTag(CScanTag* record);
  void WriteTag(CScanTag* record);
  void KeepCommunicationsTimeout(DWORD elapsedMs);
  nx::kit::SlaveReplyRts ReplyRts();

  CChannelContext* m_context;
  CChannel* m_channel;
  ChannelUnits m_units;
  nx::modbus::RtuRequestAssembler m_assembler;
  bool m_crcGood = false;  // of the request just assembled
  nx::kit::ChannelSerialPort m_port;
  nx::kit::SerialSlaveLine m_line;
  // The communications time-out.
  DWORD m_communicationsLimitMs = 0;
  DWORD m_communicationsMs = 0;
  bool m_timedOut = false;
};

}  // namespace nx::modbus_listen
