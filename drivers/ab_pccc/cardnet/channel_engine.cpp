/*
 * Moves framework requests through one transaction at a time. Dispatch, called from Tick when the
 * channel is idle and again after each completion, takes a request, sets up a CDhpTransaction and
 * hands it to the socket; m_busy marks the wait. The transaction builds the frame, checks the
 * reply and passes tag and bytes to CompleteRequest. A failed check leaves its cause in
 * m_lastError, which the two report methods take and clear. Tags covered by a block are decoded
 * from the block's data without a transaction.
 */
#include "drivers/ab_pccc/cardnet/channel_engine.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cardnet/card_connection.h"
#include "drivers/ab_pccc/cardnet/card_messages.h"
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::cardnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The tag's bytes in its block's data, up to the end of its member (its member offset and one
// value of its type); empty when the tag has no data.
std::span<std::uint8_t> TagPlace(CScanTag& record) {
  auto* base = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (base == nullptr) return {};
  // A member offset of 4 with a 2-byte type gives a span of 6 bytes: the decoder gets the whole
  // stretch up to the end of the value, not the value alone.
  return {base, CardFields(record).subElementOffset + GetDataTypeSize(static_cast<DATATYPE>(record.dataType))};
}

}  // namespace

// Readies a free record for one request; tns and start time follow in BuildFrame. The late mark
// and data are cleared so nothing of the previous request carries over. The state set here makes
// IsFree false until Complete.
void CDhpTransaction::Setup(CScanTag* tag, DWORD timeoutMs, kit::RequestAttempts attempts, std::uint8_t destination,
                            std::uint8_t station) {
  m_tag = tag;
  m_timeoutMs = timeoutMs;
  m_attempts = attempts;
  m_state = tag->flags.writeRequest ? 1 : 0;
  m_destination = destination;
  m_station = station;
  m_late = false;
  m_data.clear();
}

// Restarts the send timer and drops an earlier late mark, then builds the frame afresh with the
// given tns, which CheckReply later hands to the reply check. A frame longer than the buffer is
// cut to the buffer's size.
std::size_t CDhpTransaction::BuildFrame(std::uint16_t tns, std::span<std::uint8_t> frame) {
  m_tns = tns;
  m_startTick = GetTickCount();
  m_late = false;
  const Bytes bytes = BuildCardFrame(*m_tag, m_destination, m_station, tns);
  const std::size_t length = std::min(bytes.size(), frame.size());
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), frame.begin());
  return length;
}

bool CDhpTransaction::CheckReply(std::span<const std::uint8_t> reply, std::uint16_t counter) {
  CardReplyCheck check = CheckCardReply(*m_tag, reply, m_tns, counter);
  // A late reply is no error of this request: only the mark is set, and m_lastError stays as it
  // was.
  if (check.late) {
    m_late = true;
    return false;
  }
  if (!check.good) {
    m_channel.LastError() = check.error;
    return false;
  }
  m_data = std::move(check.data);
  return true;
}

bool CDhpTransaction::TakeLateMark() { return std::exchange(m_late, false); }

void CDhpTransaction::NoReply() { m_channel.LastError() = {kErrorNoReply, 0, 0}; }

bool CDhpTransaction::HasSendTimedOut() const {
  return nx::win::TickElapsed(GetTickCount(), m_startTick) >= m_timeoutMs;
}

// The tag and data are taken out and the record freed before delivery, because CompleteRequest
// ends in Dispatch, which may set up this same record for the next request. Clearing it afterwards
// would wipe that new request.
void CDhpTransaction::Complete(bool success) {
  CScanTag* tag = m_tag;
  const Bytes data = std::move(m_data);
  m_data.clear();
  m_tag = nullptr;
  m_state = -1;
  m_channel.Deliver([&](CDhpChannel& channel) { channel.CompleteRequest(tag, success, data); });
}

CDhpChannel::CDhpChannel(kit::ChannelSlot slot, CDhpCardRegistry& registry, EngineLogFn log)
    : ChannelObject(std::move(slot)),
      m_prop(Channel() != nullptr ? static_cast<CCardChannelProp*>(Channel()->GetCustomProp()) : nullptr),
      m_registry(registry),
      m_log(std::move(log)) {}

// The transactions inside the socket refer to this channel, and completions use its lock and
// members, so the socket has to go while these still exist.
CDhpChannel::~CDhpChannel() { m_sock.reset(); }

void CDhpChannel::Tick(DWORD) {
  if (!m_busy.load()) Dispatch();
}

DWORD CDhpChannel::CardState() { return m_prop != nullptr ? m_prop->CardState(IsSstCard(m_prop->GetCardType())) : 0; }

// Refreshes the per-request values from the tag's device, then makes sure a socket exists. It is
// created on the first request and reused, so later calls only pass new settings. A socket that
// did not start is dropped, and the next request tries again.
bool CDhpChannel::PrepareSocket(CScanTag* tag) {
  CDevice* device = tag->device;
  m_timeoutMs = device != nullptr ? static_cast<DWORD>(device->GetRequestTimeout()) : 1000;
  m_attempts = device != nullptr ? kit::RequestAttempts::Of(*device) : kit::RequestAttempts();
  m_station = m_prop != nullptr ? static_cast<std::uint8_t>(m_prop->GetStationAddress()) : 0;
  const pccc::ValSockSettings settings{
      device != nullptr ? static_cast<DWORD>(device->GetConnectTimeout()) : 0,
      m_prop != nullptr ? m_prop->GetMemoryAddress() : 0,
  };
  if (m_sock != nullptr) {
    m_sock->UpdateSettings(settings);
    return true;
  }
  if (m_prop == nullptr) return false;
  CardOwner owner{m_prop, Channel() != nullptr ? std::u16string(Channel()->GetName()) : std::u16string()};
  pccc::CVALSock::Hooks hooks;
  hooks.settingsChanged = [prop = m_prop] { return prop->TestAndClearChanged() != 0; };
  hooks.monitor = [channel = Channel()](std::span<const std::uint8_t> frame, bool sent) {
    if (channel == nullptr) return;
    if (sent) {
      channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
    } else {
      channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
    }
  };
  m_sock = std::make_unique<pccc::CVALSock>(std::make_unique<CardConnection>(m_registry, owner),
                                            std::make_unique<CDhpTransaction>(*this),
                                            std::make_unique<CDhpTransaction>(*this), settings, std::move(hooks));
  if (!m_sock->StartedUp()) m_sock.reset();
  return m_sock != nullptr;
}

// Works through requests that need no traffic and stops at the first one handed to the socket.
// CompleteRequest calls it again, so the queue moves on without waiting for a Tick.
void CDhpChannel::Dispatch() {
  for (;;) {
    CScanTag* tag = FwGetNextRequest(Context(), 0);
    if (tag == nullptr) {
      m_busy.store(false);
      return;
    }
    // Block records, tags read on their own and writes go to the card; what falls through is a tag
    // whose value lies in its block's data.
    if (tag->flags.blockRecord || OwnRead(*tag) || tag->flags.writeRequest) {
      const bool prepared = PrepareSocket(tag);
      const auto destination = static_cast<std::uint8_t>(tag->device != nullptr ? tag->device->GetIntId() & 0xFF : 0);
      const bool started = prepared && m_sock->StartTransaction([&](pccc::PcccTransaction& record) {
        static_cast<CDhpTransaction&>(record).Setup(tag, m_timeoutMs, m_attempts, destination, m_station);
      });
      if (started) {
        m_busy.store(true);
        return;
      }
      m_busy.store(false);
      // Every request completes: a read without a socket or a free record fails too.
      if (tag->flags.writeRequest) {
        FwCompleteWrite(tag, false, true, kOwnWriteHandles, true);
      } else {
        FwReadFailed(tag, false, false);
      }
      return;
    }
    if (tag->flags.lastReadGood) {
      DecodeTagValue(tag);
      FwTagUpdate(tag, true, nullptr, nullptr);
    } else {
      FwTagInvalidate(tag, nullptr, nullptr);
    }
  }
}

void CDhpChannel::DecodeTagValue(CScanTag* record) {
  const std::span<std::uint8_t> place = TagPlace(*record);
  if (place.empty()) return;
  const TagFields& f = CardFields(*record);
  if (const auto value = pccc::DecodeTagValue(CardAddress(*record), record->dataType, place, CardDialect(f))) {
    pccc::SetTagValue(*record, *value);
  }
}

namespace {

// Copies the smallest of the tag's dataSize, the array's bytes and the reply's length. A LONG
// array of 2 by 5 with room for it takes 4 * 2 * 5 = 40 bytes even if the reply has 44. A row or
// column count of 0 counts as 1.
void StoreReplyData(CScanTag* tag, std::span<const std::uint8_t> data) {
  auto* area = static_cast<std::uint8_t*>(FwGetTagData(tag));
  if (area == nullptr) return;
  std::size_t limit = tag->dataSize > 0 ? static_cast<std::size_t>(tag->dataSize) : 0;
  if (IsArrayType(tag->dataType)) {
    const TagFields& f = CardFields(*tag);
    const std::size_t elementBytes =
        nx::kit::ScalarType(tag->dataType) == DATATYPE_FLOAT || nx::kit::ScalarType(tag->dataType) == DATATYPE_LONG ||
                nx::kit::ScalarType(tag->dataType) == DATATYPE_DWORD ||
                nx::kit::ScalarType(tag->dataType) == DATATYPE_LBCD
            ? 4
        : nx::kit::ScalarType(tag->dataType) == DATATYPE_CHAR || nx::kit::ScalarType(tag->dataType) == DATATYPE_BYTE
            ? 1
            : 2;
    limit = std::min<std::size_t>(
        limit, elementBytes * std::max<WORD>(tag->arrayRows, 1) * std::max<WORD>(tag->arrayColumns, 1));
    (void)f;
  }
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(limit, data.size())), area);
}

// Deactivates or fails a request as the framework expects of its kind.
void FailTagRequest(CScanTag* tag, bool deactivate, bool deviceError) {
  const bool stringTag = tag->dataType == DATATYPE_STRING;
  if (deactivate) {
    if (stringTag) {
      FwDeactivateTag(tag);
    } else {
      FwIllegalAddress(tag);
    }
  } else if (stringTag) {
    FwTagInvalidate(tag, nullptr, nullptr);
  } else {
    FwReadFailed(tag, deviceError, deviceError);
  }
}

}  // namespace

// Success also re-arms the tag's failure message. A null tag skips the reporting but still lets
// the queue move on.
void CDhpChannel::CompleteRequest(CScanTag* tag, bool success, std::span<const std::uint8_t> data) {
  std::lock_guard guard(m_lock);
  if (tag != nullptr) {
    if (success) {
      if (tag->flags.writeRequest) {
        // The written value shows in the block's data until the block's next read.
        if (const std::span<std::uint8_t> place = TagPlace(*tag); !OwnRead(*tag) && !place.empty()) {
          pccc::StoreTagValue(CardAddress(*tag), tag->dataType, pccc::WrittenValue(*tag), place,
                              CardDialect(CardFields(*tag)));
        }
        FwCompleteWrite(tag, true, true, kOwnWriteHandles, true);
      } else if (tag->dataType == DATATYPE_STRING) {
        std::string text;
        for (std::uint8_t c : data) {
          if (c == 0) break;
          text.push_back(static_cast<char>(c));
        }
        tag->value.SetStringA(text.c_str());
        FwTagUpdate(tag, true, nullptr, nullptr);
      } else {
        StoreReplyData(tag, data);
        FwReadSucceeded(tag, true);
      }
      ::TagFields<TagFields>(*tag).failureLogged = false;
    } else if (tag->flags.writeRequest) {
      ReportWriteFailure(tag);
    } else {
      ReportReadFailure(tag);
    }
  }
  // Cleared only after the result is stored, so a Tick in between starts nothing. Dispatch then
  // runs with the lock still held; the lock is recursive.
  m_busy.store(false);
  Dispatch();
}

// The error is taken and reset in one step, so a later failure cannot show this one's status. The
// test for 0x1A and 0x1B must stay ahead of the general one for extended status, which would
// otherwise deactivate the tag.
void CDhpChannel::ReportReadFailure(CScanTag* tag) {
  TagFields& f = ::TagFields<TagFields>(*tag);
  const CardLastError error = std::exchange(m_lastError, CardLastError{});
  CString deviceName;
  tag->GetDeviceName(deviceName);
  const std::u16string device(static_cast<const WCHAR*>(deviceName));
  const auto once = [&](UINT id) {
    // One message per tag until a request on it succeeds, so a tag that fails at each scan does
    // not flood the log.
    if (f.failureLogged) return;
    f.failureLogged = true;
    if (m_log) m_log(id, CardAddressOf(*tag), device, error.sts, error.extSts);
  };
  if (error.kind == kErrorFrame) {
    once(card_messages::kReadFrameError);
    FailTagRequest(tag, false, false);
  } else if (error.kind == kErrorStatus && (error.sts == 2 || error.sts == 4)) {
    FailTagRequest(tag, false, true);
  } else if (error.kind == kErrorStatus && error.sts == pccc::kExtendedStatus &&
             (error.extSts == 0x1A || error.extSts == 0x1B)) {
    // These two extended statuses keep the tag active and are logged only while the card state is
    // 0.
    if (CardState() == 0) once(card_messages::kReadStatusKept);
    FailTagRequest(tag, false, false);
  } else if (error.kind == kErrorStatus && error.sts == pccc::kExtendedStatus) {
    once(card_messages::kReadDeactivated);
    FailTagRequest(tag, true, false);
  } else if (error.kind == kErrorStatus) {
    once(card_messages::kReadStatus);
    FailTagRequest(tag, false, false);
  } else {
    FailTagRequest(tag, false, CardState() == 0);
  }
}

void CDhpChannel::ReportWriteFailure(CScanTag* tag) {
  const CardLastError error = std::exchange(m_lastError, CardLastError{});
  CString deviceName;
  tag->GetDeviceName(deviceName);
  const std::u16string device(static_cast<const WCHAR*>(deviceName));
  const auto log = [&](UINT id) {
    if (m_log) m_log(id, CardAddressOf(*tag), device, error.sts, error.extSts);
  };
  // A missing reply is not logged, and it completes with a different flag from a write the device
  // refused. The other failures are logged each time, without the once-per-tag limit of reads.
  if (error.kind == kErrorNoReply) {
    FwCompleteWrite(tag, false, true, kOwnWriteHandles, true);
    return;
  }
  if (error.kind == kErrorFrame) {
    log(card_messages::kWriteFrameError);
  } else if (error.sts == pccc::kExtendedStatus) {
    log(card_messages::kWriteExtendedStatus);
  } else {
    log(card_messages::kWriteStatus);
  }
  FwCompleteWrite(tag, false, false, kOwnWriteHandles, true);
}

}  // namespace nx::cardnet
