#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <system_error>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/common/bits.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus {
namespace {

// A generation's failure text reaches the server cut to this many characters.
constexpr std::size_t kMaxFailureText = 128;

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// Addresses in block messages count areas as the user types them.
int AreaBase(TcpArea area) {
  switch (area) {
    case TcpArea::OutputCoils:
      return 0;
    case TcpArea::InputCoils:
      return 100000;
    case TcpArea::InputRegisters:
      return 300000;
    case TcpArea::HoldingRegisters:
      break;
  }
  return 400000;
}

// A Boolean or a byte written through its whole register.
bool WritesWholeRegister(const CScanTag& record) {
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  if (fields.byteTag) return true;
  return kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray && !fields.booleanAsFloat &&
         fields.writeFunction != fc::kWriteSingleCoil && fields.writeFunction != fc::kMaskWriteRegister;
}

}  // namespace

CModbusTcpChannel::CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect)
    : m_context(context),
      m_channel(channel),
      m_dialect(dialect),
      m_cycle(*this, channel, m_loop, tcp_message::kBindFailed),
      m_generation(kit::HandToServer(context),
                   CString(dialect.Text(tcp_message::kLowResources).substr(0, kMaxFailureText).c_str())) {
  try {
    m_cycle.ReserveSockets();
    m_usable = true;
  } catch (const std::bad_alloc&) {
    FwLogMessage(tcp_message::kNoClientTable);
  }
}

CModbusTcpChannel::~CModbusTcpChannel() {
  // The sockets stop first: the loop completes replies under the cycle's lock.
  m_cycle.StopSockets();
  m_loop.Stop();
  std::lock_guard lock(m_cycle.Lock());
  if (m_current != nullptr) FwReleaseRequest(m_current);
  m_current = nullptr;
}

void CModbusTcpChannel::OnTick(DWORD) { m_cycle.Tick(); }

void CModbusTcpChannel::OnIdle() {
  // Requests wait while the device's tags are generated, until they have been handed over.
  if (m_generation.Busy()) {
    if (m_generation.Poll()) m_pendingGeneration = nullptr;
    return;
  }
  if (m_pendingGeneration == nullptr) CheckNextDevice();
  if (m_pendingGeneration == nullptr) {
    NextRequest();
    return;
  }
  const kit::GenerationWork work = [this](CTagDatabaseContainer& tags) {
    m_dialect.GenerateTags(tags);
    return true;
  };
  if (m_dialect.GeneratesOnTick()) {
    // Between requests on the timer thread, and handed over in the same tick.
    m_generation.Run(m_pendingGeneration, work);
    if (m_generation.Poll()) m_pendingGeneration = nullptr;
    return;
  }
  m_generation.Start(m_pendingGeneration, work);
}

void CModbusTcpChannel::SetPendingGeneration(CDevice* device) {
  std::lock_guard lock(m_cycle.Lock());
  if (m_pendingGeneration == nullptr) m_pendingGeneration = device;
}

void CModbusTcpChannel::CheckNextDevice() {
  CDevice* device = m_channel != nullptr ? m_channel->GetDevice(m_nextDeviceToCheck) : nullptr;
  if (device == nullptr) {
    m_nextDeviceToCheck = 0;
    return;
  }
  if (device->GetRefCount() == 0 && m_dialect.TakeGenerationRequest(device)) m_pendingGeneration = device;
  ++m_nextDeviceToCheck;
}

void CModbusTcpChannel::NextRequest() {
  while (CScanTag* record = FwGetNextRequest(m_context, 0)) {
    if (!Serve(record)) return;
  }
}

bool CModbusTcpChannel::Serve(CScanTag* record) {
  const bool read = record->flags.blockRecord || record->flags.isArray || !record->flags.blockable;
  if (!record->flags.writeRequest && !read) {
    // A tag read in a block, asked for alone: served from the data its block holds once a
    // read of the block brought it.
    if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
      DecodeTagValue(*record);
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return true;
  }
  m_current = record;
  CDevice* device = record->device;
  MbapClient* socket =
      device != nullptr
          ? m_cycle.SocketFor(device->GetDriverNum(),
                              {.connectTimeoutS = static_cast<std::uint32_t>(std::max(0, device->GetConnectTimeout()))})
          : nullptr;
  if (socket == nullptr) {
    FwLogMessage(tcp_message::kNoSocket, static_cast<const WCHAR*>(DeviceName(*record)));
    FailCurrent();
    return false;
  }
  const WCHAR* id = device->GetStringId();
  m_cycle.Begin(*socket,
                {// An ID that is no address reaches no device: the socket refuses all bits set.
                 .address = ParseIpv4DeviceId(id != nullptr ? id : u"").value_or(0xFFFFFFFFu),
                 .port = m_dialect.PeerPort(device),
                 .unit = TcpFieldsOf(*record).unitId,
                 .replyTimeoutMs = static_cast<std::uint32_t>(std::max(1, device->GetRequestTimeout()))},
                *device);
  m_readRegister.reset();
  m_readPhase = record->flags.writeRequest && NeedsReadBeforeWrite(*record);
  if (SendCurrentRequest()) return false;
  FailCurrent();
  return true;
}

std::uint16_t CModbusTcpChannel::CurrentRegister() {
  if (m_readRegister) return *m_readRegister;
  const auto* data = static_cast<const BYTE*>(FwGetTagData(m_current));
  return data != nullptr ? static_cast<std::uint16_t>(data[0] << 8 | data[1]) : 0;
}

bool CModbusTcpChannel::SendCurrentRequest() {
  CScanTag& record = *m_current;
  if (record.flags.writeRequest && !m_readPhase) {
    m_request = BuildTcpWrite(record, CurrentRegister());
  } else {
    const std::uint16_t start = PrepareTcpRead(record);
    m_request = BuildTcpRead(record, m_dialect.ReadStart(TcpFieldsOf(record), start));
  }
  // A request the tag's type builds none of, or a post that fails, fails the request.
  return m_request && m_cycle.Send(m_request->Pdu());
}

void CModbusTcpChannel::OnReply(std::span<const std::uint8_t> pdu) {
  if (m_current->flags.writeRequest && !m_readPhase) {
    HandleWriteReply(pdu);
  } else {
    HandleReadReply(pdu);
  }
}

// A device asking for tag generation holds the next request back until its tags are handed over.
void CModbusTcpChannel::OnFinishedByReply() {
  if (!m_dialect.GeneratesOnTick()) {
    if (m_pendingGeneration != nullptr) return;
    CheckNextDevice();
    if (m_pendingGeneration != nullptr) return;
  }
  NextRequest();
}

void CModbusTcpChannel::HandleReadReply(std::span<const std::uint8_t> pdu) {
  CScanTag& record = *m_current;
  ModbusTcpFields& fields = TcpFieldsOf(record);
  if (pdu[0] == fields.readFunction) {
    const Verdict verdict = CheckPdu(*m_request, pdu);
    if (verdict.cause != Cause::Ok) {
      ReportBlockError(tcp_message::kBadLength, 0);
      FailCurrent();
      return;
    }
    const auto data = verdict.data;
    if (!m_readPhase) {
      CompleteRequest(data);
      return;
    }
    // The register of a bit write is known now: the write follows.
    fields.exceptionReported = false;
    m_readRegister = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    m_readPhase = false;
    SendCurrentRequest();
    return;
  }
  const int code = pdu.size() > 1 ? pdu[1] : 0;
  if (code == exception::kIllegalDataAddress) {
    ReportBlockError(tcp_message::kBadAddress, code);
    if (record.flags.writeRequest) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
    } else {
      CDevice* device = record.device;
      FwIllegalAddress(&record);
      FwUpdateDeviceErrorState(device, true, false);
    }
    Finish();
    return;
  }
  if (!fields.exceptionReported) {
    ReportBlockError(tcp_message::kException, code);
    fields.exceptionReported = true;
  }
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(&record, false, true);
  }
  Finish();
}

void CModbusTcpChannel::HandleWriteReply(std::span<const std::uint8_t> pdu) {
  if (CheckPdu(*m_request, pdu).cause == Cause::Ok) {
    CompleteRequest({});
    return;
  }
  // A write the device refused or answered wrongly is not sent again.
  FwCompleteWrite(m_current, false, true, kOwnWriteHandles, true);
  Finish();
  m_cycle.Abandon();
}

void CModbusTcpChannel::CompleteRequest(std::span<const std::uint8_t> data) {
  CScanTag& record = *m_current;
  ModbusTcpFields& fields = TcpFieldsOf(record);
  fields.exceptionReported = false;
  if (record.flags.writeRequest) {
    if (WritesWholeRegister(record)) {
      if (auto* held = static_cast<BYTE*>(FwGetTagData(&record))) {
        held[0] = static_cast<BYTE>(fields.registerValue >> 8);
        held[1] = static_cast<BYTE>(fields.registerValue);
      }
    }
    FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
    Finish();
    return;
  }
  bool stored = false;
  if (record.flags.isArray) {
    auto* elements = static_cast<BYTE*>(record.value.GetDataPtr());
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    stored = elements != nullptr && kit::DecodeArray(kit::ElementType(record), data, TcpWordOrder(fields), count,
                                                     {elements, record.value.GetDataSize()});
  } else if (!record.flags.blockRecord) {
    stored = m_dialect.DecodeValue(record, data, 0);
  } else if (auto* buffer = static_cast<BYTE*>(FwGetTagData(&record))) {
    if (IsCoilArea(fields.area)) {
      const std::size_t firstBit = static_cast<std::size_t>(record.offset % 8);
      protocols::CopyPackedBits(data, fields.count, {buffer, protocols::PackedBitBytes(firstBit + fields.count)},
                                firstBit);
    } else {
      std::copy_n(data.begin(), std::min<std::size_t>(data.size(), static_cast<std::size_t>(record.dataSize)), buffer);
    }
    stored = true;
  }
  if (stored) {
    FwReadSucceeded(&record, true);
  } else {
    FwReadFailed(&record, true, true);
  }
  Finish();
}

void CModbusTcpChannel::ReportBlockError(UINT message, int code) {
  const CScanTag& record = *m_current;
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  const int one = fields.addressBaseOne ? 1 : 0;
  const int first = AreaBase(fields.area) + fields.start + one;
  const int last = first + std::max(1, static_cast<int>(fields.count)) - 1;
  const CString device = DeviceName(record);
  const auto* name = static_cast<const WCHAR*>(device);
  switch (message) {
    case tcp_message::kException:
      FwLogMessage(message, name, first, last, code);
      break;
    default:
      FwLogMessage(message, first, last, name);
      break;
  }
}

void CModbusTcpChannel::FailCurrent() {
  CScanTag* record = m_current;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(record, true, true);
  }
  Finish();
}

void CModbusTcpChannel::Finish() {
  m_current = nullptr;
  m_readPhase = false;
  m_readRegister.reset();
  m_cycle.Finish();
}

void DecodeBlockMember(CScanTag& record, const ModbusTcpDialect& dialect) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&record));
  if (data == nullptr) return;
  const bool coils = IsCoilArea(TcpFieldsOf(record).area);
  const std::size_t bytes = coils ? 1 : static_cast<std::size_t>(record.dataSize);
  dialect.DecodeValue(record, {data, bytes}, coils ? static_cast<unsigned>(record.offset % 8) : 0);
}

}  // namespace nx::modbus
