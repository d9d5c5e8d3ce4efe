// The request cycle's hooks: taking requests, their frames, and what each reply does. The
// cycle itself (RTS, send, time-out, attempts) is the kit's serial master.
#include "drivers/plc_protocols/drv_westronics_serial/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/blocks/tag_data_store.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/common/westronics/tag_generation.h"
#include "drivers/plc_protocols/drv_westronics_serial/requests.h"
#include "drivers/plc_protocols/drv_westronics_serial/settings.h"
#include "drivers/plc_protocols/drv_westronics_serial/strings.h"
#include "drivers/plc_protocols/drv_westronics_serial/tag_fields.h"
#include "drivers/protocols/modbus/pdu_length.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::westronics_serial {
namespace {

namespace exception = nx::modbus::exception;
using nx::modbus::Cause;

constexpr unsigned kBitsPerByte = 8;

// An SM100's decimal placements: those of points 10 to 109, ten points a read, each point's
// placement the first of its ten registers in the table.
constexpr int kFirstPlacementPoint = 10;
constexpr int kLastPlacementPoint = 109;
constexpr int kPointsPerPlacementRead = 10;
constexpr int kPlacementTableStart = 4936;
constexpr int kRegistersPerPoint = 10;
constexpr std::size_t kBytesPerPoint = 2 * kRegistersPerPoint;

// The cycle of an RTU master: a stalled tick counts as 10 ms, every frame is sent with the
// port's wait, bytes announced behind a reply are drained, and each reply that ends a
// transaction starts the next one at once.
constexpr nx::kit::SerialMasterRules kRules{
    .sendAfterRaiseTime = true,
    .sendWaitsAlways = true,
    .timeoutFromLastByte = false,
    .drainPendingBytes = true,
    .nextRequestAtOnce = true,
};

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

const WCHAR* AddressText(const CScanTag& record) { return record.tag != nullptr ? record.tag->GetAddress() : u""; }

// A block's or array's addresses as the user writes them, with the area's prefix.
std::pair<int, int> RangeOf(const CScanTag& record) {
  const SerialFields& f = FieldsOf(record);
  static constexpr int kPrefix[] = {0, 100000, 0, 300000, 400000};
  const int prefix = kPrefix[std::min<std::size_t>(f.area, 4)];
  if (IsCoilArea(f.area)) return {prefix + f.coilStart + 1, prefix + f.coilStart + f.coilCount};
  const int first =
      record.flags.isArray ? f.address : kit::ReadSpanOf(record, f.address, false, RegisterBytes(f)).start;
  return {prefix + first + 1, prefix + first + record.dataSize / 2};
}

bool WantsPlacements(const CScanTag& record) {
  CWestronicsSerialSettings* settings = SettingsObjectOf(record.device);
  return settings != nullptr &&
         westronics::DeviceModelOf(westronics::Grammar::Serial, record.device) == westronics::Model::SM100 &&
         settings->PlacementsWanted();
}

// An SM100 point's decimal placement; the point is the register's number as the user writes it.
std::uint16_t PlacementOf(const CScanTag& record) {
  const SerialFields& f = FieldsOf(record);
  CWestronicsSerialSettings* settings = f.sm100Float ? SettingsObjectOf(record.device) : nullptr;
  return settings != nullptr ? settings->Placement(f.address + 1) : westronics::kPlacementUnknown;
}

// A block member's data, or a tag's own value.
bool Decode(CScanTag& record, std::span<const BYTE> data) {
  const SerialFields& f = FieldsOf(record);
  return westronics::DecodeValue(LayoutOf(f, PlacementOf(record)), kit::ElementType(record), data, record.value);
}

bool DecodeMember(CScanTag& record) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&record));
  if (data == nullptr || record.dataSize <= 0 || record.flags.isArray) return false;
  const SerialFields& f = FieldsOf(record);
  if (IsCoilArea(f.area)) {
    const auto mask = static_cast<std::uint16_t>(1u << (std::max(record.offset, 0) % kBitsPerByte));
    westronics::ValueLayout layout = LayoutOf(f, westronics::kPlacementUnknown);
    layout.bitMask = mask;
    return westronics::DecodeValue(layout, DATATYPE_BOOLEAN, {data, 1}, record.value);
  }
  return Decode(record, {data, static_cast<std::size_t>(record.dataSize)});
}

bool StoreBlockData(CScanTag& record, std::span<const BYTE> data) {
  const SerialFields& f = FieldsOf(record);
  if (!IsCoilArea(f.area)) return kit::StoreTagBytes(record, data);
  return kit::StoreTagBits(record, data, static_cast<std::size_t>(std::max(record.offset, 0)) % kBitsPerByte,
                           f.coilCount);
}

bool StoreArrayData(CScanTag& record, std::span<const BYTE> data) {
  auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
  if (elements == nullptr) return false;
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  return kit::DecodeArray(kit::ElementType(record), data,
                          westronics::OrderOf(LayoutOf(FieldsOf(record), westronics::kPlacementUnknown)), count,
                          {elements, record.value.GetDataSize()});
}

}  // namespace

CWestronicsSerialChannel::CWestronicsSerialChannel(nx::kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), *this, kRules), m_generation(nx::kit::HandToServer(Context()), CString()) {}

bool CWestronicsSerialChannel::StartOwnWork() {
  if (m_pendingGeneration == nullptr) CheckNextDevice();
  CDevice* device = m_pendingGeneration;
  if (device == nullptr) return false;
  m_generation.Run(device, [device](CTagDatabaseContainer& tags) {
    westronics::GenerateTags(westronics::DeviceModelOf(westronics::Grammar::Serial, device), SettingsOf(device).oneBy32,
                             tags);
    return true;
  });
  if (m_generation.Poll()) m_pendingGeneration = nullptr;
  return true;
}

// A device not in use whose model changed has its tags generated.
void CWestronicsSerialChannel::CheckNextDevice() {
  CDevice* device = Channel() != nullptr ? Channel()->GetDevice(m_nextDeviceToCheck) : nullptr;
  if (device == nullptr) {
    m_nextDeviceToCheck = 0;
    return;
  }
  CWestronicsSerialSettings* settings = SettingsObjectOf(device);
  if (device->GetRefCount() == 0 && settings != nullptr && settings->TakeRegeneration()) m_pendingGeneration = device;
  ++m_nextDeviceToCheck;
}

CWestronicsSerialChannel::Work CWestronicsSerialChannel::WorkFor(CScanTag& record) {
  if (!record.flags.writeRequest) return {Phase::Read, BuildReadRequest(record)};
  const SerialFields& f = FieldsOf(record);
  if (record.dataType == DATATYPE_BOOLEAN && !IsCoilArea(f.area)) return {Phase::BitRead, BuildBitRead(record)};
  return {Phase::Write, BuildWriteRequest(record, std::nullopt, PlacementOf(record))};
}

nx::kit::SerialClient::Taken CWestronicsSerialChannel::Serve(CScanTag& record) {
  if (record.flags.writeRequest || kit::ReadsFromDevice(record)) {
    if (WantsPlacements(record)) return StartPlacementRead(record);
    return StartTransaction(record, WorkFor(record));
  }
  // A block member handed out on its own: its value comes from its block's last read.
  if (record.flags.lastReadGood && DecodeMember(record)) {
    FwTagUpdate(&record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
  return Taken::ServedFromData;
}

// A request without a frame of its own (a value with no encoding) fails without traffic.
nx::kit::SerialClient::Taken CWestronicsSerialChannel::StartTransaction(CScanTag& record, const Work& work) {
  Hold(record);
  m_phase = work.phase;
  m_unit = static_cast<BYTE>(record.device->GetIntId());
  m_request = work.request;
  if (m_request) m_request->expect.compareEcho = false;
  m_frameLength = 0;
  if (m_request) m_frameLength = nx::modbus::kRtuFraming.wrap({.unit = m_unit}, m_request->Pdu(), m_frame);
  nx::kit::SerialTransaction transaction;
  nx::kit::TakeChannelRts(Channel(), transaction);
  return Begin(std::span<const BYTE>(m_frame.data(), m_frameLength), transaction);
}

bool CWestronicsSerialChannel::SetFrame(const nx::modbus::Request& request, bool freshAttempts) {
  m_request = request;
  m_request->expect.compareEcho = false;
  m_frameLength = nx::modbus::kRtuFraming.wrap({.unit = m_unit}, request.Pdu(), m_frame);
  const nx::kit::SerialStep step{.attempts = freshAttempts ? AttemptsOf(*Record()->device).Allowed() : 0};
  return Master().SetFrame(std::span<const BYTE>(m_frame.data(), m_frameLength), step);
}

nx::kit::SerialClient::Taken CWestronicsSerialChannel::StartPlacementRead(CScanTag& record) {
  Hold(record);
  m_phase = Phase::Placements;
  m_unit = static_cast<BYTE>(record.device->GetIntId());
  m_nextPoint = kFirstPlacementPoint;
  nx::kit::SerialTransaction transaction;
  nx::kit::TakeChannelRts(Channel(), transaction);
  Open(transaction);
  if (!SetPlacementFrame()) {
    FwReadFailed(&record, true, true);
    End();
    return Taken::ServedLocally;
  }
  return Taken::Started;
}

bool CWestronicsSerialChannel::SetPlacementFrame() {
  m_pointCount = std::min(kPointsPerPlacementRead, kLastPlacementPoint + 1 - m_nextPoint);
  const CString device = DeviceName(*Record());
  FwLogMessage(strings::kReadingPlacements, static_cast<const WCHAR*>(device), m_nextPoint, m_nextPoint + m_pointCount);
  const std::optional<nx::modbus::Request> read =
      nx::modbus::ReadRegisters(nx::modbus::fc::kReadHoldingRegisters,
                                static_cast<std::uint16_t>(kPlacementTableStart + kRegistersPerPoint * m_nextPoint),
                                static_cast<std::uint16_t>(kRegistersPerPoint * m_pointCount));
  return read && SetFrame(*read, true);
}

nx::kit::SerialClient::Verdict CWestronicsSerialChannel::StorePlacements(std::span<const BYTE> data) {
  CWestronicsSerialSettings* settings = SettingsObjectOf(Record()->device);
  for (int i = 0; i < m_pointCount && settings != nullptr; ++i) {
    const std::size_t at = kBytesPerPoint * static_cast<std::size_t>(i);
    if (at + 1 < data.size())
      settings->StorePlacement(m_nextPoint + i, static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]));
  }
  m_nextPoint += m_pointCount;
  if (m_nextPoint <= kLastPlacementPoint && SetPlacementFrame()) return Verdict::Done;
  if (settings != nullptr) settings->EndPlacementRead();
  return ServeHeld();
}

nx::kit::SerialClient::Verdict CWestronicsSerialChannel::ServeHeld() {
  const Work work = WorkFor(*Record());
  m_phase = work.phase;
  if (!work.request || !SetFrame(*work.request, true)) {
    nx::kit::FailRequest(Record());
    return Finish();
  }
  return Verdict::Done;
}

// A placement read that gets no answer leaves the placements unknown; the request goes on.
void CWestronicsSerialChannel::OnTimedOut(nx::kit::SerialMaster& master) {
  if (m_phase != Phase::Placements) {
    SerialChannel::OnTimedOut(master);
    return;
  }
  const CString device = DeviceName(*Record());
  FwLogMessage(strings::kPlacementsNotRead, static_cast<const WCHAR*>(device));
  if (CWestronicsSerialSettings* settings = SettingsObjectOf(Record()->device)) settings->EndPlacementRead();
  ServeHeld();
}

void CWestronicsSerialChannel::Listen() {
  if (m_request) m_reply.Expect(nx::modbus::PduSizer::ForTransaction(*m_request), {});
}

void CWestronicsSerialChannel::ListenAgain() { m_reply.Restart(); }

nx::kit::SerialReceiver::Result CWestronicsSerialChannel::Feed(std::uint8_t byte, std::size_t pending) {
  return m_reply.Feed(byte, pending) == nx::modbus::RtuReplyAssembler::Result::Reply ? Result::Frame : Result::Pending;
}

// A reply with a bad CRC, another function code or a broken shape is no reply: the time-out
// follows at once and the request goes again while attempts last.
nx::kit::SerialClient::Verdict CWestronicsSerialChannel::OnFrame(nx::kit::SerialMaster&, std::size_t) {
  const std::span<const BYTE> frame = m_reply.Frame();
  if (frame.empty() || !m_request || nx::modbus::Crc16(frame) != m_reply.ReceivedCrc()) return Verdict::TimeOutNow;
  const nx::modbus::Verdict verdict = nx::modbus::CheckPdu(*m_request, frame.subspan(1));
  // The placement table answers with data or not at all.
  if (m_phase == Phase::Placements)
    return verdict.cause == Cause::Ok ? StorePlacements(verdict.data) : Verdict::TimeOutNow;
  if (verdict.cause == Cause::Exception) return HandleException(verdict.exceptionCode);
  if (verdict.cause == Cause::BadCount && m_phase == Phase::Read) {
    FwLogMessage(strings::kBadLength, frame.size() > 2 ? static_cast<int>(frame[2]) : 0,
                 static_cast<int>(m_request->expect.byteCount));
    return Verdict::TimeOutNow;
  }
  if (verdict.cause != Cause::Ok) return Verdict::TimeOutNow;
  switch (m_phase) {
    case Phase::BitRead:
      return ContinueBitWrite(verdict.data);
    case Phase::Write:
      FwCompleteWrite(Record(), true, false, kOwnWriteHandles, true);
      return Finish();
    case Phase::Read:
    case Phase::Placements:
      break;
  }
  return DeliverRead(verdict.data);
}

nx::kit::SerialClient::Verdict CWestronicsSerialChannel::ContinueBitWrite(std::span<const BYTE> data) {
  if (data.size() < 2) return Verdict::TimeOutNow;
  const auto value = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  const std::optional<nx::modbus::Request> write = BuildWriteRequest(*Record(), value, westronics::kPlacementUnknown);
  if (!write || !SetFrame(*write)) {
    FwCompleteWrite(Record(), false, true, kOwnWriteHandles, false);
    return Finish();
  }
  m_phase = Phase::Write;
  return Verdict::Done;
}

nx::kit::SerialClient::Verdict CWestronicsSerialChannel::DeliverRead(std::span<const BYTE> data) {
  CScanTag* const record = Record();
  bool good = false;
  if (record->flags.isArray) {
    good = StoreArrayData(*record, data);
  } else if (record->flags.blockRecord) {
    good = StoreBlockData(*record, data);
  } else {
    // A tag read on its own (its value would cross its block's end).
    good = Decode(*record, data);
  }
  if (!good) {
    FwReadFailed(record, false, false);
  } else if (record->flags.blockRecord || record->flags.isArray) {
    FieldsOf(*record).failureLogged = false;
    FwReadSucceeded(record, true);
  } else {
    FieldsOf(*record).failureLogged = false;
    FwTagUpdate(record, true, nullptr, nullptr);
  }
  return Finish();
}

nx::kit::SerialClient::Verdict CWestronicsSerialChannel::HandleException(std::uint8_t code) {
  CScanTag* const record = Record();
  if (m_phase != Phase::Read) {
    const CString device = DeviceName(*record);
    FwLogMessage(strings::kWriteException, AddressText(*record), static_cast<const WCHAR*>(device),
                 static_cast<int>(code));
    FwCompleteWrite(record, false, false, kOwnWriteHandles, true);
    return Finish();
  }
  const bool badAddress = code == exception::kIllegalDataAddress || code == exception::kIllegalDataValue;
  const bool isArray = record->flags.isArray;
  if (badAddress) {
    ReportRange(isArray ? strings::kBadArrayAddress : strings::kBadBlockAddress, std::nullopt);
    FwIllegalAddress(record);
    return Finish();
  }
  SerialFields& f = FieldsOf(*record);
  if (!std::exchange(f.failureLogged, true)) {
    if (isArray) {
      const CString device = DeviceName(*record);
      FwLogMessage(strings::kArrayException, AddressText(*record), static_cast<const WCHAR*>(device),
                   static_cast<int>(code));
    } else {
      ReportRange(strings::kBlockException, code);
    }
  }
  FwReadFailed(record, true, true);
  return Finish();
}

void CWestronicsSerialChannel::ReportRange(UINT textId, std::optional<std::uint8_t> code) {
  const auto [first, last] = RangeOf(*Record());
  const CString device = DeviceName(*Record());
  if (code) {
    FwLogMessage(textId, first, last, static_cast<const WCHAR*>(device), static_cast<int>(*code));
  } else {
    FwLogMessage(textId, first, last, static_cast<const WCHAR*>(device));
  }
}

nx::kit::SerialClient::Verdict CWestronicsSerialChannel::Finish() {
  m_request.reset();
  End();
  return Verdict::Done;
}

void CWestronicsSerialChannel::DecodeTagValue(CScanTag* record) { DecodeMember(*record); }

}  // namespace nx::westronics_serial
