// The Ethernet PCCC driver's channel at run time: it takes the framework's requests, gives each
// device (by its driver number) a connection with its own transaction worker, sends a connect
// request on every new socket before the first command, turns each block read, array, string
// or write into one PCCC command in the 28-byte encapsulation, and passes values, qualities and
// failures back to the framework.
//
// Completions come on a worker's thread; they run under the channel's own slot of the driver's
// table (UnderOwnSlot), under the channel's lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/common/valsock.h"
#include "drivers/ab_pccc/pcccnet/eth_connection.h"
#include "drivers/ab_pccc/pcccnet/eth_frames.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/transport/request_attempts.h"
#include "platform/sync/ordered_mutex.h"

class CScanTag;

namespace nx::pcccnet {

class CAbEthChannel;

inline constexpr int kMaxDeviceNumbers = 1024;

// How the engine's messages go out: a failure text `id` with the address, the device name
// and, for statuses, STS and EXT STS; the bind failure with the adapter's name.
struct EngineLog {
  std::function<void(UINT id, const EthAddressParts& address, const std::u16string& device, int sts, int extSts)>
      failure;
  std::function<void(const std::u16string& adapter)> bindFailed;
};

class EthTransaction final : public pccc::PcccTransaction {
 public:
  EthTransaction(CAbEthChannel& channel, EthConnection& connection) : m_channel(channel), m_connection(connection) {}

  // A connect request for the tag (`connect`) or its command: a read, a write, or the write of
  // a bit array's words.
  void Setup(CScanTag* tag, bool connect, bool write, std::vector<std::uint8_t> words, DWORD timeoutMs,
             kit::RequestAttempts attempts, std::uint8_t dst);

  bool IsFree() const override { return m_tag == nullptr; }
  std::size_t BuildFrame(std::uint16_t tns, std::span<std::uint8_t> frame) override;
  bool CheckReply(std::span<const std::uint8_t> reply, std::uint16_t counter) override;
  bool TakeLateMark() override { return std::exchange(m_late, false); }
  void NoReply() override;
  kit::RequestAttempts Attempts() const override { return m_attempts; }
  bool HasSendTimedOut() const override;
  void Complete(bool success) override;
  DWORD ReplyTimeoutMs() const override { return m_timeoutMs; }
  bool KeepsConnectionAfterFailure() const override { return m_statusFailure; }

 private:
  CAbEthChannel& m_channel;
  EthConnection& m_connection;
  CScanTag* m_tag = nullptr;
  bool m_connect = false;
  bool m_write = false;
  std::vector<std::uint8_t> m_words;
  kit::RequestAttempts m_attempts;
  DWORD m_timeoutMs = 0;
  DWORD m_startTick = 0;
  std::uint16_t m_tns = 0;
  std::uint8_t m_dst = 0;
  bool m_late = false;
  bool m_statusFailure = false;
  std::vector<std::uint8_t> m_data;
};

class CAbEthChannel final : public kit::ChannelObject {
 public:
  CAbEthChannel(kit::ChannelSlot slot, EngineLog log);
  // The workers go first: each is stopped and waited for.
  ~CAbEthChannel() override;

  void Tick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag* record) override;

  // Takes and starts requests until one goes to a device or none is left.
  void Dispatch();
  // From a worker, inside the slot operation.
  void CompleteRequest(CScanTag* tag, bool connect, bool success, std::span<const std::uint8_t> data);
  // Runs `operation` under this channel's slot; not at all once the slot holds no channel or
  // another one (this one is being deleted).
  void Deliver(const std::function<void(CAbEthChannel&)>& operation) {
    UnderOwnSlot([&] { operation(*this); });
  }

  EthLastError& LastError() { return m_lastError; }
  bool Busy() const { return m_busy.load(); }

 private:
  struct DeviceLink {
    EthConnection* connection = nullptr;  // owned by the worker
    std::unique_ptr<pccc::CVALSock> sock;
  };

  // The tag's device connection, made on its first request and told the device's settings on
  // every one; null when the device cannot have one.
  DeviceLink* PrepareLink(CScanTag* tag);
  // Starts the tag's connect request or command; false when it could not start.
  bool Start(CScanTag* tag, bool afterConnect);
  // The read half of a bit array's write is done: the words go back with the bits changed.
  void WriteBits(CScanTag* tag, std::span<const std::uint8_t> words);
  void Fail(CScanTag* tag);
  void ReportReadFailure(CScanTag* tag);
  void ReportWriteFailure(CScanTag* tag);

  EngineLog m_log;
  std::atomic<bool> m_busy{false};
  // A bit array's write is reading its words; then m_bitWords holds them, bits changed.
  bool m_bitArrayRead = false;
  std::vector<std::uint8_t> m_bitWords;
  EthLastError m_lastError;
  sync::OrderedRecursiveMutex m_lock{sync::LockLevel::kDriverChannel};
  std::vector<DeviceLink> m_links = std::vector<DeviceLink>(kMaxDeviceNumbers);
};

}  // namespace nx::pcccnet
