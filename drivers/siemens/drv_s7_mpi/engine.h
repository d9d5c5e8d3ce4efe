// The MPI driver's object for one channel: takes the framework's requests and runs each that
// needs the controller (a write, a block, an array or a string read) as one S7 job through the
// adapter exchange (mpi_exchange.h); every other read is served from its block's data, where a
// good write also leaves its value. Item
// errors deactivate the block or tag with message 2504 (timers and counters 2505); time-outs
// log 2501 or 2502 as the exchange says.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/siemens/drv_s7_mpi/mpi_exchange.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::s7mpi {

class CMpiChannel final : private MpiExchange::Owner {
 public:
  CMpiChannel(CChannelContext* context, CChannel* channel);
  CMpiChannel(const CMpiChannel&) = delete;
  CMpiChannel& operator=(const CMpiChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_exchange.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_exchange.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);
  // The driver generates no tags.
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  kit::SerialClient::Taken TakeNextRequest(MpiExchange& exchange) override;
  void Finished(const MpiOutcome& outcome) override;

  kit::SerialClient::Taken Start(MpiExchange& exchange, CScanTag* record);
  void Succeeded(CScanTag* record, std::span<const std::uint8_t> data);
  void AddressError(CScanTag* record);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  kit::ChannelSerialPort m_port;
  MpiExchange m_exchange;
  CScanTag* m_record = nullptr;
};

}  // namespace nx::s7mpi
