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
#include <memory>
#include <vector>

#include "drivers/kit/blocks/request_packing.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/siemens/drv_s7_tcp/s7_connection.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::s7tcp {

class CS7Channel final : public kit::ChannelObject {
 public:
  static constexpr std::size_t kMaxDevices = 1024;

  explicit CS7Channel(kit::ChannelSlot slot);
  ~CS7Channel() override;

  void Tick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag* record) override;

 private:
  enum class Added : std::uint8_t { Room, Served, Full };

  void ProcessNextRequest();
  Added AddToRequest(CScanTag* record);
  // A record dropped for its demoted device: true when it was failed.
  bool DroppedAsDemoted(CScanTag* record);
  void StartRequest();
  CS7Connection* ConnectionOf(CDevice* device);
  // A connection's result, on its thread under the channel's slot.
  void Finish(std::size_t connection, ConnectionResult result);
  void Complete(CScanTag* record, const EntryOutcome& outcome, FailedStep step);
  void Report(CScanTag* record, const EntryOutcome& outcome, FailedStep step);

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
