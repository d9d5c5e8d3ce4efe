/*
 * Runs the request cycle between the server's scan tags and the links to the controllers.
 * ProcessRequests pulls requests and Serve either answers them from the device's message store or
 * passes them to Submit, which parks the record in m_current and hands a job to the link. The
 * link's outcome comes back through DeviceSide::OnJobDone to Complete, which answers the record
 * and starts ProcessRequests again. A channel therefore has at most one request with a link at a
 * time, and m_current is the mark that keeps Tick from starting another. What a link thread needs
 * of its device is copied into DeviceSide by Refresh.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/channel.h"

#include <mutex>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/weather_host_tools/drv_torque_tcp/addresses.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_id.h"
#include "drivers/weather_host_tools/drv_torque_tcp/field_layouts.h"
#include "drivers/weather_host_tools/drv_torque_tcp/stored_values.h"
#include "drivers/weather_host_tools/drv_torque_tcp/strings.h"
#include "platform/mfc/cstring_view.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/ansi.h"
#include "platform/win/time.h"

namespace nx::torque {
namespace {

// Stands in the link's target when the device's ID yields no address.
constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;

TorqueTagFields& Fields(CScanTag& record) { return TagFields<TorqueTagFields>(record); }
TagGroup GroupOf(CScanTag& record) { return static_cast<TagGroup>(Fields(record).group); }
GroupKind KindOfTag(CScanTag& record) { return KindOf(GroupOf(record)); }

// Bytes per array element for the own-read size; only the 16-bit types have one here, which covers
// the Word and Short arrays.
int ElementSize(int dataType) { return dataType == DATATYPE_SHORT || dataType == DATATYPE_WORD ? 2 : 0; }

// The subscription names of the failure message, by group.
const WCHAR* SubscriptionName(TagGroup group) {
  switch (group) {
    case TagGroup::Pset:
      return u"PSet";
    case TagGroup::Job:
      return u"Job";
    case TagGroup::Vin:
      return u"VIN";
    case TagGroup::Ltr:
      return u"Last Tightening Results";
    case TagGroup::Alarm:
      return u"Alarm";
    case TagGroup::Identifiers:
      return u"Multiple Identifiers";
    case TagGroup::AutoManual:
      return u"Auto/Manual";
    default:
      return u"";
  }
}

// The tag's value from its device's store into the record.
StoreRead ReadIntoRecord(CScanTag& record, const MessageStore& store) {
  // The error state is checked before the store, so a device in error does not go on showing
  // values stored earlier.
  if (record.device != nullptr && record.device->GetErrorState()) return StoreRead::DeviceInError;
  TorqueTagFields& f = Fields(record);
  // An array tag's record carries the array type, while the store is asked for the element type;
  // `f.array` tells the two cases apart.
  const int baseType = f.array ? record.dataType - (DATATYPE_STRING_ARRAY - DATATYPE_STRING) : record.dataType;
  const TagRead read = ReadStoredValue(store, {f.tag, f.prefix, f.number, f.array, static_cast<DATATYPE>(baseType)});
  if (read.result != StoreRead::Value) return read.result;
  if (const auto* text = std::get_if<std::string>(&read.value)) {
    record.value.SetString(text::AnsiToUtf16(*text).c_str());
  } else if (const auto* flag = std::get_if<bool>(&read.value)) {
    record.value.SetBool(*flag ? TRUE : FALSE);
  } else if (const auto* real = std::get_if<float>(&read.value)) {
    record.value.SetFloat(*real);
  } else if (const auto* ids = std::get_if<std::vector<std::uint16_t>>(&read.value)) {
    record.value.CreateArray(1, static_cast<WORD>(ids->size()), ids->data());
  } else {
    // The last alternative left. std::get throws if the variant holds something else, so a new
    // value type in TagRead needs its own branch above.
    const std::uint64_t number = std::get<std::uint64_t>(read.value);
    // The store delivers integers unsigned and the tag's type gives them their sign: 65535 becomes
    // -1 for a Short tag and stays 65535 for a Word tag.
    switch (baseType) {
      case DATATYPE_SHORT:
        record.value.SetShort(static_cast<SHORT>(number));
        break;
      case DATATYPE_WORD:
        record.value.SetWord(static_cast<WORD>(number));
        break;
      case DATATYPE_LONG:
        record.value.SetLong(static_cast<LONG>(number));
        break;
      default:
        record.value.SetDWord(static_cast<DWORD>(number));
        break;
    }
  }
  return StoreRead::Value;
}

// Fills either the text or the number, by the tag's type; the other member keeps its default.
WrittenValue WrittenOf(CScanTag& record) {
  WrittenValue value;
  if (record.dataType == DATATYPE_STRING) {
    CString text;
    CVariantValue::ValueToText(record.writeValue, text);
    value.text = std::u16string(ViewOf(text));
  } else {
    value.number = record.writeValue.GetDWord();
  }
  return value;
}

LocalTime Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace

// Parses the address once and keeps the result in the record's driver fields, so that serving a
// request needs no text work. The record is changed only after the address has passed.
bool AttachTorqueTag(CScanTag& record) {
  const CString address(record.tag != nullptr ? record.tag->GetAddress() : u"");
  int dataType = record.dataType;
  int access = record.access;
  TorqueAddress parsed;
  if (CheckTagAddress(ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(record, address);
    return false;
  }
  record.dataType = static_cast<DATATYPE>(dataType);
  // The narrow fields are wide enough because CheckTagAddress has bounded the parts: the prefix
  // lies in -1 to 15 and the number in -1 to 999.
  SetTagFields(record, TorqueTagFields{.tag = static_cast<std::uint16_t>(parsed.tag),
                                       .prefix = static_cast<std::int8_t>(parsed.prefix),
                                       .number = static_cast<std::int16_t>(parsed.number),
                                       .group = static_cast<std::uint8_t>(parsed.group),
                                       .readable = parsed.readable,
                                       .array = parsed.array,
                                       .lastFailed = false});
  if (parsed.array) {
    record.flags.isArray = true;
    record.arrayRows = 1;
    record.arrayColumns = static_cast<WORD>(parsed.number);
    // Size in bytes: "PSN_ID[5]" as a Word array gives 5 * 2 = 10.
    kit::SetOwnRead(record, parsed.number * ElementSize(record.dataType - (DATATYPE_STRING_ARRAY - DATATYPE_STRING)));
  } else {
    kit::SetOwnRead(record, 0);
  }
  return true;
}

// One device's side of the channel: what its link reads of it, refreshed by the tick, and where
// the link's outcomes go.
class CTorqueChannel::DeviceSide final : public TorqueLinkOwner {
 public:
  // Refresh comes first because the link may ask for the settings as soon as it exists, and Target
  // takes the port from them.
  DeviceSide(CTorqueChannel& channel, CDevice& device) : m_channel(channel), m_device(device) {
    Refresh();
    m_link = std::make_unique<CTorqueLink>(*this, Target());
  }
  // The link calls back into this object, so it goes first, while the overrides, the mutex and the
  // settings are still whole.
  ~DeviceSide() { m_link.reset(); }

  CTorqueLink& Link() { return *m_link; }
  CDevice& Device() { return m_device; }

  // Under the table: the device's settings, use and target as they are now.
  void Refresh() {
    // Read before the lock is taken, so the mutex covers only the copy and no call into the
    // device.
    const TorqueSettings settings = SettingsOf(m_device.GetCustomProp());
    {
      std::lock_guard lock(m_mutex);
      m_settings = settings;
    }
    m_inUse.store(m_device.GetRefCount() != 0);
    // Null during the constructor's own call; the new link then gets its target as an argument.
    if (m_link) m_link->UpdateTarget(Target());
  }

  // Returns a copy, so the caller can use it while a later tick replaces the settings.
  TorqueSettings Settings() override {
    std::lock_guard lock(m_mutex);
    return m_settings;
  }
  bool InUse() override { return m_inUse.load(); }
  void OnJobDone(const LinkJob& job, const JobOutcome& outcome) override {
    // Reverses the cast in Submit, which used the record's address as the job's id.
    auto* record = reinterpret_cast<CScanTag*>(job.id);
    m_channel.UnderOwnSlot([&] { m_channel.Complete(*record, job.kind, outcome); });
  }
  void OnDeviceError(bool inError) override {
    m_channel.UnderOwnSlot([&] { FwUpdateDeviceErrorState(&m_device, inError, true); });
  }
  void OnTxFrame(std::span<const std::uint8_t> frame) override {
    if (CChannel* channel = m_channel.Channel()) channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
  }
  void OnRxFrame(std::span<const std::uint8_t> frame) override {
    if (CChannel* channel = m_channel.Channel()) channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
  }
  void OnBindFailed() override {
    DWORD address = 0;
    CChannel* channel = m_channel.Channel();
    const WCHAR* name = channel != nullptr ? channel->GetNetworkAdapterInfo(&address) : nullptr;
    // The message takes a string argument, so a missing channel or adapter name becomes an empty
    // text.
    FwLogMessage(strings::kBindFailed, name != nullptr ? name : u"");
  }

 private:
  // Copies the port and lets go of the mutex before asking the device and the channel for the
  // rest, so this lock is not held across their calls.
  kit::LinkTarget Target() {
    std::uint16_t port = kDefaultPort;
    {
      std::lock_guard lock(m_mutex);
      port = m_settings.port;
    }
    const auto address = DeviceAddress(m_device.GetStringId() != nullptr ? m_device.GetStringId() : u"");
    return kit::LinkTargetOf(m_channel.Channel(), m_device, {.address = address.value_or(kNoAddress), .port = port});
  }

  CTorqueChannel& m_channel;
  CDevice& m_device;
  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  TorqueSettings m_settings;  // under m_mutex
  std::atomic<bool> m_inUse{false};
  // Declared last, after everything its callbacks use, and so also the first member to be
  // destroyed.
  std::unique_ptr<CTorqueLink> m_link;
};

CTorqueChannel::CTorqueChannel(kit::ChannelSlot slot) : ChannelObject(std::move(slot)) {}

CTorqueChannel::~CTorqueChannel() {
  // The links go before the outstanding request is handed back; the other way round, a link could
  // still report on a record already released.
  for (auto& side : m_devices) side.reset();
  if (m_current != nullptr) FwReleaseRequest(m_current);
}

// Refreshes the sides even while a request is out, so that a link working on it still sees changed
// settings and targets. New requests are taken only when m_current is free; otherwise Complete
// carries the cycle on.
void CTorqueChannel::Tick(DWORD) {
  for (auto& side : m_devices) {
    if (side) side->Refresh();
  }
  if (m_current == nullptr) ProcessRequests();
}

// Finds or makes the side for a device by its driver number, 0 to 1023; null means that there is
// no link to work with. The pointer holds only until the side is replaced or dropped, so callers
// fetch it anew instead of keeping it.
CTorqueChannel::DeviceSide* CTorqueChannel::SideOf(CDevice& device) {
  const int number = device.GetDriverNum();
  if (number < 0 || static_cast<std::size_t>(number) >= m_devices.size()) return nullptr;
  auto& side = m_devices[static_cast<std::size_t>(number)];
  // A driver number can come to belong to another device; comparing the device itself keeps the
  // new one from getting the old one's link and stored values.
  if (!side || &side->Device() != &device) side = std::make_unique<DeviceSide>(*this, device);
  if (!side->Link().Started()) {
    // A link that did not start is not kept, so the next request for the device tries again with a
    // new one.
    side.reset();
    return nullptr;
  }
  return side.get();
}

void CTorqueChannel::ProcessRequests() {
  while (CScanTag* record = FwGetNextRequest(Context(), 0)) {
    // False means that the request is dealt with and the next can be taken; true means that a link
    // has one, and Complete will call this loop again.
    if (Serve(*record)) return;
  }
}

bool CTorqueChannel::Serve(CScanTag& record) {
  TorqueTagFields& f = Fields(record);
  DeviceSide* side = record.device != nullptr ? SideOf(*record.device) : nullptr;
  // Writes are handled before the check for readable tags below, because a command tag that cannot
  // be read must still be writable.
  if (record.flags.writeRequest) {
    if (f.tag == TagIndex("LTR_ID") || IsNewDataTag(f.tag)) {
      bool done = true;
      if (side != nullptr && f.tag == TagIndex("LTR_ID")) {
        MessageStore& store = side->Link().Store();
        // The length of the stored result decides where the tightening ID lies. With nothing
        // stored the length is 0, and the write fails if TighteningIdField gives no field for it.
        const auto length = store.Inspect(
            StoreSlot::LastResult, EntryOf(f.prefix),
            [](std::span<const std::uint8_t> data, bool stored, bool) { return stored ? data.size() : 0; });
        const auto field = TighteningIdField(length);
        done = field && store.ZeroField(StoreSlot::LastResult, EntryOf(f.prefix), field->offset, field->width);
      } else if (side != nullptr) {
        // The slot is dereferenced unchecked: any tag that IsNewDataTag accepts must belong to a
        // group that has a slot.
        side->Link().Store().ClearNewData(*SlotOfGroup(GroupOf(record)), EntryOf(f.prefix));
      }
      FwCompleteWrite(&record, done, true, kOwnWriteHandles, true);
      return false;
    }
    return Submit(record, RequestKind::Write);
  }
  if (!f.readable) {
    FwTagUpdate(&record, false, nullptr, nullptr);  // a command tag shows its last write
    return false;
  }
  const GroupKind kind = KindOfTag(record);
  if (kind == GroupKind::Command) {
    FwTagInvalidate(&record, nullptr, nullptr);
    return false;
  }
  if (side == nullptr) {
    FwTagInvalidate(&record, nullptr, nullptr);
    return false;
  }
  CTorqueLink& link = side->Link();
  // A polled tag that is not due falls through to the switch below and is answered from the store,
  // without traffic to the controller.
  if (kind == GroupKind::Polled && link.IsPollDue(record.scanRate, GroupOf(record))) {
    return Submit(record, RequestKind::Read);
  }
  // Only a missing subscription costs a request; once it is marked as made, the tag's reads come
  // from the store.
  if (kind == GroupKind::Subscription && link.NeedsSubscribe(f.prefix, GroupOf(record))) {
    return Submit(record, RequestKind::Subscribe);
  }
  switch (ReadIntoRecord(record, link.Store())) {
    case StoreRead::Value:
      FwTagUpdate(&record, kind == GroupKind::UploadByWrite, nullptr, nullptr);
      break;
    case StoreRead::NoData:
      // Nothing has arrived yet, which is no failure: the request is given back with neither a
      // value nor an invalidation.
      FwReleaseRequest(&record);
      break;
    default:
      FwTagInvalidate(&record, nullptr, nullptr);
      break;
  }
  return false;
}

// Hands a request to the device's link. The result answers whether a request is now out, not
// whether this one was sent. Serve passes writes on without checking for a link, so that case is
// settled here.
bool CTorqueChannel::Submit(CScanTag& record, RequestKind kind) {
  DeviceSide* side = record.device != nullptr ? SideOf(*record.device) : nullptr;
  if (side == nullptr) {
    if (kind == RequestKind::Write) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, false);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    return false;
  }
  const TorqueSettings settings = side->Settings();
  const Revisions revisions{
      .vin = settings.vinRevision, .lastResult = settings.lastResultRevision, .oldResult = settings.oldResultRevision};
  const TorqueTagFields& f = Fields(record);
  const auto request = kind == RequestKind::Write ? WriteRequest(f.tag, WrittenOf(record), revisions, Now())
                                                  : ReadRequest(GroupOf(record), revisions);
  // No request could be built. Complete answers the record and itself runs ProcessRequests, which
  // may already have sent the next one. If so, m_current is set and the true returned here stops
  // the outer loop; a plain false would let it take a second request while the first is out.
  if (!request) {
    Complete(record, kind, {false, kErrorInvalidWrite});
    return m_current != nullptr;
  }
  // Set before the handover, since Complete clears it: setting it after an early completion would
  // leave the channel waiting for a request that is already over.
  m_current = &record;
  // The timeout is at least 1 ms, so a device setting of 0 is passed on as 1.
  side->Link().Submit({.id = reinterpret_cast<std::uintptr_t>(&record),
                       .kind = kind,
                       .request = *request,
                       .timeoutMs = static_cast<DWORD>(std::max(record.device->GetRequestTimeout(), 1)),
                       .attempts = kit::RequestAttempts::Of(*record.device)});
  return true;
}

// Reads and subscriptions log only the first failure in a row, writes each time. That needs
// lastFailed as the previous request left it, so Complete calls this before updating the field.
void CTorqueChannel::LogFailure(CScanTag& record, RequestKind kind, std::uint16_t error) {
  const bool write = kind == RequestKind::Write;
  if (!write && Fields(record).lastFailed) return;
  const CString address(record.tag != nullptr ? record.tag->GetAddress() : u"");
  CString device;
  record.GetDeviceName(device);
  const WCHAR* a = static_cast<const WCHAR*>(address);
  const WCHAR* d = static_cast<const WCHAR*>(device);
  switch (error) {
    case kErrorBadReply:
      FwLogMessage(write ? strings::kWriteParseError : strings::kReadParseError, a, d);
      return;
    // A missing reply is logged here only for a subscription; a read or write without one ends
    // silently, as does any request without a connection.
    case kErrorNoReply:
      if (kind == RequestKind::Subscribe)
        FwLogMessage(strings::kSubscriptionFailed, d, SubscriptionName(GroupOf(record)));
      return;
    case kErrorNoConnection:
      return;
    case kErrorInvalidWrite:
      FwLogMessage(strings::kWriteInvalidData, a, d);
      return;
    default:
      FwLogMessage(write ? strings::kWriteErrorResponse : strings::kReadErrorResponse, a, d, unsigned{error});
      return;
  }
}

// Must run with the record that Submit put in m_current or is just refusing. The steps are
// ordered: log against the old failure mark, settle the device's error state, free m_current,
// answer the record, then go on with the queue.
void CTorqueChannel::Complete(CScanTag& record, RequestKind kind, const JobOutcome& outcome) {
  if (!outcome.success) LogFailure(record, kind, outcome.error);
  TorqueTagFields& f = Fields(record);
  f.lastFailed = !outcome.success;
  const bool communication = outcome.error == kErrorNoReply || outcome.error == kErrorNoConnection;
  // Any answer, even an error code, shows that the device is there and clears its error. Only a
  // read that got no reply or no connection sets it; a write or subscription failing that way
  // leaves the state as it was.
  if (outcome.success || !communication) {
    FwSetDeviceError(&record, false, true);
  } else if (kind == RequestKind::Read) {
    FwSetDeviceError(&record, true, true);
  }
  // Cleared before ProcessRequests below, which may set it to the next record; clearing it
  // afterwards would lose that one.
  m_current = nullptr;
  if (kind == RequestKind::Write) {
    // A tag that cannot be read has no stored value, so the written one is kept for Serve to show
    // on later reads.
    if (!f.readable) record.value = record.writeValue;
    FwCompleteWrite(&record, outcome.success, true, kOwnWriteHandles, true);
  } else {
    // The device needs no null check: a read or subscription gets here only after Submit has found
    // a side for it.
    DeviceSide* side = SideOf(*record.device);
    if (side != nullptr && kind == RequestKind::Subscribe && outcome.success) {
      // Marked on success only, so a failed subscription is not recorded as made.
      side->Link().MarkSubscribed(f.prefix, GroupOf(record));
    }
    // The store is read after a failed request too, since it may hold an earlier value; the update
    // then carries the failure along with it. If the link has gone, the request is released like
    // one without data.
    const StoreRead read = side != nullptr ? ReadIntoRecord(record, side->Link().Store()) : StoreRead::NoData;
    if (read == StoreRead::Value) {
      FwTagUpdate(&record, outcome.success, nullptr, nullptr);
    } else if (read == StoreRead::NoData) {
      FwReleaseRequest(&record);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
  }
  // Keeps the queue moving without waiting for the next tick; after a link's outcome this runs on
  // that link's thread.
  ProcessRequests();
}

}  // namespace nx::torque
