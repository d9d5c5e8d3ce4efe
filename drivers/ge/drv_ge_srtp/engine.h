// The GE Ethernet driver's object for one channel: the framework's requests become SRTP frames
// on the devices' connections, one request at a time for the channel, and their replies become
// block data, tag values, write completions and errors.
//
// - Reads go by block (the device's block size; string forms 128 registers; a system variable
//   service's whole reply) or by array; block members are served from their block's data.
// - A bit of word memory is written as its word: merged into the block's word while the block
//   data is valid, else after a read of the word.
// - A reply of the wrong type or length, or major status 0x07, uses an attempt; any other error
//   status fails the request at once (0x0590, 0x05D5, 0x05F4, 0x05F8 and 0x05F9 log 1503, or
//   1505 for L, once per tag until it reads again, without the device error); a start-up the
//   controller refuses fails it without retries; spent attempts fail it with the device error.
//
// Published variables ("!Tank {3}.Level") wait in a list of their own until their device's
// table is known: a location request finds its directory, a lookup of up to 128 names (as many
// as the block size holds) their addresses, and their data goes by address, reads of one span
// of bits or bytes, or writes, never both in one request. A reply that the table changed
// (major status 0x05, minor 0x6F or 0x71) has the next ones looked up again.
//
// Threads: every call runs under the driver's channel table: the tick's, and the connection
// outcomes, which the loop's thread hands over through `underTable`. The destructor waits for
// the loop and must run outside the table's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drivers/ge/drv_ge_srtp/driver_options.h"
#include "drivers/ge/drv_ge_srtp/srtp_link.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/protocols/ge/srtp_frames.h"
#include "drivers/protocols/ge/srtp_symbols.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::ge::srtp {

class CGeChannel final : private kit::RequestCycleClient<std::span<const std::uint8_t>>, private kit::RequestResend {
 public:
  using Operation = std::function<void(CGeChannel&)>;
  using UnderTable = std::function<void(const Operation&)>;

  CGeChannel(CChannelContext* context, CChannel* channel, UnderTable underTable, DriverOptions options);
  ~CGeChannel();
  CGeChannel(const CGeChannel&) = delete;
  CGeChannel& operator=(const CGeChannel&) = delete;
  // Tells this channel object from a later one in the same slot.
  std::uint64_t SlotSerial() const { return m_serial; }

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  // The device's tags come from its variable import file, one generation at a time in the
  // driver; no request goes out until the result has been handed over.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  enum class Step : std::uint8_t { Read, ReadFirst, Write, Location, Lookup, SymbolRead, SymbolWrite };
  struct Exchange {
    Step step = Step::Read;
    CScanTag* record = nullptr;
    CDevice* device = nullptr;
    SrtpLink* link = nullptr;
    kit::LinkPeer peer;
    DWORD timeoutMs = 0;
    DWORD connectMs = 0;
    std::uint8_t startUpType = protocols::ge::kSrtpStartUpClassic;
    bool dataInHeader = false;  // the device's ID has the "A"
    protocols::ge::SrtpFrame frame;
    std::size_t expected = 0;        // the data bytes a read takes
    std::uint32_t firstAddress = 0;  // of a read, for its error message
    std::vector<std::uint8_t> written;
    std::vector<CScanTag*> list;  // the published variables' tags of a symbolic step
    protocols::ge::SrtpSymbolSpan span;
  };
  static bool IsSymbolic(Step step) { return step >= Step::Location; }

  void StartGeneration();
  void OnIdle() override;
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override;
  void OnReply(std::span<const std::uint8_t> frame) override;
  void Resend() override;

  void Serve(CScanTag& record);
  void ServeWrite(CScanTag& record);
  bool Prepare(Exchange& exchange, CScanTag& record);
  void StartRead(CScanTag& record, Step step);
  void StartWrite(CScanTag& record, std::uint16_t word);
  // The exchange's record's write frame; false when the value gives none.
  bool SetWrite(Exchange& exchange, std::uint16_t word);
  void Start(Exchange exchange);

  void CompleteRead(std::span<const std::uint8_t> data);
  void CompleteWrite();
  // The request failed: with the status the controller gave (0: none came).
  void CompleteFailure(std::uint16_t status);
  void ReportStatus(const Exchange& exchange, std::uint16_t status);
  Exchange Finish();
  void OnLinkFailure(kit::LinkFailure why);

  void OnLinkReply(std::span<const std::uint8_t> frame) { m_cycle.Reply(frame); }
  SrtpLink& LinkOf(CDevice* device);

  // Published variables (engine_symbolic.cpp).
  void StartSymbolic();
  // The pending tags of the first one's device that need a lookup, those that fit the block.
  std::vector<CScanTag*> TakeLookupList(CDevice* device, std::uint32_t blockSize);
  // The pending tags of the device whose data goes in one request: reads of one span, or writes.
  std::vector<CScanTag*> TakeDataList(CDevice* device, std::uint32_t blockSize, protocols::ge::SrtpSymbolSpan& span);
  bool SetLookup(Exchange& exchange);
  // A reply that the published table changed: it is found again before the next symbolic step.
  void MarkTableStale(std::uint8_t minor);
  void OnSymbolicData(const protocols::ge::SrtpReply& reply);
  void CompleteLocation(std::span<const std::uint8_t> data);
  void CompleteLookup(std::span<const std::uint8_t> data);
  void CompleteSymbolRead(std::span<const std::uint8_t> data);
  void CompleteSymbolWrite();
  // The list's request failed: with the status the controller gave (0: no reply came).
  void FailList(std::uint16_t status);
  // Demoted devices drop their reads (and writes when they discard them): true when it failed.
  bool FailedForDemotion(CScanTag& record);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const UnderTable m_underTable;
  const DriverOptions m_options;
  const std::uint64_t m_serial;

  kit::EventLoop m_loop;
  std::map<CDevice*, std::unique_ptr<SrtpLink>> m_links;
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  std::optional<Exchange> m_exchange;
  std::vector<CScanTag*> m_pending;  // published variables' tags handed out, in order
  CDevice* m_generateFor = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::ge::srtp
