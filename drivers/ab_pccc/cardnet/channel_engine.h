// The card driver's channel at run time: it takes the framework's requests, turns each block
// read, array, string or write into one PCCC transaction with the 4-byte link header of the
// card (destination, 0x05, the card station, 0), hands it to the channel's transaction worker,
// which sends it through the channel's card socket, and passes values, qualities and failures
// back to the framework.
//
// Completions come on the worker's thread; they run under the channel's own slot of the
// driver's table (UnderOwnSlot), under the channel's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "drivers/ab_pccc/cardnet/card_frames.h"
#include "drivers/ab_pccc/cardnet/card_registry.h"
#include "drivers/ab_pccc/cardnet/tag_fields.h"
#include "drivers/ab_pccc/common/valsock.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/transport/request_attempts.h"
#include "platform/sync/ordered_mutex.h"

class CScanTag;

namespace nx::cardnet {

class CDhpChannel;

// How the engine's failure messages go out: the text `id` with the address, the device name
// and, for statuses, STS and EXT STS.
using EngineLogFn =
    std::function<void(UINT id, const CardAddressParts& address, const std::u16string& device, int sts, int extSts)>;

class CDhpTransaction final : public pccc::PcccTransaction {
 public:
  explicit CDhpTransaction(CDhpChannel& channel) : m_channel(channel) {}

  void Setup(CScanTag* tag, DWORD timeoutMs, kit::RequestAttempts attempts, std::uint8_t destination,
             std::uint8_t station);

  bool IsFree() const override { return m_state < 0; }
  std::size_t BuildFrame(std::uint16_t tns, std::span<std::uint8_t> frame) override;
  bool CheckReply(std::span<const std::uint8_t> reply, std::uint16_t counter) override;
  bool TakeLateMark() override;
  void NoReply() override;
  kit::RequestAttempts Attempts() const override { return m_attempts; }
  bool HasSendTimedOut() const override;
  void Complete(bool success) override;

 private:
  CDhpChannel& m_channel;
  CScanTag* m_tag = nullptr;
  int m_state = -1;  // -1 free, 0 read, 1 write
  kit::RequestAttempts m_attempts;
  DWORD m_timeoutMs = 0;
  DWORD m_startTick = 0;
  std::uint16_t m_tns = 0;
  std::uint8_t m_destination = 0;
  std::uint8_t m_station = 0;
  bool m_late = false;
  std::vector<std::uint8_t> m_data;
};

class CDhpChannel final : public kit::ChannelObject {
 public:
  CDhpChannel(kit::ChannelSlot slot, CDhpCardRegistry& registry, EngineLogFn log);
  // The worker goes first: it is stopped and waited for.
  ~CDhpChannel() override;

  void Tick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag* record) override;

  // Takes and starts requests until one goes to the device or none is left.
  void Dispatch();
  // From the worker, inside the slot operation.
  void CompleteRequest(CScanTag* tag, bool success, std::span<const std::uint8_t> data);
  // Runs `operation` inside this channel's slot operation; not at all once the slot holds no
  // channel or another one (this one is being deleted).
  void Deliver(const std::function<void(CDhpChannel&)>& operation) {
    UnderOwnSlot([&] { operation(*this); });
  }

  CardLastError& LastError() { return m_lastError; }
  bool Busy() const { return m_busy.load(); }

 private:
  bool PrepareSocket(CScanTag* tag);
  void ReportReadFailure(CScanTag* tag);
  void ReportWriteFailure(CScanTag* tag);
  DWORD CardState();

  CCardChannelProp* m_prop;
  CDhpCardRegistry& m_registry;
  EngineLogFn m_log;
  std::atomic<bool> m_busy{false};
  std::uint8_t m_station = 0;
  DWORD m_timeoutMs = 0;
  kit::RequestAttempts m_attempts;
  CardLastError m_lastError;
  sync::OrderedRecursiveMutex m_lock{sync::LockLevel::kDriverChannel};
  std::unique_ptr<pccc::CVALSock> m_sock;
};

}  // namespace nx::cardnet
