// The PPI driver's object for one channel: the client of the kit's serial master, which runs
// the request cycle (the send, the time-out from the last byte received, attempts). Each
// request is one S7 job in a PPI request frame, the master's frame, which every attempt sends
// afresh; the station acknowledges it (E5 or the fixed acknowledge frame) and is then polled
// from the receive path, the poll's function toggling, until its reply comes; a station that
// answers more than 3 polls in a row with E5 costs the attempt. The PPM model
// appends a CRC-16 to the request and takes the reply without polls. Analog outputs are not
// read back: their tags show the value last written.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/siemens/drv_s7_ppi/ppi_receiver.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::s7ppi {

class CPpiChannel final : private kit::SerialClient {
 public:
  CPpiChannel(CChannelContext* context, CChannel* channel);
  CPpiChannel(const CPpiChannel&) = delete;
  CPpiChannel& operator=(const CPpiChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_master.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);
  // The driver generates no tags.
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;

  Taken ServeLocally(CScanTag* record);
  Taken Start(CScanTag* record);
  Verdict Poll(std::uint8_t function);
  Verdict OnReply();
  Verdict Complete();
  void FailWithError(std::uint16_t error);
  void Fail();
  void End();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  kit::ChannelSerialPort m_port;
  PpiReceiver m_receiver;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
  bool m_ppm = false;
  std::uint8_t m_station = 0;
  std::uint8_t m_masterId = 0;
  std::uint8_t m_reference = 0;  // PPM: 1 to 15, then 0 and on; the S7-200 model: always 0
  std::vector<std::uint8_t> m_request;
  std::uint8_t m_lastPoll = 0x7C;
  int m_notReady = 0;  // polls answered with E5 in a row
};

}  // namespace nx::s7ppi
