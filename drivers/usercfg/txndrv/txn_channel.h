// One channel of the user-configurable driver: it takes the framework's read and write
// requests one at a time, runs the transaction that serves each (the tag's, or its block's)
// through the step interpreter, gathers the response frame from the received bytes, times the
// response out, sends the last frame again while attempts remain, and reports the tag values
// the transaction produced. Ticks and received bytes come under the driver's channel table
// lock, so no two channels and no tick and byte of one channel ever run at the same time.
#pragma once

#include <memory>

#include "drivers/usercfg/txndrv/step_interpreter.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::txndrv {

class CTxnChannelRuntime final : private TxnStepHost {
 public:
  CTxnChannelRuntime(CChannelContext* context, CChannel* channel);
  CTxnChannelRuntime(const CTxnChannelRuntime&) = delete;
  CTxnChannelRuntime& operator=(const CTxnChannelRuntime&) = delete;
  ~CTxnChannelRuntime() override;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending);
  // A tag's value as the last run of its transaction left it.
  void DecodeTagValue(CScanTag* record);
  // Marks the device; an idle tick builds its server tags from its profile.
  void AutoGenerateTagDatabase(CDevice* device);

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }

  // A tick longer than this counts as this many milliseconds towards the timers.
  static constexpr DWORD kStalledTickMs = 100;
  static constexpr DWORD kStalledTickCountsMs = 10;

 private:
  // Where the steps' frames and messages go.
  void Send(std::span<const BYTE> bytes, CDevice* device) override;
  void SetSerialLine(DWORD line, DWORD state) override;
  void LogMessage(UINT id, const WCHAR* address) override;
  void LogText(const WCHAR* text, int eventType) override;

  // One device a tick is looked at; a marked one that no client holds gets its tags built and
  // handed to the server (true: the tick is spent). A held one is looked at again.
  bool GenerateTagsOfOneDevice();
  void RunRequests();
  // Starts the transaction of the request; false when it has none (the request then fails).
  bool BeginRequest(CScanTag* record);
  // Runs the steps on; completes the request when the run is over.
  void Continue(bool clearWriteBuffer);
  void AfterSteps();
  void CompleteRequest(bool success, bool timedOut);
  void ApplyDeactivation(CScanTag* record);
  void ReceiveResponseByte(BYTE byte);
  void WaitForResponse(DWORD counted);
  // After a time-out no frame goes until the line has been silent for a time-out, so that a
  // late reply is never taken for the reply to the next frame; true while it waits.
  bool WaitForQuietLine(DWORD counted);
  void StartQuietLine();

  CChannelContext* m_context;
  CChannel* m_channel;
  TxnValueConverter m_converter;
  TxnStepInterpreter m_steps;

  CScanTag* m_request = nullptr;
  // The running transaction's profile: an editor run that replaces the device's profile
  // meanwhile leaves it to this run.
  std::shared_ptr<txn::CTxnDeviceProfile> m_profile;
  txn::CTxnTag* m_tag = nullptr;
  TxnStepInterpreter::Outcome m_outcome = TxnStepInterpreter::Outcome::kEnded;
  DWORD m_responseMs = 0;
  DWORD m_timeoutMs = 0;
  int m_attemptsLeft = 0;
  long m_delayLeftMs = 0;
  int m_generationIndex = 0;
  // The quiet line after a time-out: what is left of it, how often it has started again, and
  // the last frame to send again once it is over.
  DWORD m_quietLeftMs = 0;
  DWORD m_quietRestarts = 0;
  bool m_resendAfterQuiet = false;
  // A line that never falls silent ends the wait after this many time-outs of bytes.
  static constexpr DWORD kMaxQuietRestarts = 4;
};

}  // namespace nx::txndrv
