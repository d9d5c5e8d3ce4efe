/*
 * Runs one device request at a time for the channel. Tick calls Dispatch when nothing is out;
 * Dispatch answers tags from block data already read and passes the first request that needs the
 * device to Start, which fills an EthTransaction on that device's socket. The worker builds the
 * frame, checks the reply and calls Complete, which leads to CompleteRequest. That either starts
 * the request's next step (the command after a connect, the write after a bit array's read) or
 * finishes the tag and dispatches again. With a single request out, m_lastError, m_bitArrayRead
 * and m_bitWords can be shared by the whole channel.
 */
#include "drivers/ab_pccc/pcccnet/channel_engine.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/ab_pccc/pcccnet/device_id.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/ab_pccc/pcccnet/strings.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::pcccnet {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace encap = pccc::encap;

// The written value into the tag's bytes of its block's data, so that the next read from the
// block shows it.
void StoreWrittenValue(CScanTag* tag) {
  const TagFields& f = FieldsOf(*tag);
  auto* base = static_cast<std::uint8_t*>(FwGetTagData(tag));
  if (base == nullptr) return;
  std::uint8_t* p = base + f.subElementOffset;
  const CVariantValue& v = tag->writeValue;
  const auto put16 = [p](WORD w) {
    p[0] = static_cast<std::uint8_t>(w & 0xFF);
    p[1] = static_cast<std::uint8_t>(w >> 8);
  };
  const auto put32 = [p](DWORD d) { std::memcpy(p, &d, 4); };
  switch (tag->dataType) {
    case DATATYPE_BOOLEAN:
      // Only the masked bit may change, since other tags can share the word: 0x0010 with mask
      // 0x0004 set to true becomes 0x0014.
      put16(kit::WithBit(static_cast<WORD>(p[0] | (p[1] << 8)), f.bitMask, v.GetBool() != FALSE));
      break;
    case DATATYPE_CHAR:
      p[0] = static_cast<std::uint8_t>(v.GetChar());
      break;
    case DATATYPE_BYTE:
      p[0] = v.GetByte();
      break;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      put16(v.GetWord());
      break;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      put32(v.GetDWord());
      break;
    case DATATYPE_FLOAT: {
      // The block keeps floats in the device's byte order, so the write must use the same dialect
      // as DecodeTagValue, or the next read from the block would show a different number.
      const auto bytes = pccc::EncodeFloat(v.GetFloat(), EthDialect(f).swapPlc5Floats);
      std::copy(bytes.begin(), bytes.end(), p);
      break;
    }
    case DATATYPE_BCD:
      put16(FwWordToBcd(v.GetWord(), nullptr));
      break;
    case DATATYPE_LBCD:
      put32(FwDwordToBcd(v.GetDWord(), nullptr));
      break;
    default:
      break;
  }
}

// An array's reply data into its data area, at most its elements.
void StoreReplyData(CScanTag* tag, std::span<const std::uint8_t> data) {
  auto* area = static_cast<std::uint8_t*>(FwGetTagData(tag));
  if (area == nullptr) return;
  // A data size of zero or less copies nothing.
  std::size_t limit = tag->dataSize > 0 ? static_cast<std::size_t>(tag->dataSize) : 0;
  if (IsArrayType(tag->dataType)) {
    const auto scalar = static_cast<DATATYPE>(kit::ScalarType(tag->dataType));
    const std::size_t elementBytes = static_cast<std::size_t>(GetDataTypeSize(scalar));
    // A row or column count of 0 counts as 1, so a WORD array of 0 rows and 5 columns takes at
    // most 10 bytes. A longer reply is cut; a shorter one leaves the remaining bytes as they were.
    limit = std::min<std::size_t>(
        limit, elementBytes * std::max<WORD>(tag->arrayRows, 1) * std::max<WORD>(tag->arrayColumns, 1));
  }
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(limit, data.size())), area);
}

std::u16string DeviceName(CScanTag* tag) {
  CString name;
  tag->GetDeviceName(name);
  return std::u16string(static_cast<const WCHAR*>(name));
}

}  // namespace

// Storing a non-null tag is what marks the record as taken (see IsFree). Records are reused, so
// the marks and data of the previous request are cleared here.
void EthTransaction::Setup(CScanTag* tag, bool connect, bool write, std::vector<std::uint8_t> words, DWORD timeoutMs,
                           kit::RequestAttempts attempts, std::uint8_t dst) {
  m_tag = tag;
  m_connect = connect;
  m_write = write;
  m_words = std::move(words);
  m_timeoutMs = timeoutMs;
  m_attempts = attempts;
  m_dst = dst;
  m_late = false;
  m_statusFailure = false;
  m_data.clear();
}

std::size_t EthTransaction::BuildFrame(std::uint16_t tns, std::span<std::uint8_t> frame) {
  m_tns = tns;
  // The send timeout counts from the latest frame built, not from Setup.
  m_startTick = GetTickCount();
  m_late = false;
  const Bytes bytes = m_connect ? encap::BuildConnectRequest()
                                : encap::BuildCommand(m_connection.Identifier(),
                                                      BuildTagMessage(*m_tag, {m_write, m_words}, m_dst, tns));
  const std::size_t length = std::min(bytes.size(), frame.size());
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), frame.begin());
  return length;
}

// True means the request's reply has arrived and is good. On false, either the late mark is set or
// the channel's last error says why, for the failure report that follows.
bool EthTransaction::CheckReply(std::span<const std::uint8_t> reply, std::uint16_t counter) {
  if (m_connect) {
    const std::optional<encap::ConnectionId> id = encap::ConnectReplyId(reply);
    if (!id) {
      m_channel.LastError() = {kErrorFrame, 0, 0};
      return false;
    }
    // From here on BuildFrame can put the identifier into commands, and Start sees the connection
    // as registered and skips the connect step.
    m_connection.Register(*id);
    return true;
  }
  EthReplyCheck check = CheckTagReply(*m_tag, m_write, reply, m_tns, counter);
  switch (check.kind) {
    case encap::ReplyKind::Good:
      m_data = std::move(check.data);
      return true;
    case encap::ReplyKind::Late:
      // A late reply belongs to an earlier exchange, so it leaves the last error alone;
      // TakeLateMark reads the mark and clears it.
      m_late = true;
      return false;
    case encap::ReplyKind::Status:
      // The device did answer, only with an error status, so KeepsConnectionAfterFailure returns
      // true. Frame errors and missing replies make it return false.
      m_statusFailure = true;
      break;
    case encap::ReplyKind::Frame:
      m_statusFailure = false;
      break;
  }
  m_channel.LastError() = check.error;
  return false;
}

// An earlier attempt may have ended in a status reply, so the mark is cleared as well as the error
// being set.
void EthTransaction::NoReply() {
  m_statusFailure = false;
  m_channel.LastError() = {kErrorNoReply, 0, 0};
}

bool EthTransaction::HasSendTimedOut() const {
  return nx::win::TickElapsed(GetTickCount(), m_startTick) >= m_timeoutMs;
}

// The tag, connect flag and data move to locals and the record is freed before delivery, because
// CompleteRequest may start the next command on this same socket and Setup would then overwrite
// these fields.
void EthTransaction::Complete(bool success) {
  CScanTag* tag = m_tag;
  const bool connect = m_connect;
  const Bytes data = std::move(m_data);
  m_data.clear();
  m_tag = nullptr;
  m_channel.Deliver([&](CAbEthChannel& channel) { channel.CompleteRequest(tag, connect, success, data); });
}

CAbEthChannel::CAbEthChannel(kit::ChannelSlot slot, EngineLog log)
    : ChannelObject(std::move(slot)), m_log(std::move(log)) {}

// The transactions and the connection's callbacks point back to this channel, so the sockets go
// while its other members still exist.
CAbEthChannel::~CAbEthChannel() {
  for (DeviceLink& link : m_links) link.sock.reset();
}

void CAbEthChannel::Tick(DWORD) {
  if (!m_busy.load()) Dispatch();
}

CAbEthChannel::DeviceLink* CAbEthChannel::PrepareLink(CScanTag* tag) {
  CDevice* device = tag->device;
  if (device == nullptr) return nullptr;
  const int number = device->GetDriverNum();
  // The driver number is the index into m_links, so the range check must come before the lookup.
  if (number < 0 || number >= kMaxDeviceNumbers) return nullptr;
  const std::optional<std::uint32_t> address = ReadDeviceAddress(device->GetStringId());
  auto* prop = static_cast<CAbEthDeviceProp*>(device->GetCustomProp());
  const EthDeviceSettings settings = prop != nullptr ? prop->Settings() : EthDeviceSettings{};
  EthPeer peer;
  peer.address = address.value_or(0xFFFFFFFFu);
  peer.port = settings.port;
  peer.udp = settings.protocol == kProtocolUdp;
  // The setting is in seconds, with a minimum of one: 3 gives 3000 ms and 0 gives 1000 ms.
  peer.connectTimeoutMs = static_cast<DWORD>(std::max(device->GetConnectTimeout(), 1)) * 1000;
  DWORD adapter = kit::kNoAdapter;
  const WCHAR* adapterName = Channel() != nullptr ? Channel()->GetNetworkAdapterInfo(&adapter) : nullptr;
  peer.adapter = adapterName != nullptr && adapterName[0] != 0 ? adapter : kit::kNoAdapter;
  DeviceLink& link = m_links[static_cast<std::size_t>(number)];
  if (link.sock != nullptr) {
    // An existing connection is kept; changed settings reach it through UpdatePeer rather than
    // through a new socket.
    link.connection->UpdatePeer(peer);
    return &link;
  }
  const std::u16string adapterText = adapterName != nullptr ? std::u16string(adapterName) : std::u16string();
  EthConnectionEvents events;
  events.frameError = [this] { m_lastError = {kErrorFrame, 0, 0}; };
  events.bindFailed = [this, adapterText] {
    if (m_log.bindFailed) m_log.bindFailed(adapterText);
  };
  auto connection = std::make_unique<EthConnection>(peer, std::move(events));
  // Ownership moves into the socket below. The raw pointer stays usable as long as link.sock
  // lives, and both transaction records refer to the same connection.
  EthConnection* raw = connection.get();
  pccc::CVALSock::Hooks hooks;
  hooks.monitor = [channel = Channel()](std::span<const std::uint8_t> frame, bool sent) {
    if (channel == nullptr) return;
    if (sent) {
      channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
    } else {
      channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
    }
  };
  link.sock = std::make_unique<pccc::CVALSock>(std::move(connection), std::make_unique<EthTransaction>(*this, *raw),
                                               std::make_unique<EthTransaction>(*this, *raw), pccc::ValSockSettings{},
                                               std::move(hooks), pccc::ValSockOptions{.sameTnsOnRetry = true});
  // On failure the link is left empty, so the tag's next request tries again from the start.
  if (!link.sock->StartedUp()) {
    link.sock.reset();
    return nullptr;
  }
  link.connection = raw;
  return &link;
}

// Called for the first step of a request and again for each following one; `afterConnect` is true
// for the later steps.
bool CAbEthChannel::Start(CScanTag* tag, bool afterConnect) {
  DeviceLink* link = PrepareLink(tag);
  if (link == nullptr) return false;
  CDevice* device = tag->device;
  const DWORD timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  const kit::RequestAttempts attempts = kit::RequestAttempts::Of(*device);
  auto* prop = static_cast<CAbEthDeviceProp*>(device->GetCustomProp());
  const auto dst = static_cast<std::uint8_t>(prop != nullptr ? prop->Settings().dst & 0xFF : 0);
  // After a connect reply, or a bit array's read, the command goes out directly. Without the
  // `afterConnect` test an unregistered connection could be sent connect requests over and over.
  const bool connect = !afterConnect && !link->connection->Registered();
  // During the first half of a bit array's write the tag still carries its write flag, so
  // m_bitArrayRead turns the command into a read.
  const bool write = tag->flags.writeRequest && !m_bitArrayRead;
  return link->sock->StartTransaction([&](pccc::PcccTransaction& record) {
    static_cast<EthTransaction&>(record).Setup(tag, connect, write, m_bitWords, timeoutMs, attempts, dst);
  });
}

void CAbEthChannel::Fail(CScanTag* tag) {
  if (tag->flags.writeRequest) {
    FwCompleteWrite(tag, false, true, kOwnWriteHandles, true);
  } else if (tag->dataType == DATATYPE_STRING) {
    FwTagInvalidate(tag, nullptr, nullptr);
  } else {
    FwReadFailed(tag, false, false);
  }
}

// Loops over tags that can be answered from memory and leaves as soon as one request is started or
// fails to start. After a failed start m_busy is false, so the next Tick carries on with the
// queue.
void CAbEthChannel::Dispatch() {
  for (;;) {
    CScanTag* tag = FwGetNextRequest(Context(), 0);
    if (tag == nullptr) {
      m_busy.store(false);
      return;
    }
    // Block records, tags with a read of their own and writes need the device. Other tags are
    // served from data their block has already read.
    if (tag->flags.blockRecord || OwnRead(*tag) || tag->flags.writeRequest) {
      // A bit array's write reads its words first.
      m_bitArrayRead = tag->flags.writeRequest && IsBitArray(*tag);
      m_bitWords.clear();
      if (Start(tag, false)) {
        m_busy.store(true);
        return;
      }
      // Every request completes: one without a connection or a free record fails at once.
      m_busy.store(false);
      m_bitArrayRead = false;
      Fail(tag);
      return;
    }
    // Reached without any traffic: the outcome of the last read decides between decoding the
    // stored bytes and invalidating the tag.
    if (tag->flags.lastReadGood) {
      DecodeTagValue(tag);
      FwTagUpdate(tag, true, nullptr, nullptr);
    } else {
      FwTagInvalidate(tag, nullptr, nullptr);
    }
  }
}

void CAbEthChannel::DecodeTagValue(CScanTag* record) {
  const TagFields& f = FieldsOf(*record);
  const auto* base = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (base == nullptr) return;
  // The span starts at the tag's data, not at the sub-element, and ends just after the value:
  // offset 4 with a 2-byte type gives 6 bytes. If decoding yields nothing, the tag keeps its old
  // value.
  const std::span<const std::uint8_t> place(
      base, f.subElementOffset + GetDataTypeSize(static_cast<DATATYPE>(record->dataType)));
  if (const auto value = pccc::DecodeTagValue(EthAddress(*record), record->dataType, place, EthDialect(f))) {
    pccc::SetTagValue(*record, *value);
  }
}

// The paths that return early have started another step, so m_busy must stay set for them. The
// others fall through to the end, which frees the channel. A null tag only does the latter.
void CAbEthChannel::CompleteRequest(CScanTag* tag, bool connect, bool success, std::span<const std::uint8_t> data) {
  std::lock_guard guard(m_lock);
  if (tag != nullptr) {
    if (connect && success) {
      // The command follows at once on the same socket.
      if (Start(tag, true)) return;
      m_bitArrayRead = false;
      Fail(tag);
    } else if (success && m_bitArrayRead) {
      WriteBits(tag, data);
      // Still busy means the write half is on its way. If it could not start, WriteBits has
      // already completed the tag as failed.
      if (m_busy.load()) return;
    } else if (success) {
      if (tag->flags.writeRequest) {
        // A tag with its own read isn't decoded from a block, so there is no block copy to bring
        // up to date.
        if (!OwnRead(*tag)) StoreWrittenValue(tag);
        FwCompleteWrite(tag, true, true, kOwnWriteHandles, true);
      } else if (tag->dataType == DATATYPE_STRING) {
        std::string text;
        for (std::uint8_t c : data) {
          // The text ends at the first zero byte, or at the end of the data if there is none.
          if (c == 0) break;
          text.push_back(static_cast<char>(c));
        }
        tag->value.SetStringA(text.c_str());
        FwTagUpdate(tag, true, nullptr, nullptr);
      } else {
        StoreReplyData(tag, IsBitArray(*tag) ? ExpandBits(*tag, data) : Bytes(data.begin(), data.end()));
        FwReadSucceeded(tag, true);
      }
      // A success re-arms the read failure message, which ReportReadFailure logs only when the
      // failure is new.
      FieldsOf(*tag).readFailure.Clear();
    } else if (tag->flags.writeRequest) {
      m_bitArrayRead = false;
      ReportWriteFailure(tag);
    } else {
      ReportReadFailure(tag);
    }
  }
  // The next request starts from here at once instead of waiting for a Tick.
  m_busy.store(false);
  Dispatch();
}

// The read flag is dropped first, so that Start now builds a write. The words just read are sent
// back with only the tag's bits replaced, which preserves the neighbouring bits.
void CAbEthChannel::WriteBits(CScanTag* tag, std::span<const std::uint8_t> words) {
  m_bitArrayRead = false;
  m_bitWords = WithWrittenBits(*tag, words, pccc::WrittenValue(*tag).elements);
  if (Start(tag, true)) {
    m_busy.store(true);
    return;
  }
  m_busy.store(false);
  FwCompleteWrite(tag, false, true, kOwnWriteHandles, true);
}

void CAbEthChannel::ReportReadFailure(CScanTag* tag) {
  TagFields& f = FieldsOf(*tag);
  // Taking the error also resets it, so it can't be reported again for a later request.
  const EthLastError error = std::exchange(m_lastError, EthLastError{});
  if (error.kind == kErrorNoReply) {
    // The device is not responding: its error state is set.
    if (tag->dataType == DATATYPE_STRING) {
      FwTagInvalidate(tag, nullptr, nullptr);
    } else {
      FwReadFailed(tag, true, true);
    }
    return;
  }
  // A tag polled over and over would otherwise repeat the same message on every read.
  if (m_log.failure && f.readFailure.IsNew()) {
    const UINT id = error.kind == kErrorFrame            ? strings::kReadFrameError
                    : error.sts == pccc::kExtendedStatus ? strings::kReadExtendedStatus
                                                         : strings::kReadStatus;
    m_log.failure(id, AddressPartsOf(*tag), DeviceName(tag), error.sts, error.extSts);
  }
  Fail(tag);
}

// Unlike reads, each write refused by status or frame error is logged, with no test for a repeat.
// A missing reply is completed as failed without a message here.
void CAbEthChannel::ReportWriteFailure(CScanTag* tag) {
  const EthLastError error = std::exchange(m_lastError, EthLastError{});
  if (error.kind == kErrorNoReply) {
    FwCompleteWrite(tag, false, true, kOwnWriteHandles, true);
    return;
  }
  const UINT id = error.kind == kErrorFrame            ? strings::kWriteFrameError
                  : error.sts == pccc::kExtendedStatus ? strings::kWriteExtendedStatus
                                                       : strings::kWriteStatus;
  if (m_log.failure) m_log.failure(id, AddressPartsOf(*tag), DeviceName(tag), error.sts, error.extSts);
  FwCompleteWrite(tag, false, false, kOwnWriteHandles, true);
}

}  // namespace nx::pcccnet
