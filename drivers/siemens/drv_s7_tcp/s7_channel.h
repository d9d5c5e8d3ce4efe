// The driver's object for one server channel: the request cycle that takes the framework's scan
// records, packs records of one kind and one device into a request that fits one S7 PDU
// (NetLink models: one record a request), hands it to the device's connection and, when the
// connection's thread hands the outcome back, completes each record and starts the next
// request at once. Internal tags and single tags of a block are served without traffic;
// demoted devices lose their reads (and their writes when set to discard them). Deleting the
// channel stops every connection and fails the records of the request under way.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drivers/kit/blocks/request_packing.h"
#include "drivers/siemens/drv_s7_tcp/s7_connection.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::s7tcp {

class CS7Channel;
// Runs an operation on the channel of a slot inside the driver's slot operation.
using SlotOperation = std::function<void(int slot, const std::function<void(CS7Channel&)>& operation)>;

class CS7Channel {
 public:
  static constexpr std::size_t kMaxDevices = 1024;

  CS7Channel(CChannelContext* context, CChannel* channel, SlotOperation withSlot, int slot);
  ~CS7Channel();
  CS7Channel(const CS7Channel&) = delete;
  CS7Channel& operator=(const CS7Channel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }

 private:
  enum class Added : std::uint8_t { Room, Served, Full };

  void ProcessNextRequest();
  Added AddToRequest(CScanTag* record);
  // A record dropped for its demoted device: true when it was failed.
  bool DroppedAsDemoted(CScanTag* record);
  void StartRequest();
  CS7Connection* ConnectionOf(CDevice* device);
  void Finish(std::size_t connection, std::uint64_t serial, const ConnectionResult& result);
  void Complete(CScanTag* record, const EntryOutcome& outcome, FailedStep step);
  void Report(CScanTag* record, const EntryOutcome& outcome, FailedStep step);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const SlotOperation m_withSlot;
  const int m_slot;
  const std::uint64_t m_serial;
  CCriticalSection m_lock;
  bool m_busy = false;  // guarded by m_lock
  // Of the device of the record last added; read by the decoding of block members.
  std::atomic<bool> m_littleEndian{false};
  std::vector<CScanTag*> m_request;                                       // guarded by m_lock
  bool m_write = false;                                                   // guarded by m_lock
  CScanTag* m_leftover = nullptr;                                         // guarded by m_lock
  kit::RequestPacker m_packer;                                            // guarded by m_lock
  std::array<std::unique_ptr<CS7Connection>, kMaxDevices> m_connections;  // guarded by m_lock
};

}  // namespace nx::s7tcp
