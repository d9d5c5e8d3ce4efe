/*
 * Packs the tags of one device into BACnet requests, sends them through the client and hands the
 * outcome back to the engine. Callers fill a read or write batch and send it. OnResult picks a
 * Take method by the transaction phase, which notes a value or an error on the tags, and
 * OnCompleted then completes the batch. Reads for the tag import go the same way but fill objects
 * of the caller. COV notifications go into the stored COV values and the device's shared values. A
 * batch is moved out of its member before its tags complete.
 */
#include "drivers/bacnet/drv_bacnet_ip/device_requests.h"

#include <atomic>
#include <exception>
#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/bacnet/drv_bacnet_ip/client_settings.h"
#include "drivers/bacnet/drv_bacnet_ip/reply_walk.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/text/ansi.h"
#include "platform/win/clock.h"

namespace nx::bacnet {
namespace {

// Object types and property identifiers are separate BACnet numberings: the two constants of value
// 8 are unrelated and must not be merged.
constexpr std::uint32_t kDeviceObjectType = 8;
constexpr std::uint32_t kAllProperties = 8;
constexpr std::uint32_t kObjectListProperty = 76;
constexpr std::uint32_t kObjectNameProperty = 77;

// Every client's subscriber process identifier is its own for the driver's life.
std::atomic<std::uint32_t> g_nextProcessId{1};

BacnetTagFields& Fields(CScanTag& record) { return TagFields<BacnetTagFields>(record); }

ObjectId ObjectOf(const BacnetTagFields& fields) {
  return {static_cast<std::uint32_t>(fields.objectType), static_cast<std::uint32_t>(fields.instance)};
}

CString DeviceNameOf(CDevice& device) {
  CString name;
  device.GetQualifiedName(name);
  return name;
}

CString TextOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void NoteSuccess(CScanTag& record) {
  BacnetTagFields& fields = Fields(record);
  fields.lastFailed = false;
  // Ends the failure episode, so the next error is logged again.
  fields.mayLog = true;
}

// The tag failed with a BACnet error; `message` (none when 0) is logged once a failure episode.
void NoteError(CScanTag& record, const ErrorRecord& error, UINT message) {
  BacnetTagFields& fields = Fields(record);
  fields.lastFailed = true;
  fields.errorClass = static_cast<std::uint8_t>(error.errorClass);
  fields.errorCode = static_cast<std::uint8_t>(error.errorCode);
  // A tag that fails on three polls in a row logs on the first only; after a good read the next
  // failure logs again. A call with message 0 leaves mayLog as it was, so a later error can still
  // be logged.
  if (message == 0 || !fields.mayLog) return;
  fields.mayLog = false;
  CString device;
  record.GetDeviceName(device);
  // A record may have no tag; the message then shows an empty address.
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : u"";
  const CString classText = TextOf(strings::ErrorClassText(error.errorClass));
  const CString codeText = TextOf(strings::ErrorCodeText(error.errorCode));
  // The texts are held in named variables so that the pointers stay valid during the call.
  FwLogMessage(message, address, static_cast<const WCHAR*>(device), static_cast<int>(error.errorClass),
               static_cast<const WCHAR*>(classText), static_cast<int>(error.errorCode),
               static_cast<const WCHAR*>(codeText));
}

// A value read for the tag: stored, or the tag fails without a message.
void NoteValue(CScanTag& record, const Value& value) {
  // When the value cannot be stored, the error class and code keep their old contents and mayLog
  // is untouched, so CompleteReads still passes a true mayLog on to the engine.
  if (StoreReadValue(record, value)) return NoteSuccess(record);
  Fields(record).lastFailed = true;
}

// Guards against storing an answer that names another object or property than the tag asked for.
bool Names(CScanTag& record, const ObjectId& object, std::int32_t property) {
  const BacnetTagFields& fields = Fields(record);
  return object == ObjectOf(fields) && property == fields.property;
}

// SubscribeCOV of the whole object (`property` -1) or SubscribeCOVProperty, or its cancellation.
ConfirmedRequest Subscription(std::uint32_t processId, const ObjectId& object, std::int64_t property, bool confirmed,
                              std::uint32_t lifetime, bool cancel) {
  // The sign of `property` chooses the service, which is why it is wider than 32 bits: any
  // unsigned 32-bit property number fits beside -1.
  if (property < 0) {
    SubscribeCovRequest request;
    request.processId = processId;
    request.object = object;
    request.confirmedNotifications = confirmed;
    request.lifetime = lifetime;
    request.cancel = cancel;
    return request;
  }
  SubscribeCovPropertyRequest request;
  request.processId = processId;
  request.object = object;
  request.confirmedNotifications = confirmed;
  request.lifetime = lifetime;
  request.monitored.property = static_cast<std::uint32_t>(property);
  request.cancel = cancel;
  return request;
}

// Runs `complete` for every tag; one tag's exception does not keep the others from completing.
template <typename Complete>
void CompleteEach(std::vector<CScanTag*> batch, Complete complete) {
  for (CScanTag* record : batch) {
    try {
      complete(*record);
    } catch (const std::exception&) {
      FwLogFormatted(u"BACnet - a tag's completion failed.");
    }
  }
}

}  // namespace

// The writeRequest flag decides how the record is completed, since a write and a read are reported
// to the engine through different calls.
void FailRequest(CScanTag& record) {
  if (record.flags.writeRequest) return FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
  FwReadFailed(&record, true, true);
}

// The atomic post-increment gives each object a different number: the first gets 1, the second 2.
// Notifications are matched to their subscriber by it.
DeviceRequests::DeviceRequests(BacnetNode& node, CDevice& device, std::function<bool(DWORD ms)> pause)
    : m_device(device), m_pause(std::move(pause)), m_client(node, *this), m_processId(g_nextProcessId++) {}

DeviceRequests::~DeviceRequests() {
  // Before the client goes: a request it still has under way completes here, not in its
  // destructor after this object is gone.
  ReleaseAll();
  // ReleaseAll has emptied both batches by now, so a completion that Cancel causes finds no tags
  // to fail. Cancel also frees the client for the subscription cancellations that may follow.
  m_client.Cancel();
  if (m_cancelOnShutdown) CancelAllSubscriptions();
}

bool DeviceRequests::AddToReadBatch(CScanTag& record) {
  if (m_client.Busy()) return false;
  // The limit is read from the settings only when the first tag of a new batch arrives, so it
  // stays the same until both batches are empty again. A false return means that the tag was not
  // taken and remains with the caller.
  if (m_reads.empty() && m_writes.empty()) m_maxItems = DeviceSettingsOf(m_device).maxItemsPerRequest;
  m_reads.push_back(&record);
  return true;
}

bool DeviceRequests::AddToWriteBatch(CScanTag& record) {
  if (m_client.Busy()) return false;
  if (m_reads.empty() && m_writes.empty()) m_maxItems = DeviceSettingsOf(m_device).maxItemsPerRequest;
  m_writes.push_back(&record);
  return true;
}

// Fetches the entire property into the device's shared values rather than into the tag, for a
// write that changes just a part of it. TakeWholeProperty does the storing.
bool DeviceRequests::ReadWholeProperty(CScanTag& record) {
  const BacnetTagFields& fields = Fields(record);
  ReadPropertyRequest read;
  read.object = ObjectOf(fields);
  read.property = static_cast<std::uint32_t>(fields.property);
  if (!m_client.BeginRequest(std::move(read), ExpectedReply::ComplexAck, TransactionPhase::ReadWholeProperty)) {
    return false;
  }
  // Set only once the request has started, so a refused start leaves no pointer to this record
  // behind.
  m_wholePropertyOf = &record;
  return true;
}

void DeviceRequests::SendReadBatch() {
  if (m_reads.empty()) return;
  ConfirmedRequest request;
  // One tag goes as ReadProperty, several as ReadPropertyMultiple with one specification for each
  // tag in batch order. TakeRead and TakeReads count on this split: the former refuses a batch
  // that does not hold exactly one tag.
  if (m_reads.size() == 1) {
    const BacnetTagFields& fields = Fields(*m_reads.front());
    ReadPropertyRequest read;
    read.object = ObjectOf(fields);
    read.property = static_cast<std::uint32_t>(fields.property);
    request = std::move(read);
  } else {
    ReadPropertyMultipleRequest read;
    for (CScanTag* record : m_reads) {
      const BacnetTagFields& fields = Fields(*record);
      read.specifications.push_back({ObjectOf(fields), {{static_cast<std::uint32_t>(fields.property)}}});
    }
    request = std::move(read);
  }
  // A request that did not start brings no answer, so the tags are failed here; otherwise they
  // would stay in the batch.
  if (!m_client.BeginRequest(std::move(request), ExpectedReply::ComplexAck, TransactionPhase::Read)) {
    CompleteReads(false);
  }
}

void DeviceRequests::SendWriteBatch() {
  if (m_writes.empty()) return;
  // The setting's range of 1 to 16 fits the narrower type. One priority applies to the whole
  // batch.
  const auto priority = static_cast<std::uint8_t>(DeviceSettingsOf(m_device).commandPriority);
  std::vector<Value> values;
  // All values are built before any request is made, in batch order, so values[i] belongs to
  // m_writes[i] below.
  for (CScanTag* record : m_writes) {
    std::optional<Value> value = MakeWriteValue(*record, record->writeValue);
    // A batch with a value that cannot be built goes as a whole or not at all.
    if (!value) return CompleteWrites(false);
    values.push_back(std::move(*value));
  }
  ConfirmedRequest request;
  if (m_writes.size() == 1) {
    const BacnetTagFields& fields = Fields(*m_writes.front());
    WritePropertyRequest write;
    write.object = ObjectOf(fields);
    write.property = static_cast<std::uint32_t>(fields.property);
    write.value = std::move(values.front());
    write.priority = priority;
    request = std::move(write);
  } else {
    WritePropertyMultipleRequest write;
    for (std::size_t i = 0; i < m_writes.size(); ++i) {
      const BacnetTagFields& fields = Fields(*m_writes[i]);
      PropertyValue value{.property = fields.property, .value = std::move(values[i]), .priority = priority};
      write.specifications.push_back({ObjectOf(fields), {std::move(value)}});
    }
    request = std::move(write);
  }
  if (!m_client.BeginRequest(std::move(request), ExpectedReply::SimpleAck, TransactionPhase::Write)) {
    CompleteWrites(false);
  }
}

bool DeviceRequests::SubscriptionDue(const CScanTag& record) {
  // The interval is read from the settings on each call, so a changed setting counts at the next
  // check.
  return m_subscriptions.IsDue(record, DeviceSettingsOf(m_device).covResubscriptionInterval, GetTickCount());
}

void DeviceRequests::DropSubscription(const CScanTag& record) {
  m_subscriptions.SetSubscribed(record, false, DeviceSettingsOf(m_device).covResubscriptionInterval, GetTickCount());
}

void DeviceRequests::SendSubscription(CScanTag& record) {
  const BacnetDeviceSettings settings = DeviceSettingsOf(m_device);
  // Remembered here because the destructor decides by this member and does not read the settings
  // again.
  m_cancelOnShutdown = settings.cancelCovOnShutdown;
  const BacnetTagFields& fields = Fields(record);
  const bool confirmed = settings.covMode == CovMode::Confirmed;
  // A tag with covProperty set subscribes to the whole object, which -1 stands for; any other tag
  // subscribes to its own property.
  const std::int64_t property = fields.covProperty ? -1 : std::int64_t{fields.property};
  ConfirmedRequest request =
      Subscription(m_processId, ObjectOf(fields), property, confirmed, settings.covResubscriptionInterval, false);
  // The subscription is not marked as held yet; TakeSubscription does that when the device
  // acknowledges it. If the request does not start, nothing is recorded.
  if (m_client.BeginRequest(std::move(request), ExpectedReply::SimpleAck, TransactionPhase::Subscribe)) {
    m_subscribing = &record;
  }
}

void DeviceRequests::FallBackToPolling(CScanTag& record) {
  // Each call logs, without the once-an-episode limit of NoteError, so this belongs at the moment
  // of the change and not in every poll.
  Fields(record).servedByCov = false;
  CString device;
  record.GetDeviceName(device);
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : u"";
  FwLogMessage(strings::kCovPolling, address, static_cast<const WCHAR*>(device));
}

void DeviceRequests::CancelAllSubscriptions() {
  // Without a connection no cancellation can be sent, so the entries are just forgotten.
  if (!m_client.Connected()) return m_subscriptions.Clear();
  // Each entry leaves the table before its request starts. An entry whose request fails to start
  // is skipped, not retried, and the loop still ends.
  while (const std::optional<CovKeyParts> entry = m_subscriptions.PopAny()) {
    ConfirmedRequest request =
        Subscription(m_processId, {entry->type, entry->instance}, entry->property, false, 0, true);
    if (!m_client.BeginRequest(std::move(request), ExpectedReply::SimpleAck, TransactionPhase::Subscribe)) continue;
    // Each cancellation gets a single Step; Cancel then frees the client for the next entry,
    // whether or not the device has acknowledged. No tag is attached, so TakeSubscription sees
    // m_subscribing as null.
    m_client.Step();
    m_client.Cancel();
  }
}

bool DeviceRequests::ReadObjectList(ObjectList* list, std::int32_t index) {
  ReadPropertyRequest read;
  read.object = {kDeviceObjectType, m_client.Remote().instance};
  read.property = kObjectListProperty;
  read.index = index;
  // Index 0 asks for the length of the list. Clearing the old length first means that a failed
  // read leaves 0 and not the count of an earlier import.
  if (index == 0) m_objectListLength = 0;
  if (!m_client.BeginRequest(std::move(read), ExpectedReply::ComplexAck, TransactionPhase::ReadObjectList)) {
    return false;
  }
  // `list` must stay alive until the request completes, when OnCompleted drops the pointer.
  m_listInto = list;
  return true;
}

bool DeviceRequests::ReadAllProperties(ImportObject& object) {
  ReadPropertyMultipleRequest read;
  // One request with the property identifier for "all" brings back every property the device
  // reports for this object.
  read.specifications.push_back({object.id, {{kAllProperties}}});
  if (!m_client.BeginRequest(std::move(read), ExpectedReply::ComplexAck, TransactionPhase::ReadAllProperties)) {
    return false;
  }
  // Shared with ReadObjectName, which is possible because the client has one request under way at
  // a time. The object must not move or go away until completion, so a vector holding it must not
  // grow meanwhile.
  m_objectInto = &object;
  return true;
}

bool DeviceRequests::ReadObjectName(ImportObject& object) {
  ReadPropertyRequest read;
  read.object = object.id;
  read.property = kObjectNameProperty;
  if (!m_client.BeginRequest(std::move(read), ExpectedReply::ComplexAck, TransactionPhase::ReadObjectName)) {
    return false;
  }
  m_objectInto = &object;
  return true;
}

bool DeviceRequests::TakeObjectList(const ReadPropertyRequest& read) {
  if (read.error.Present()) {
    // The error concerns the device's whole list, so no object is passed and the shorter message
    // layout is used.
    LogGenerationError(strings::kObjectListReadError, read.error, nullptr);
    return false;
  }
  if (!read.value) return false;
  // The answer for index 0 is a number, not an element: a device with 40 objects answers 40. Any
  // other kind of value fails the read.
  if (read.index == 0) {
    m_objectListLength = read.value->number;
    return read.value->kind == Kind::Unsigned;
  }
  if (m_listInto == nullptr) return false;
  const auto add = [this](const Value& element) {
    if (element.kind == Kind::ObjectIdentifier) m_listInto->emplace_back(element.object);
  };
  // An answer may be a single element or a list of them. The value itself and its items are both
  // offered, and the kind check in `add` drops a value that is only the container.
  add(*read.value);
  for (const Value& element : read.value->items) add(element);
  return true;
}

bool DeviceRequests::TakeAllProperties(const ReadPropertyMultipleRequest& read) {
  ImportObject& object = *m_objectInto;
  if (read.error.Present()) {
    LogGenerationError(strings::kPropertyListReadError, read.error, &object.id);
    // The error is logged but the request counts as successful; the object just gains no
    // properties.
    return true;
  }
  for (const ReadAccessResult& result : read.results) {
    for (const ReadAccessResultElement& element : result.elements) {
      // Property numbers are signed here; a negative one names no property and would turn into a
      // huge number in the cast.
      if (element.property < 0) continue;
      object.properties.emplace_back(static_cast<std::uint32_t>(element.property));
      // The name comes along with the other properties when the device sends it as text, converted
      // from the narrow text of the reply to UTF-16.
      if (element.property == static_cast<std::int32_t>(kObjectNameProperty) && element.value && element.value->text) {
        object.name = nx::text::AnsiToUtf16(*element.value->text);
      }
    }
  }
  return true;
}

bool DeviceRequests::TakeObjectName(const ReadPropertyRequest& read) {
  if (read.error.Present()) {
    LogGenerationError(strings::kPropertyListReadError, read.error, &m_objectInto->id);
    return false;
  }
  // Unlike TakeAllProperties, a missing name or an error fails this read, and the object's name
  // stays as it was.
  if (!read.value || !read.value->text) return false;
  m_objectInto->name = nx::text::AnsiToUtf16(*read.value->text);
  return true;
}

void DeviceRequests::LogGenerationError(UINT message, const ErrorRecord& error, const ObjectId* object) {
  const CString name = DeviceNameOf(m_device);
  const CString classText = TextOf(strings::ErrorClassText(error.errorClass));
  const CString codeText = TextOf(strings::ErrorCodeText(error.errorCode));
  const auto errorClass = static_cast<int>(error.errorClass);
  const auto errorCode = static_cast<int>(error.errorCode);
  // The two layouts differ: with an object, its type and instance come between the device name and
  // the error class. The message given must match the layout chosen by `object`.
  if (object == nullptr) {
    FwLogMessage(message, static_cast<const WCHAR*>(name), errorClass, static_cast<const WCHAR*>(classText), errorCode,
                 static_cast<const WCHAR*>(codeText));
    return;
  }
  FwLogMessage(message, static_cast<const WCHAR*>(name), static_cast<int>(object->type),
               static_cast<int>(object->instance), errorClass, static_cast<const WCHAR*>(classText), errorCode,
               static_cast<const WCHAR*>(codeText));
}

void DeviceRequests::ReleaseAll() {
  // The exchange empties the member before the first release, so a completion that comes later
  // finds nothing and no tag is handed back twice.
  for (CScanTag* record : std::exchange(m_reads, {})) FwReleaseRequest(record);
  for (CScanTag* record : std::exchange(m_writes, {})) FwReleaseRequest(record);
}

void DeviceRequests::FailAll() {
  // Tags in the read batch fail as reads whatever their writeRequest flag says; for the write
  // batch FailRequest looks at the flag.
  CompleteEach(std::exchange(m_reads, {}), [](CScanTag& record) { FwReadFailed(&record, true, true); });
  CompleteEach(std::exchange(m_writes, {}), [](CScanTag& record) { FailRequest(record); });
}

void DeviceRequests::Log(UINT message) {
  const CString name = DeviceNameOf(m_device);
  FwLogMessage(message, static_cast<const WCHAR*>(name));
}

void DeviceRequests::LogRefusal(Refusal refusal, std::uint8_t reason) {
  const bool reject = refusal == Refusal::Reject;
  const CString name = DeviceNameOf(m_device);
  // Reject and abort reasons are numbered separately in BACnet, so the same reason number needs
  // `reject` to find its text.
  const CString text = TextOf(strings::RefusalReasonText(reject, reason));
  FwLogMessage(reject ? strings::kRequestRejected : strings::kRequestAborted, static_cast<const WCHAR*>(name),
               static_cast<int>(reason), static_cast<const WCHAR*>(text));
}

bool DeviceRequests::ErrorState() { return FwGetDeviceErrorState(&m_device) != FALSE; }

// The client logs its own message when the device stops responding.
void DeviceRequests::SetErrorState(bool failed) { FwUpdateDeviceErrorState(&m_device, failed, false); }

bool DeviceRequests::AcceptNotification(const CovNotification& notification) {
  // False means that the notification belongs to another subscriber, and nothing is stored.
  if (notification.processId != m_processId) return false;
  OnNotification(notification);
  return true;
}

void DeviceRequests::OnNotification(const CovNotification& notification) {
  // Checked again for a notification that reaches this method without passing AcceptNotification.
  if (notification.processId != m_processId) return;
  const ObjectId& object = notification.monitoredObject;
  MemMap* shared = DeviceValues(&m_device);
  for (const PropertyValue& value : notification.values) {
    // The COV store gets each entry as it came. The shared values below take only complete ones:
    // an entry for a single array element would otherwise replace the whole property.
    m_covValues.StoreValue(object, value);
    // The property's last value, which a write of a part of it sends with the part changed.
    if (shared != nullptr && value.value && value.property >= 0 && value.index == kNoIndex) {
      shared->Update(PropertyKey(static_cast<std::int32_t>(object.type), static_cast<std::int32_t>(object.instance),
                                 value.property),
                     *value.value);
    }
  }
}

// The phase says why the request was sent and the variant what it holds; both must fit, or the
// result counts as failed. This matters because ReadProperty serves four phases with different
// targets. The null checks keep a result from being written through a target that is no longer
// set.
bool DeviceRequests::OnResult(TransactionPhase phase, ConfirmedRequest& request) {
  if (phase == TransactionPhase::Read) {
    if (auto* read = std::get_if<ReadPropertyRequest>(&request)) return TakeRead(*read);
    if (auto* read = std::get_if<ReadPropertyMultipleRequest>(&request)) return TakeReads(*read);
  }
  if (phase == TransactionPhase::ReadWholeProperty && m_wholePropertyOf != nullptr) {
    if (auto* read = std::get_if<ReadPropertyRequest>(&request)) return TakeWholeProperty(*read);
  }
  if (phase == TransactionPhase::Write) {
    if (auto* write = std::get_if<WritePropertyRequest>(&request)) return TakeWrite(*write);
    if (auto* write = std::get_if<WritePropertyMultipleRequest>(&request)) return TakeWrites(*write);
  }
  if (phase == TransactionPhase::ReadObjectList) {
    if (auto* read = std::get_if<ReadPropertyRequest>(&request)) return TakeObjectList(*read);
  }
  if (phase == TransactionPhase::ReadAllProperties && m_objectInto != nullptr) {
    if (auto* read = std::get_if<ReadPropertyMultipleRequest>(&request)) return TakeAllProperties(*read);
  }
  if (phase == TransactionPhase::ReadObjectName && m_objectInto != nullptr) {
    if (auto* read = std::get_if<ReadPropertyRequest>(&request)) return TakeObjectName(*read);
  }
  if (phase == TransactionPhase::Subscribe) {
    if (auto* subscription = std::get_if<SubscribeCovRequest>(&request)) return TakeSubscription(*subscription);
    if (auto* subscription = std::get_if<SubscribeCovPropertyRequest>(&request)) return TakeSubscription(*subscription);
  }
  return false;
}

// One body for both subscription services, which offer the same error, acknowledged and lifetime
// members.
template <typename Subscription>
bool DeviceRequests::TakeSubscription(const Subscription& subscription) {
  // A cancellation at the end has no tag.
  if (m_subscribing == nullptr) return subscription.acknowledged;
  CScanTag& record = *m_subscribing;
  if (subscription.error.Present()) {
    NoteError(record, subscription.error, strings::kCovSubscriptionFailed);
    return false;
  }
  if (!subscription.acknowledged) return false;
  // The lifetime is the one sent in the request, not the current setting, which may have changed
  // since.
  m_subscriptions.SetSubscribed(record, true, subscription.lifetime, GetTickCount());
  NoteSuccess(record);
  return true;
}

bool DeviceRequests::TakeRead(ReadPropertyRequest& read) {
  if (m_reads.size() != 1) return false;
  CScanTag& record = *m_reads.front();
  if (read.error.Present()) {
    NoteError(record, read.error, strings::kTagReadError);
    return false;
  }
  // The names in the acknowledgement are checked before the value is used, so a reply about
  // something else cannot reach this tag.
  if (!read.value || !Names(record, read.ackObject, read.ackProperty)) return false;
  NoteValue(record, *read.value);
  // NoteValue may have failed the tag, so the verdict is read back from the record.
  return !Fields(record).lastFailed;
}

bool DeviceRequests::TakeWholeProperty(ReadPropertyRequest& read) {
  CScanTag& record = *m_wholePropertyOf;
  if (read.error.Present()) {
    NoteError(record, read.error, strings::kTagReadError);
    return false;
  }
  MemMap* values = DeviceValues(&m_device);
  if (!read.value || !Names(record, read.ackObject, read.ackProperty) || values == nullptr) return false;
  // The key is built from the tag's fields, so tags on the same property share one stored value.
  // The tag's own success state is left alone, as its write is still to come.
  return values->Update(Fields(record).Key(), *read.value);
}

bool DeviceRequests::TakeReads(ReadPropertyMultipleRequest& read) {
  // An error for the request as a whole fails all tags through CompleteReads, without a logged
  // message for each.
  if (read.error.Present()) return false;
  // A tag that gets no result of its own fails.
  std::vector<AskedProperty> asked;
  for (CScanTag* record : m_reads) {
    BacnetTagFields& fields = Fields(*record);
    // Set in advance and cleared by NoteValue, so a tag that the walk never reaches counts as
    // failed.
    fields.lastFailed = true;
    asked.push_back({ObjectOf(fields), fields.property});
  }
  // The position handed to the callback is an index into `asked`, which was filled in the order of
  // m_reads; the batch must not change in between.
  return WalkReadResults(asked, read.results, [this](std::size_t at, const ReadAccessResultElement& element) {
    CScanTag& record = *m_reads[at];
    if (element.value) {
      NoteValue(record, *element.value);
    } else {
      NoteError(record, element.error, strings::kTagReadError);
    }
  });
}

bool DeviceRequests::TakeWrite(WritePropertyRequest& write) {
  if (m_writes.size() != 1) return false;
  CScanTag& record = *m_writes.front();
  if (write.error.Present()) {
    NoteError(record, write.error, strings::kTagWriteError);
    return false;
  }
  NoteSuccess(record);
  // Without an acknowledgement the verdict is false, and CompleteWrites fails the tag despite the
  // success noted here.
  return write.acknowledged;
}

bool DeviceRequests::TakeWrites(WritePropertyMultipleRequest& write) {
  if (!write.error.Present()) {
    for (CScanTag* record : m_writes) NoteSuccess(*record);
    return true;
  }
  // The tags before the first failed write took; that one and every later one did not.
  bool failing = !write.firstFailedWrite.has_value();
  for (CScanTag* record : m_writes) {
    if (!failing) {
      const BacnetTagFields& fields = Fields(*record);
      failing = static_cast<std::uint32_t>(fields.instance) == write.firstFailedWrite->object.instance &&
                fields.property == write.firstFailedWrite->property;
    }
    if (failing) {
      // Message 0 keeps this error out of the log and leaves the tag's mayLog as it was.
      NoteError(*record, write.error, 0);
    } else {
      NoteSuccess(*record);
    }
  }
  // True in spite of the error: CompleteWrites then judges each tag by its lastFailed. Returning
  // false would also fail the tags whose writes took.
  return true;
}

// The single-request targets are dropped first, whether the request succeeded or not, so none of
// them outlives its request. The batches come last, as completing them calls into the engine.
void DeviceRequests::OnCompleted(TransactionPhase phase, bool success) {
  // The write goes on (or fails) as the engine finds its shared value.
  if (phase == TransactionPhase::ReadWholeProperty) m_wholePropertyOf = nullptr;
  if (phase == TransactionPhase::Subscribe) m_subscribing = nullptr;
  if (phase == TransactionPhase::ReadObjectList) m_listInto = nullptr;
  if (phase == TransactionPhase::ReadAllProperties || phase == TransactionPhase::ReadObjectName) {
    m_objectInto = nullptr;
  }
  if (phase == TransactionPhase::Read) CompleteReads(success);
  if (phase == TransactionPhase::Write) CompleteWrites(success);
}

void DeviceRequests::CompleteReads(bool verdict) {
  CompleteEach(std::exchange(m_reads, {}), [verdict](CScanTag& record) {
    const BacnetTagFields& fields = Fields(record);
    // Both the request and the tag must have succeeded. If one tag of three was refused and the
    // verdict is true, two succeed and the third fails alone. A false verdict fails all three,
    // even those with a value stored.
    if (verdict && !fields.lastFailed) return FwReadSucceeded(&record, true);
    // A tag whose error was logged fails without putting the device in error.
    FwReadFailed(&record, fields.mayLog, fields.mayLog);
  });
}

void DeviceRequests::CompleteWrites(bool verdict) {
  CompleteEach(std::exchange(m_writes, {}), [verdict](CScanTag& record) {
    // As with reads, one failed tag does not affect the rest of its batch, while a false verdict
    // fails every write in it.
    FwCompleteWrite(&record, verdict && !Fields(record).lastFailed, true, kOwnWriteHandles, true);
  });
}

}  // namespace nx::bacnet
