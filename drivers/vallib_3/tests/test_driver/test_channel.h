// The test driver's object for one channel: one request at a time, taken from the
// framework on the tick, sent through the framework's port, answered byte by byte, retried
// after the device's time-out and failed after its attempts.
#pragma once

#include <array>
#include <cstddef>

#include "drivers/vallib_3/tests/test_driver/test_protocol.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace test_driver {

class CTestChannel {
 public:
  CTestChannel(CChannelContext* context, CChannel* channel);

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending);
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  void Begin(CScanTag* record);
  void Send();
  void Complete(std::span<const BYTE> reply);
  void Fail();
  void GenerateTags();

  CChannelContext* const m_context;
  CScanTag* m_record = nullptr;  // the request with the device, null when idle
  Request m_request;
  int m_attemptsLeft = 0;
  DWORD m_timeLeftMs = 0;
  std::array<BYTE, kMaxFrameLength> m_reply{};
  std::size_t m_received = 0;
  CDevice* m_generateFor = nullptr;
};

}  // namespace test_driver
