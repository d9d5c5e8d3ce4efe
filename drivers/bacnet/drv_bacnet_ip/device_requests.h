// One device's side of its channel's engine: the device client, and the batches of tag
// requests taken from the framework for it. A read batch goes as one ReadProperty (one tag) or
// one ReadPropertyMultiple, a write batch as one WriteProperty or WritePropertyMultiple; the
// answers become the tags' values, their failures and BACnet error messages (each logged once
// until the tag succeeds again), and every tag taken is completed once. Everything here runs on
// the engine thread; completions happen under the driver's channel table, where the engine
// steps the client.
#pragma once

#include <functional>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/device_client.h"

class CDevice;
class CScanTag;

namespace nx::bacnet {

class DeviceRequests final : private ClientEvents {
 public:
  // `pause` makes one pause of a connection wait, false once the channel goes.
  DeviceRequests(BacnetNode& node, CDevice& device, std::function<bool(DWORD ms)> pause);
  ~DeviceRequests() override;
  DeviceRequests(const DeviceRequests&) = delete;
  DeviceRequests& operator=(const DeviceRequests&) = delete;

  CDevice& Device() const { return m_device; }

  // False while a request is under way.
  bool AddToReadBatch(CScanTag& record);
  bool AddToWriteBatch(CScanTag& record);
  // The batch holds the device's maximum items per request.
  bool ReadBatchFull() const { return m_reads.size() >= m_maxItems; }
  bool WriteBatchFull() const { return m_writes.size() >= m_maxItems; }
  bool HasReads() const { return !m_reads.empty(); }
  bool HasWrites() const { return !m_writes.empty(); }

  // Binds to the device again when its addressing changed or it is not bound.
  void Refresh(const ConnectionSettings& settings) { m_client.RefreshSettings(settings); }
  // Reads the whole property a part of which `record` writes into the device's shared values,
  // completing no tag; false when the read cannot start.
  bool ReadWholeProperty(CScanTag& record);
  // Start the batch's request; a batch that cannot go fails at once.
  void SendReadBatch();
  void SendWriteBatch();
  void Step() { m_client.Step(); }
  bool Busy() const { return m_client.Busy(); }

  // Gives every tag of the batches back to the framework unanswered (the channel goes).
  void ReleaseAll();
  // Fails every tag of the batches (the engine stopped on an error).
  void FailAll();

 private:
  void Log(UINT message) override;
  void LogRefusal(Refusal refusal, std::uint8_t reason) override;
  bool ErrorState() override;
  void SetErrorState(bool failed) override;
  bool AcceptNotification(const CovNotification&) override { return false; }
  void OnNotification(const CovNotification&) override {}
  bool OnResult(TransactionPhase phase, ConfirmedRequest& request) override;
  void OnCompleted(TransactionPhase phase, bool success) override;
  bool Pause(DWORD ms) override { return m_pause(ms); }

  bool TakeRead(ReadPropertyRequest& read);
  bool TakeReads(ReadPropertyMultipleRequest& read);
  bool TakeWholeProperty(ReadPropertyRequest& read);
  bool TakeWrite(WritePropertyRequest& write);
  bool TakeWrites(WritePropertyMultipleRequest& write);
  void CompleteReads(bool verdict);
  void CompleteWrites(bool verdict);

  CDevice& m_device;
  std::function<bool(DWORD)> m_pause;
  DeviceClient m_client;
  std::size_t m_maxItems = 16;
  std::vector<CScanTag*> m_reads;  // in the order of the request's items
  std::vector<CScanTag*> m_writes;
  CScanTag* m_wholePropertyOf = nullptr;  // the write whose property is being read
};

// Ends a request that the engine cannot serve: a write fails (2012 logged by the framework), a
// read fails and puts the device in error.
void FailRequest(CScanTag& record);

}  // namespace nx::bacnet
