// One channel of the user-configurable driver: it takes the framework's read and write
// requests one at a time and runs the transaction that serves each (the tag's, or its block's)
// through the step interpreter, on the kit's serial master: the master sends the frames the
// steps build, times their responses out, sends the last frame again while attempts remain,
// keeps the line quiet after a time-out and lets no late reply complete another frame; the
// Read Response waiting says when a response frame is whole. The channel is the kit's serial
// channel: the queued packets of an unsolicited channel and the tag generation are its own work
// before the requests, the steps' pauses and the packet collector run on its ticks, and an
// unsolicited channel's bytes go to the collector, never to the master.
//
// Threads: those of kit::SerialChannel: ticks and received bytes come under the driver's
// channel table lock, so no two channels and no tick and byte of one channel ever run at the
// same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/usercfg/txndrv/step_interpreter.h"
#include "drivers/usercfg/txndrv/unsolicited_collector.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::txndrv {

// The reads an unsolicited channel (and a system tag's read) completes in one tick, and one
// more: the driver's "UnsolTagUpdatesPerTick" setting, at least 1, read at the driver's start.
inline constexpr DWORD kDefaultUpdatesPerTick = 200;
void SetUnsolicitedUpdatesPerTick(DWORD updates);
DWORD UnsolicitedUpdatesPerTick();

class CTxnChannelRuntime final : public kit::SerialChannel, private TxnStepHost, private kit::SerialReceiver {
 public:
  explicit CTxnChannelRuntime(const kit::ChannelSlot& slot);

  // A tag's value as the last run of its transaction left it.
  void DecodeTagValue(CScanTag* record) override;
  // Marks the device; an idle tick builds its server tags from its profile.
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  // Where the steps' frames and messages go.
  void Send(std::span<const BYTE> bytes, CDevice* device) override;
  void SetSerialLine(DWORD line, DWORD state) override;
  void LogMessage(UINT id, const WCHAR* address) override;
  void LogText(const WCHAR* text, int eventType) override;

  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  bool StartOwnWork() override;
  bool EveryTick(DWORD elapsedMs) override;
  bool TakeOwnByte(BYTE byte, DWORD pending) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // One device a tick is looked at; a marked one that no client holds gets its tags built and
  // handed to the server (true: the tick is spent). A held one is looked at again.
  bool GenerateTagsOfOneDevice();
  // Runs the queued packets' transactions in turn; true while one is under way.
  bool ProcessUnsolicitedQueue();
  // The serial master's transaction for the device (unsolicited: one wait of the channel's
  // receive time-out, no delay).
  void BeginTransaction(CDevice& device);
  // Starts the transaction of the request held; false when it has none (the request then fails).
  bool BeginRequest(CScanTag* record);
  // Runs the steps on and hands the frame they sent to the master; `inReply`: from a response
  // that has just arrived (the master listens on for a Read Response that sent nothing).
  Verdict Proceed(bool clearWriteBuffer, bool inReply);
  // Ends the run under way, reporting its request.
  void CompleteRequest(bool success, bool timedOut);
  void Report(CScanTag* record, bool success, bool timedOut);
  // A Deactivate Tag step's mark on the transaction's owner: a tag is deactivated, a block read
  // as a block is refused as a whole; true when that ended the read.
  bool ApplyDeactivation(CScanTag* record);

  TxnValueConverter m_converter;
  TxnStepInterpreter m_steps;
  const bool m_unsolicited;
  TxnUnsolicitedCollector m_collector;

  // The running transaction's profile: an editor run that replaces the device's profile
  // meanwhile leaves it to this run.
  std::shared_ptr<txn::CTxnDeviceProfile> m_profile;
  txn::CTxnTag* m_tag = nullptr;
  TxnStepInterpreter::Outcome m_outcome = TxnStepInterpreter::Outcome::kEnded;
  int m_generationIndex = 0;
  // The frame the steps sent in the run under way, and one that gets no reply still to go.
  std::vector<BYTE> m_frame;
  bool m_framePending = false;
  // Where the awaited response starts in the read buffer; after a time-out the bytes of a
  // late response are gathered apart, only to tell when it is whole.
  std::size_t m_responseStart = 0;
  bool m_late = false;
  std::vector<BYTE> m_lateBytes;
};

}  // namespace nx::txndrv
