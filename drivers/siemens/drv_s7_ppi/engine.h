// The PPI driver's object for one channel: the client of the kit's serial master, which runs
// the request cycle (the send, the time-out from the last byte received, attempts). Each
// request is one S7 job in a PPI request frame, the master's frame, which every attempt sends
// afresh; the station acknowledges it (E5 or the fixed acknowledge frame) and is then polled
// from the receive path, the poll's function toggling, until its reply comes; a station that
// answers more than 3 polls in a row with E5 costs the attempt. The PPM model
// appends a CRC-16 to the request and takes the reply without polls. Analog outputs are not
// read back: their tags show the value last written. A device in error has one attempt.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/siemens/drv_s7_ppi/ppi_receiver.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::s7ppi {

class CPpiChannel final : public kit::SerialChannel {
 public:
  explicit CPpiChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  kit::RequestAttempts AttemptsOf(CDevice& device) const override {
    return kit::RequestAttempts::OneWhileInError(device);
  }

  Taken ServeLocally(CScanTag& record);
  Taken Start(CScanTag& record);
  Verdict Poll(std::uint8_t function);
  Verdict OnReply();
  Verdict Complete();
  void FailWithError(std::uint16_t error);

  PpiReceiver m_receiver;
  bool m_ppm = false;
  std::uint8_t m_station = 0;
  std::uint8_t m_masterId = 0;
  std::uint8_t m_reference = 0;  // PPM: 1 to 15, then 0 and on; the S7-200 model: always 0
  std::vector<std::uint8_t> m_request;
  std::uint8_t m_lastPoll = 0x7C;
  int m_notReady = 0;  // polls answered with E5 in a row
};

}  // namespace nx::s7ppi
