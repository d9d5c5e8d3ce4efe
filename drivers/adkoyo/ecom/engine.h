// The Ethernet module driver's object for one channel: the framework's requests become exchanges
// on the devices' UDP endpoints (endpoint.h), one exchange at a time for the whole channel.
// Blocks, arrays, strings and tags that cross their block's end are read from the module; a
// block member asked alone is served from its block's data. A write of one bit of a word keeps
// the word's other bits: from the block data while it is valid, else from a read of the word
// first. A bit-area bit goes as the bit write command until the module refuses one with an
// error word; from then on that device's bit-area bits go as whole words (its bit-write mode,
// learned and never stored).
//
// Threads: every call runs under the driver's channel table: the tick's, and the endpoints'
// outcomes, which the loop's thread hands over to the object in its slot (kit::ChannelObject), so
// requests are dispatched under that one lock from both. The destructor waits for the loop and
// must run outside the table's lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "drivers/adkoyo/common/device_tag_import.h"
#include "drivers/adkoyo/ecom/endpoint.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/transport/event_loop.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ecom {

class CEcomChannel final : public kit::ChannelObject {
 public:
  explicit CEcomChannel(kit::ChannelSlot slot);
  ~CEcomChannel() override;

  void Tick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag* record) override;
  // The device's tags are imported from its element documentation file on a thread of their
  // own, between requests; no request goes until they are handed to the server.
  void AutoGenerateTagDatabase(CDevice* device) { m_import.Record(device); }

 private:
  // What the exchange in flight does.
  enum class Step : std::uint8_t { Read, ReadWord, BitCommand, BlockWrite };
  enum class BitWriteMode : std::uint8_t { Unknown, BitCommand, WordWrite };

  void Dispatch();
  // Starts or serves the request; false when it ended without an exchange.
  bool Serve(CScanTag* record);
  bool StartRead(CScanTag* record);
  bool StartWrite(CScanTag* record);
  // The write once the word that holds its bit (if any) is known.
  bool ContinueWrite();
  bool SendBlockWrite();
  bool SendBitCommand();
  bool Submit(Step step, EcomExchange exchange);
  EcomEndpoint* EndpointFor(CDevice* device);

  void OnOutcome(const EcomOutcome& outcome);
  // The exchange's end; true when another exchange of the same request went.
  bool Complete(const EcomOutcome& outcome);
  void CompleteRead(const EcomOutcome& outcome);
  void CompleteWrite();
  bool IsBitAreaBit() const;
  BitWriteMode& ModeOf(CDevice* device);

  kit::EventLoop m_loop;
  std::map<int, std::unique_ptr<EcomEndpoint>> m_endpoints;  // by the device's number
  std::map<int, BitWriteMode> m_modes;                       // by the device's number
  adkoyo::DeviceTagImport m_import;

  // The request in flight.
  CScanTag* m_record = nullptr;
  Step m_step = Step::Read;
  EcomEndpoint* m_endpoint = nullptr;
  int m_attempts = 1;
  DWORD m_timeoutMs = 1000;
  std::vector<std::uint8_t> m_word;  // a bit write's word, once known
  std::vector<std::uint8_t> m_writeData;
};

}  // namespace nx::ecom
