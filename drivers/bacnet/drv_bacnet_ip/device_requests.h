// One device's side of its channel's engine: the device client, and the batches of tag
// requests taken from the framework for it. A read batch goes as one ReadProperty (one tag) or
// one ReadPropertyMultiple, a write batch as one WriteProperty or WritePropertyMultiple; the
// answers become the tags' values, their failures and BACnet error messages (each logged once
// until the tag succeeds again), and every tag taken is completed once. Tags served by COV are
// answered from the values the device's notifications for this client's subscriptions
// reported, which also become the device's shared property values that a part's write sends;
// the subscriptions are cancelled when the client goes, if the device asks for it.
// Everything here runs on
// the engine thread; completions happen under the driver's channel table, where the engine
// steps the client.
#pragma once

#include <functional>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/cov_tables.h"
#include "drivers/bacnet/drv_bacnet_ip/device_client.h"
#include "drivers/bacnet/drv_bacnet_ip/object_list.h"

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
  // The tag's subscription must be made or renewed.
  bool SubscriptionDue(const CScanTag& record);
  // Marks the tag's subscription dropped, so that its next read subscribes again.
  void DropSubscription(const CScanTag& record);
  // Subscribes to the tag's object (SubscribeCOV) or property (SubscribeCOVProperty); the
  // subscription is armed when the device acknowledges it.
  void SendSubscription(CScanTag& record);
  // The tag's value from the device's notifications; false when none came yet.
  bool CovValue(CScanTag& record) const { return m_covValues.GetTagValue(record); }
  // The tag's subscription did not take: logged, and the tag is polled from now on.
  void FallBackToPolling(CScanTag& record);
  std::uint32_t ProcessId() const { return m_processId; }

  // Tag generation's reads, one at a time; each is false when it cannot start. The device's
  // object list (index -1) or one element of it is added to `list`; index 0 reads its length.
  bool ReadObjectList(ObjectList* list, std::int32_t index);
  std::uint32_t ObjectListLength() const { return m_objectListLength; }
  // Every property of the object (ReadPropertyMultiple of ALL), its name among them.
  bool ReadAllProperties(ImportObject& object);
  bool ReadObjectName(ImportObject& object);
  bool Bound() const { return m_client.Connected(); }
  bool ReadsWholeLists() const { return m_client.ReadsWholeLists(); }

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
  bool AcceptNotification(const CovNotification& notification) override;
  void OnNotification(const CovNotification& notification) override;
  bool OnResult(TransactionPhase phase, ConfirmedRequest& request) override;
  void OnCompleted(TransactionPhase phase, bool success) override;
  bool Pause(DWORD ms) override { return m_pause(ms); }

  bool TakeRead(ReadPropertyRequest& read);
  bool TakeReads(ReadPropertyMultipleRequest& read);
  bool TakeWholeProperty(ReadPropertyRequest& read);
  bool TakeWrite(WritePropertyRequest& write);
  bool TakeWrites(WritePropertyMultipleRequest& write);
  template <typename Subscription>
  bool TakeSubscription(const Subscription& subscription);
  bool TakeObjectList(const ReadPropertyRequest& read);
  bool TakeAllProperties(const ReadPropertyMultipleRequest& read);
  bool TakeObjectName(const ReadPropertyRequest& read);
  // 2501 or 2502 with the device's name, the object where it has one, and the error.
  void LogGenerationError(UINT message, const ErrorRecord& error, const ObjectId* object);
  // Cancels every subscription held, each sent once without waiting for its answer.
  void CancelAllSubscriptions();
  void CompleteReads(bool verdict);
  void CompleteWrites(bool verdict);

  CDevice& m_device;
  std::function<bool(DWORD)> m_pause;
  DeviceClient m_client;
  std::size_t m_maxItems = 16;
  std::vector<CScanTag*> m_reads;  // in the order of the request's items
  std::vector<CScanTag*> m_writes;
  CScanTag* m_wholePropertyOf = nullptr;  // the write whose property is being read
  const std::uint32_t m_processId;
  CovValueStore m_covValues;
  CovSubscriptions m_subscriptions;
  CScanTag* m_subscribing = nullptr;  // the tag whose subscription is under way
  // Kept from the device's settings at each subscription: the device may be gone at the end.
  bool m_cancelOnShutdown = true;
  ObjectList* m_listInto = nullptr;  // generation's reads
  ImportObject* m_objectInto = nullptr;
  std::uint32_t m_objectListLength = 0;
};

// Ends a request that the engine cannot serve: a write fails (2012 logged by the framework), a
// read fails and puts the device in error.
void FailRequest(CScanTag& record);

}  // namespace nx::bacnet
