// The MPI driver's object for one channel: takes the framework's requests and runs each that
// needs the controller (a write, a block, an array or a string read) as one S7 job through the
// adapter exchange (mpi_exchange.h); every other read is served from its block's data, where a
// good write also leaves its value. Item
// errors deactivate the block or tag with message 2504 (timers and counters 2505); time-outs
// log 2501 or 2502 as the exchange says. The exchange runs on the channel's serial master.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/siemens/drv_s7_mpi/mpi_exchange.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::s7mpi {

class CMpiChannel final : public kit::SerialChannel, private MpiExchange::Owner {
 public:
  explicit CMpiChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  Taken Serve(CScanTag& record) override;
  void BeforeSend(kit::SerialMaster&) override { m_exchange.BeforeSend(); }
  Verdict OnFrame(kit::SerialMaster&, std::size_t) override { return m_exchange.OnFrame(); }
  void OnTimedOut(kit::SerialMaster&) override { m_exchange.OnTimedOut(); }
  void OnSentWithoutReply(kit::SerialMaster&) override { m_exchange.OnSentWithoutReply(); }
  void Finished(const MpiOutcome& outcome) override;

  Taken Start(CScanTag& record);
  void Succeeded(CScanTag* record, std::span<const std::uint8_t> data);
  void AddressError(CScanTag* record);

  MpiExchange m_exchange;
};

}  // namespace nx::s7mpi
