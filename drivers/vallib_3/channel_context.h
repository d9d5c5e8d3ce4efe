// The framework's object for one server channel that uses the driver: it ties the server's
// CChannel to the driver's channel object (by slot), owns the channel's scan tag table and
// request queues and the channel's port, gives the driver its ticks and closes the port
// when nobody needs it.
//
// Contexts are created and destroyed under the driver module's context lock, and the timer
// thread ticks them under the same lock, so a context never goes away during its tick.
// Port threads reach a context only through OnBytesReceived, which takes no context lock.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "common/contract/com_params.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/requests/request_queues.h"
#include "drivers/vallib_3/scan/scan_tag_table.h"
#include "platform/com/variant.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;
class CDriverModule;
class CScanTag;
class CTagDatabaseContainer;

// Registry settings of a context, clamped where they are read.
struct ChannelContextSettings {
  static constexpr DWORD kDefaultComCheckInterval = 500;
  static constexpr DWORD kMinComCheckInterval = 100;
  static constexpr DWORD kMaxComCheckInterval = 10000;
  static constexpr DWORD kDefaultInactiveChecksBeforeClose = 3;
  static constexpr DWORD kMaxInactiveChecksBeforeClose = 10;
  static constexpr DWORD kMaxInterleave = 128;

  DWORD interleave = 0;                                                 // 0 to 128, else 0
  DWORD comCheckInterval = kDefaultComCheckInterval;                    // ms, 100 to 10000, else 500
  DWORD inactiveChecksBeforeClose = kDefaultInactiveChecksBeforeClose;  // 0 to 10, else 3
  bool prioritizeSyncIO = false;

  // Reads "Interleave", "ComCheckInterval", "ReqComInactiveChecksBeforeClose" and
  // "PrioritizeSyncIO" from the driver's registry key.
  static ChannelContextSettings Read(CDriverModule& module);
};

class CChannelContext final : public CPortReceiver {
 public:
  // Builds the scan tag table and the queues and asks the driver for a slot
  // (drv_CreateChannel). Throws std::runtime_error when the driver has no free slot.
  CChannelContext(CDriverModule& module, CChannel* channel);
  // Closes and deletes the ports, releases the driver's slot (drv_DeleteChannel), then
  // frees the scan tag table and the queues with whatever they still hold.
  ~CChannelContext();
  CChannelContext(const CChannelContext&) = delete;
  CChannelContext& operator=(const CChannelContext&) = delete;

  CChannel* GetChannel() const { return m_channel; }
  int GetSlot() const { return m_slot; }
  CDriverModule& GetModule() const { return m_module; }
  CScanTagTable& GetTagTable() { return *m_tagTable; }

  // One timer pass: checks the port every ComCheckInterval ms and gives the driver its tick
  // (drv_Tick). Exceptions inside are dropped.
  void Tick(DWORD elapsedMs);

  // The port to use, opened if needed; null for a driver whose port the framework does not
  // own, or when the port cannot be opened. `refresh` re-reads the channel's serial
  // parameters and re-applies them.
  CChannelPort* GetPort(bool refresh);
  // The port in use when it is open, else null; opens nothing.
  CChannelPort* GetOpenPort() const {
    CChannelPort* port = m_modemPort != nullptr ? m_modemPort.get() : m_serialPort.get();
    return port != nullptr && port->IsOpen() ? port : nullptr;
  }

  // Records the device for the driver's next tick (drv_AutoGenerateTagDatabase).
  void AutoGenerateTagDatabase(CDevice* device);
  // Tells the driver that the device was enabled or disabled (drv_OnDeviceEnableStateChanged).
  void OnDeviceEnableStateChanged(CDevice* device, bool enabled);

  // Request queues (forwarded to CRequestQueues).
  int QueueWrite(CScanTag* record, const VARIANT& value, DWORD handle);
  int QueueRemoveTag(CScanTag* record);
  CScanTag* GetNextRequest(int kind);

  // Keeps a copy of generated tags for the server; the timer thread hands them over
  // (CChannel::OnAddTags) after its next pass, once it holds no lock. Under the context
  // lock.
  void PostGeneratedTags(const CTagDatabaseContainer& tags);
  // Moves out what was posted, for the hand-over.
  std::vector<std::unique_ptr<CTagDatabaseContainer>> TakeGeneratedTags();

  // Port threads: hands every byte to the driver.
  void OnBytesReceived(const BYTE* bytes, DWORD count) override;

 private:
  bool FrameworkOwnsPort() const;
  void CheckPort();
  void CountIdleCheck();
  CChannelPort* OpenedOrNull(CChannelPort& port);
  CChannelPort* RefreshSerialPort(const _tagCOMPARAMS& params);
  CChannelPort* RefreshModemPort(const _tagCOMPARAMS& params);
  std::unique_ptr<CChannelPort> CreatePort(PortKind kind);
  void ClosePorts();

  CDriverModule& m_module;
  CChannel* m_channel;
  const ChannelContextSettings m_settings;
  const DWORD m_interfaceType;
  const DWORD m_driverFlags;
  std::unique_ptr<CScanTagTable> m_tagTable;
  std::unique_ptr<CRequestQueues> m_requests;
  int m_slot = -1;

  // Port check state; touched by the timer thread only.
  DWORD m_sinceLastCheck;
  DWORD m_idleChecks = 0;
  std::unique_ptr<CChannelPort> m_serialPort;  // serial port or Ethernet encapsulation
  std::unique_ptr<CChannelPort> m_modemPort;
  // Set when the context closes its ports for good: a port thread still inside the driver
  // then gets no port, so none is built or opened again while the context goes away.
  std::atomic<bool> m_portsClosed{false};

  // Guarded by the driver module's context lock.
  std::vector<std::unique_ptr<CTagDatabaseContainer>> m_generatedTags;
};
