// The GE Ethernet channel's published variables: the location, lookup and data requests of
// the tags that wait in the pending list, and their replies.
#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ge/drv_ge_srtp/device_prop.h"
#include "drivers/ge/drv_ge_srtp/engine.h"
#include "drivers/ge/drv_ge_srtp/strings.h"
#include "drivers/ge/drv_ge_srtp/symbolic_tags.h"
#include "drivers/ge/drv_ge_srtp/tag_fields.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/protocols/ge/srtp_symbols.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"

namespace nx::ge::srtp {
namespace {

namespace ge = nx::protocols::ge;

constexpr std::size_t kMaxListTags = 128;

CGeDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CGeDeviceProp*>(device->GetCustomProp()) : nullptr;
}

CString AddressOf(const CScanTag& record) {
  return record.tag != nullptr ? CString(record.tag->GetAddress()) : CString();
}

std::string NameOf(const CScanTag& record) { return GeSymbolName(ViewOf(AddressOf(record)), record.flags.isArray); }

CString DeviceNameOf(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// A tag of the list that gets no value: a write fails, a read is invalidated.
void FailTag(CScanTag& record) {
  if (record.flags.writeRequest) {
    kit::FailRequest(&record);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
}

bool NeedsLookup(const GeSrtpTagFields& fields, std::uint32_t version) {
  return version == 0 || fields.symbolVersion != version || fields.symbolAddress == kNoSymbolAddress;
}

std::uint16_t WriteLength(const CScanTag& record) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  if (record.dataType == DATATYPE_STRING) return static_cast<std::uint16_t>(std::max(record.dataSize, 0));
  return fields.symbolLength;
}

}  // namespace

bool CGeChannel::FailedForDemotion(CScanTag& record) {
  CDevice* device = record.device;
  if (!device->IsDemoted() || (record.flags.writeRequest && !device->GetAutoDemotionDiscardWrites())) return false;
  FailTag(record);
  return true;
}

std::vector<CScanTag*> CGeChannel::TakeLookupList(CDevice* device, std::uint32_t blockSize) {
  CGeDeviceProp* prop = PropOf(device);
  const std::uint32_t version = prop->Published().version;
  std::vector<CScanTag*> list;
  std::size_t total = 0;
  bool ended = false;
  std::vector<CScanTag*> kept;
  for (CScanTag* record : m_pending) {
    if (ended || record->device != device || list.size() >= kMaxListTags) {
      kept.push_back(record);
      continue;
    }
    if (FailedForDemotion(*record)) continue;
    GeSrtpTagFields& fields = GeFieldsOf(*record);
    if (!NeedsLookup(fields, version)) {
      kept.push_back(record);
      continue;
    }
    total += AddressOf(*record).GetLength() + ge::kSrtpLookupNameOverhead;
    if (total >= blockSize) {
      ended = true;
      if (list.empty()) {
        FwLogMessage(strings::kSymbolTooLong, static_cast<const WCHAR*>(AddressOf(*record)),
                     static_cast<const WCHAR*>(DeviceNameOf(*record)));
        FwDeactivateTag(record);
        continue;
      }
      kept.push_back(record);
      continue;
    }
    fields.symbolAddress = kNoSymbolAddress;
    list.push_back(record);
  }
  m_pending = std::move(kept);
  return list;
}

std::vector<CScanTag*> CGeChannel::TakeDataList(CDevice* device, std::uint32_t blockSize, ge::SrtpSymbolSpan& span) {
  std::vector<CScanTag*> list;
  std::vector<CScanTag*> kept;
  std::optional<bool> writes;
  std::size_t total = 0;
  bool ended = false;
  std::uint32_t low = 0;
  std::uint32_t high = 0;  // one past the span's last byte
  for (CScanTag* record : m_pending) {
    if (ended || record->device != device || list.size() >= kMaxListTags) {
      kept.push_back(record);
      continue;
    }
    if (FailedForDemotion(*record)) continue;
    const GeSrtpTagFields& fields = GeFieldsOf(*record);
    if (fields.symbolAddress == kNoSymbolAddress) {
      FailTag(*record);
      continue;
    }
    const bool write = record->flags.writeRequest;
    if (writes && *writes != write) {
      // A list holds reads only or writes only: the other kind waits for a list of its own.
      kept.push_back(record);
      continue;
    }
    const auto address = static_cast<std::uint32_t>(fields.symbolAddress);
    if (write) {
      const std::size_t length = WriteLength(*record);
      if (total + length > blockSize) {
        kept.push_back(record);
        continue;
      }
      total += length;
      ended = total == blockSize;
    } else {
      if (!list.empty() && fields.symbolBits != span.bits) {
        kept.push_back(record);
        continue;
      }
      const std::uint32_t end = address + (fields.symbolBits ? 1u : fields.symbolLength);
      const std::uint32_t newLow = list.empty() ? address : std::min(low, address);
      const std::uint32_t newHigh = list.empty() ? end : std::max(high, end);
      const std::uint32_t bytes = newHigh - newLow;
      if (bytes > blockSize) {
        kept.push_back(record);
        continue;
      }
      low = newLow;
      high = newHigh;
      span.bits = fields.symbolBits;
    }
    writes = write;
    list.push_back(record);
  }
  m_pending = std::move(kept);
  span.start = low;
  span.length = static_cast<std::uint16_t>(span.bits ? 8 * (high - low) : high - low);
  return list;
}

void CGeChannel::StartSymbolic() {
  while (!Busy() && !m_pending.empty()) {
    CScanTag& first = *m_pending.front();
    Exchange exchange;
    CGeDeviceProp* prop = PropOf(first.device);
    if (prop == nullptr || !Prepare(exchange, first)) {
      m_pending.erase(m_pending.begin());
      FailTag(first);
      continue;
    }
    exchange.record = nullptr;
    const auto blockSize = static_cast<std::uint32_t>(prop->GetMaxBytesPerRequest());
    exchange.list = TakeLookupList(first.device, blockSize);
    if (!exchange.list.empty()) {
      if (prop->Published().directory.empty()) {
        exchange.step = Step::Location;
        exchange.frame = ge::BuildSrtpLocationRequest();
      } else if (!SetLookup(exchange)) {
        for (CScanTag* record : exchange.list) FailTag(*record);
        continue;
      }
      Start(std::move(exchange));
      return;
    }
    exchange.list = TakeDataList(first.device, blockSize, exchange.span);
    if (exchange.list.empty()) continue;
    exchange.span.version = prop->Published().version;
    if (exchange.list.front()->flags.writeRequest) {
      std::vector<ge::SrtpSymbolItem> items;
      std::vector<std::uint8_t> values;
      std::vector<CScanTag*> sent;
      for (CScanTag* record : exchange.list) {
        const auto bytes = SymbolicWriteBytes(*record);
        if (!bytes) {
          // A value the controller cannot take fails at once.
          kit::FailRequest(record);
          continue;
        }
        const GeSrtpTagFields& fields = GeFieldsOf(*record);
        items.push_back({.version = fields.symbolVersion,
                         .bitVariable = fields.symbolBits,
                         .bitNumber = fields.symbolBit,
                         .address = static_cast<std::uint32_t>(fields.symbolAddress),
                         .length = WriteLength(*record)});
        values.insert(values.end(), bytes->begin(), bytes->end());
        sent.push_back(record);
      }
      exchange.list = std::move(sent);
      auto frame = ge::BuildSrtpSymbolWrite(items, values);
      if (exchange.list.empty()) continue;
      if (!frame) {
        for (CScanTag* record : exchange.list) kit::FailRequest(record);
        continue;
      }
      exchange.step = Step::SymbolWrite;
      exchange.frame = std::move(*frame);
    } else {
      exchange.step = Step::SymbolRead;
      exchange.frame = ge::BuildSrtpSymbolRead(exchange.span);
    }
    Start(std::move(exchange));
    return;
  }
}

bool CGeChannel::SetLookup(Exchange& exchange) {
  CGeDeviceProp* prop = PropOf(exchange.device);
  std::vector<std::string> names;
  names.reserve(exchange.list.size());
  for (const CScanTag* record : exchange.list) names.push_back(NameOf(*record));
  auto frame = ge::BuildSrtpLookupRequest(prop->Published().directory, names);
  if (!frame) return false;
  exchange.step = Step::Lookup;
  exchange.frame = std::move(*frame);
  return true;
}

void CGeChannel::MarkTableStale(std::uint8_t minor) {
  const Exchange& exchange = Current();
  CGeDeviceProp* prop = PropOf(exchange.device);
  if (prop != nullptr) prop->Published() = {};
  if (minor != 0x6F) return;
  const CScanTag* record = exchange.record != nullptr ? exchange.record : exchange.list.front();
  const CString device = DeviceNameOf(*record);
  FwLogMessage(strings::kSymbolReacquire, static_cast<const WCHAR*>(device));
}

void CGeChannel::OnSymbolicData(const ge::SrtpReply& reply) {
  const std::vector<std::uint8_t> data = ge::SrtpReplyData(reply, false);
  switch (Current().step) {
    case Step::Location:
      CompleteLocation(data);
      return;
    case Step::Lookup:
      CompleteLookup(data);
      return;
    case Step::SymbolRead:
      CompleteSymbolRead(data);
      return;
    default:
      CompleteSymbolWrite();
      return;
  }
}

void CGeChannel::CompleteLocation(std::span<const std::uint8_t> data) {
  const auto directory = ge::ParseSrtpLocationReply(data);
  CGeDeviceProp* prop = PropOf(Current().device);
  if (!directory || prop == nullptr) {
    FailList(Finish(), 0);
    return;
  }
  prop->Published().directory = *directory;
  if (!SetLookup(Current())) {
    FailList(Finish(), 0);
    return;
  }
  // The lookup goes as the request's next step.
  SendAgain();
}

void CGeChannel::CompleteLookup(std::span<const std::uint8_t> data) {
  const auto lookup = ge::ParseSrtpLookupReply(data, Current().list.size());
  CGeDeviceProp* prop = PropOf(Current().device);
  if (!lookup || prop == nullptr) {
    FailList(Finish(), 0);
    return;
  }
  const Exchange done = Finish();
  prop->Published().version = lookup->version;
  const auto blockSize = static_cast<std::uint32_t>(prop->GetMaxBytesPerRequest());
  for (std::size_t i = 0; i < done.list.size(); ++i) {
    CScanTag& record = *done.list[i];
    const ge::SrtpSymbolRecord& found = lookup->records[i];
    const bool known = GeFieldsOf(record).symbolVersion == lookup->version;
    const LookupOutcome outcome = ApplyLookupRecord(record, found, lookup->version, blockSize);
    if (!known && outcome != LookupOutcome::Found) {
      const CString address = AddressOf(record);
      const CString device = DeviceNameOf(record);
      const auto* a = static_cast<const WCHAR*>(address);
      const auto* d = static_cast<const WCHAR*>(device);
      if (outcome == LookupOutcome::Absent) FwLogMessage(strings::kSymbolAbsent, a, d);
      if (outcome == LookupOutcome::ArraySize)
        FwLogMessage(strings::kSymbolArraySize, a, d, static_cast<int>(found.rows), static_cast<int>(found.columns));
      if (outcome == LookupOutcome::Incompatible) FwLogMessage(strings::kSymbolIncompatible, a, d);
    }
    if (outcome == LookupOutcome::Found) {
      m_pending.push_back(&record);
    } else {
      FailTag(record);
    }
  }
}

void CGeChannel::CompleteSymbolRead(std::span<const std::uint8_t> data) {
  const Exchange done = Finish();
  for (CScanTag* record : done.list) {
    const GeSrtpTagFields& fields = GeFieldsOf(*record);
    const auto address = static_cast<std::uint32_t>(fields.symbolAddress);
    const std::size_t at =
        fields.symbolBits ? fields.symbolBit + 8u * (address - done.span.start) : address - done.span.start;
    if (at > data.size() || !DecodeSymbolicValue(*record, data.subspan(at))) {
      FwTagInvalidate(record, nullptr, nullptr);
      continue;
    }
    FwTagUpdate(record, true, nullptr, nullptr);
  }
}

void CGeChannel::CompleteSymbolWrite() {
  const Exchange done = Finish();
  for (CScanTag* record : done.list) {
    record->value = record->writeValue;
    kit::CompleteWriteWith(record, {});
  }
}

void CGeChannel::FailList(const Exchange& done, std::uint16_t status) {
  if (done.list.empty()) return;
  if (status != 0) {
    const UINT message = done.step == Step::SymbolRead    ? strings::kSymbolReadError
                         : done.step == Step::SymbolWrite ? strings::kSymbolWriteError
                                                          : strings::kSymbolTableError;
    const CString device = DeviceNameOf(*done.list.front());
    FwLogMessage(message, static_cast<const WCHAR*>(device), static_cast<unsigned>(status));
  }
  for (CScanTag* record : done.list) {
    if (status == 0) FwSetDeviceError(record, true, true);
    FailTag(*record);
  }
}

}  // namespace nx::ge::srtp
