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
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/ge/drv_ge_srtp/driver_options.h"
#include "drivers/ge/drv_ge_srtp/srtp_link.h"
#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/protocols/ge/srtp_frames.h"
#include "drivers/protocols/ge/srtp_symbols.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ge::srtp {

// One SRTP request in flight: a tag's read or write, or a step of the published variables'.
struct SrtpExchange {
  enum class Step : std::uint8_t { Read, ReadFirst, Write, Location, Lookup, SymbolRead, SymbolWrite };

  Step step = Step::Read;
  CScanTag* record = nullptr;
  CDevice* device = nullptr;
  kit::LinkTarget link;
  std::uint8_t startUpType = protocols::ge::kSrtpStartUpClassic;
  bool dataInHeader = false;  // the device's ID has the "A"
  protocols::ge::SrtpFrame frame;
  std::size_t expected = 0;        // the data bytes a read takes
  std::uint32_t firstAddress = 0;  // of a read, for its error message
  std::vector<std::uint8_t> written;
  std::vector<CScanTag*> list;  // the published variables' tags of a symbolic step
  protocols::ge::SrtpSymbolSpan span;

  void ReleaseRequests() const;
};

class CGeChannel final : public kit::LinkChannel<SrtpExchange, SrtpLink> {
 public:
  CGeChannel(kit::ChannelSlot slot, DriverOptions options);
  ~CGeChannel() override;

  void DecodeTagValue(CScanTag* record) override;
  // The device's tags come from its variable import file, one generation at a time in the
  // driver; no request goes out until the result has been handed over.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  using Step = SrtpExchange::Step;
  using Exchange = SrtpExchange;
  static bool IsSymbolic(Step step) { return step >= Step::Location; }

  // The channel's hooks.
  bool EveryTick() override;
  // Requests wait while a generation is due or runs, and while the published variables' list
  // is full.
  bool TakesRequests() override;
  void AfterRequests() override;
  void Serve(CScanTag& record) override;
  bool SendAttempt(Exchange& exchange, SrtpLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;
  void OnLinkFailure(kit::LinkFailure why, SrtpLink& link) override;

  bool Generating() const { return m_generateFor != nullptr || m_generation.Busy(); }
  void StartGeneration();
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
  // The request ended without a reply: its tag's read or write, or its list, failed with the
  // device error.
  void FailUnanswered(const Exchange& done);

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
  // The list's request, ended, failed: with the status the controller gave (0: no reply came).
  void FailList(const Exchange& done, std::uint16_t status);
  // Demoted devices drop their reads (and writes when they discard them): true when it failed.
  bool FailedForDemotion(CScanTag& record);

  const DriverOptions m_options;
  std::vector<CScanTag*> m_pending;  // published variables' tags handed out, in order
  CDevice* m_generateFor = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::ge::srtp
