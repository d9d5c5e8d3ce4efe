/*
 * Carries one request at a time through a channel. Serve turns a scan record into a frame, Start
 * sends it or first selects the station, and the bytes that come back pass through Listen, Feed
 * and OnFrame to a verdict. One of two readers, m_enq or m_link, judges the reply, chosen by the
 * model's family. The request's state lives in m_frame, m_shape, m_device, m_write and m_phase
 * between these calls, so it has to be set before the master sends. A finished request goes
 * through Finish; verdicts of TimeOutNow and Foreign do not.
 */
#include "drivers/plc_protocols/drv_idec_serial/engine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/plc_protocols/drv_idec_serial/settings.h"
#include "drivers/plc_protocols/drv_idec_serial/strings.h"
#include "drivers/plc_protocols/drv_idec_serial/tag_fields.h"
#include "drivers/plc_protocols/drv_idec_serial/tag_import.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::idec {
namespace {

// A tick longer than 100 ms (a stalled timer) counts as 10 ms.
constexpr kit::SerialMasterRules kRules{.stalledTickMs = 100, .stalledTickCountsMs = 10};

// A negative dataSize counts as 0; cast directly, -1 would become a huge length.
std::size_t SizeOf(const CScanTag& record) { return static_cast<std::size_t>(std::max(0, record.dataSize)); }

// Empty when the record has no data buffer, so a caller tests the size and needs no null check.
std::span<const std::uint8_t> DataOf(CScanTag& record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  if (data == nullptr) return {};
  return {data, SizeOf(record)};
}

// The address a message names: the tag's, or a block's first member's.
CString AddressOf(const CScanTag& record) {
  const IdecTagFields& f = FieldsOf(record);
  return CString(NormalForm({.operand = f.operand, .number = f.number, .bit = f.bit}).c_str());
}

// Messages of a refused or bad address are logged once for a tag, until a good reply for it.
bool FirstComplaint(CScanTag& record) {
  IdecTagFields& f = TagFields<IdecTagFields>(record);
  const bool first = !f.complained;
  f.complained = true;
  return first;
}

// LoadString fills a named CString, which is then returned by value, so the text can be used
// within an expression.
CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The import of the device's tag information file, as its settings say.
kit::GenerationWork ImportWorkOf(CDevice* device) {
  const int model = device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  auto* settings = dynamic_cast<CIdecDeviceProp*>(device->GetCustomProp());
  // Without a known model or the driver's own settings the job is one that does nothing and
  // returns true, so StartOwnWork can start it like any other.
  if (model < 0 || settings == nullptr) return [](CTagDatabaseContainer&) { return true; };
  return TagImportWork(static_cast<const WCHAR*>(settings->GetTagFile()), static_cast<Model>(model),
                       settings->GetDisplayDescriptions(), kit::FrameworkImportLog());
}

}  // namespace

// slot has been moved from by the time m_import is built, which is why its handler takes Context()
// from the base.
CIdecChannel::CIdecChannel(kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), *this, kRules),
      m_import(kit::HandToServer(Context()), Loaded(strings::kLowMemory)) {}

// Returns true while an import waits or runs.
bool CIdecChannel::StartOwnWork() {
  m_import.Poll();
  // A device asked for while a job is busy stays in m_importDevice for a later call. There is one
  // pointer, so a second device asked for in the meantime replaces the first.
  if (m_importDevice != nullptr && !m_import.Busy()) {
    // Cleared as it is taken, so one call of AutoGenerateTagDatabase starts one job.
    CDevice* device = std::exchange(m_importDevice, nullptr);
    m_import.Start(device, ImportWorkOf(device));
  }
  return m_importDevice != nullptr || m_import.Busy();
}

void CIdecChannel::DecodeTagValue(CScanTag* record) {
  // Succeeded puts a text straight into the record's value, so nothing is left to decode for it
  // here.
  if (record->dataType == DATATYPE_STRING) return;
  DecodeValue(FieldsOf(*record), record->dataType, record->bitMask, DataOf(*record), record->value);
}

// ---- the request cycle ----

bool CIdecChannel::EchoLink() const {
  // With no record held the answer is false, so Start has to call Hold before it asks.
  return Record() != nullptr && FamilyOf(FieldsOf(*Record()).model) != Family::Enq;
}

kit::SerialStep CIdecChannel::Step() const {
  // On the echo links one character a tick, each once the one before has come back.
  if (!EchoLink()) return {};
  return {.characterDelayMs = 1, .echo = kit::Echo::Check};
}

kit::SerialClient::Taken CIdecChannel::Serve(CScanTag& record) {
  const IdecTagFields& f = FieldsOf(record);
  // One byte holds the whole ID range 0-255. A record without a device counts as ID 0, which Start
  // never selects.
  const std::uint8_t device = record.device != nullptr ? static_cast<std::uint8_t>(record.device->GetIntId()) : 0;
  if (record.flags.writeRequest) {
    std::optional<std::uint16_t> word;
    // The first two bytes of the tag's data, high byte first: 0x12, 0x34 give 0x1234. With fewer
    // than two bytes word stays empty, and WriteFrame is told so.
    if (const auto data = DataOf(record); data.size() >= 2) word = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    const auto frame = WriteFrame(f, record.dataType, record.writeValue, device, word);
    if (!frame) {
      // Nothing that could be sent: the write fails unsent.
      kit::FailRequest(&record);
      return Taken::ServedLocally;
    }
    m_frame = *frame;
    m_device = device;
    return Start(record, true);
  }
  if (!kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  const kit::ReadSpan span = kit::ReadSpanOf(record, f.unit, false, f.unitBytes);
  // A text is read from its own number and for the record's data size; other kinds take start and
  // length from the kit's span.
  const int bytes = f.kind == ReadKind::Text ? record.dataSize : span.dataBytes;
  m_frame = ReadFrame(f, f.kind == ReadKind::Text ? f.number : span.start, bytes, device);
  // Built from the same byte count as the frame, so that Listen expects exactly what was asked
  // for.
  m_shape = ReadReply(f, bytes, device);
  m_device = device;
  return Start(record, false);
}

kit::SerialClient::Taken CIdecChannel::Start(CScanTag& record, bool write) {
  Hold(record);
  m_write = write;
  m_phase = Phase::Request;
  // No selection on the ENQ link, for ID 0, or for the station selected last. After ID 5 was
  // selected, another request for 5 goes at once, while one for 7 sends a selection first. A
  // request for 0 leaves m_selected at 5.
  if (!EchoLink() || m_device == 0 || m_device == m_selected) return Begin(m_frame, {}, Step());
  m_phase = Phase::Selecting;
  Open();
  const Frame selection = SelectionFrame(m_device);
  // Only the selection goes out now; m_frame keeps the request until OnSelection sends it.
  Master().SetFrame(selection, Step());
  return Taken::Started;
}

// ---- the receive path ----

void CIdecChannel::Listen() {
  // Tested first, because in this phase the reply belongs to the selection frame, whatever m_write
  // says.
  if (m_phase == Phase::Selecting) {
    m_link.ListenForSelection();
  } else if (!EchoLink()) {
    if (m_write) {
      m_enq.ListenForWrite(m_device);
    } else {
      m_enq.ListenForRead(m_device, m_shape.bytes, m_shape.length);
    }
  } else if (m_write) {
    m_link.ListenForWrite(m_device != 0);
  } else {
    m_link.ListenForRead(m_shape.bytes, m_device != 0, m_shape.header);
  }
}

kit::SerialReceiver::Result CIdecChannel::Feed(std::uint8_t byte, std::size_t) {
  // Makes the same choice as Listen, so each byte reaches the reader that was set up for it. The
  // || binds tighter than the ?:, so both conditions together pick m_link.
  const bool whole = EchoLink() || m_phase == Phase::Selecting ? m_link.Take(byte) == LinkReplyReader::Step::Whole
                                                               : m_enq.Take(byte) == EnqReplyReader::Step::Whole;
  return whole ? Result::Frame : Result::Progress;
}

kit::SerialClient::Verdict CIdecChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  if (m_phase == Phase::Selecting) return OnSelection();
  return EchoLink() ? OnLinkReply() : OnEnqReply();
}

kit::SerialClient::Verdict CIdecChannel::OnSelection() {
  if (m_link.Judge() != LinkReplyReader::Outcome::Selected) {
    CString device;
    Record()->GetDeviceName(device);
    FwLogMessage(strings::kNoDeviceResponding, static_cast<int>(m_device), static_cast<const WCHAR*>(device));
    return Verdict::TimeOutNow;
  }
  // Set only after the station has answered, so a failed selection is not taken for a good one by
  // the next Start.
  m_selected = m_device;
  // The phase changes before the frame is set, so the reply to m_frame is read and judged as the
  // request's own. Done is returned without Finish here, as the record is still needed.
  m_phase = Phase::Request;
  Master().SetFrame(m_frame, Step());
  return Verdict::Done;
}

// The kind of reply must match the request: data for a write, or an acknowledgement for a read, is
// a bad reply.
kit::SerialClient::Verdict CIdecChannel::OnEnqReply() {
  switch (m_enq.Judge()) {
    case EnqReplyReader::Outcome::Data:
      if (m_write) return BadReply();
      return Succeeded(m_enq.Data());
    case EnqReplyReader::Outcome::Written:
      if (!m_write) return BadReply();
      return Succeeded({});
    case EnqReplyReader::Outcome::Refused:
      return Refused(m_enq.ErrorCode());
    case EnqReplyReader::Outcome::BadAddress:
      return IllegalAddress(strings::kBadAddress, 0);
    case EnqReplyReader::Outcome::BadCheck:
    case EnqReplyReader::Outcome::OtherDevice:
      // Not this request's reply: the request waits on, to its time-out.
      return Verdict::Foreign;
    case EnqReplyReader::Outcome::BadLength:
      break;
  }
  return BadReply();
}

kit::SerialClient::Verdict CIdecChannel::OnLinkReply() {
  switch (m_link.Judge()) {
    case LinkReplyReader::Outcome::Data:
      if (m_write) return BadReply();
      return Succeeded(m_link.Data());
    case LinkReplyReader::Outcome::Written:
      if (!m_write) return BadReply();
      return Succeeded({});
    // Ends the request at once with its own message, where OnEnqReply lets the request wait on.
    case LinkReplyReader::Outcome::BadCheck:
      return FailWith(strings::kBadChecksum);
    // Also takes Selected, which answers no read or write.
    default:
      return BadReply();
  }
}

// A reply that does not fit its request uses an attempt; after the last one the request fails.
kit::SerialClient::Verdict CIdecChannel::BadReply() {
  if (!Master().LastAttempt()) return Verdict::TimeOutNow;
  return FailWith(strings::kBadReply);
}

// The request fails with message `message` (its address and device).
kit::SerialClient::Verdict CIdecChannel::FailWith(UINT message) {
  CString device;
  Record()->GetDeviceName(device);
  // Logged at every such failure; the tag's complained flag plays no part here.
  FwLogMessage(message, static_cast<const WCHAR*>(AddressOf(*Record())), static_cast<const WCHAR*>(device));
  kit::FailRequest(Record());
  return Finish();
}

// A refusal: codes 3 and 4 name the address bad, any other fails the request.
kit::SerialClient::Verdict CIdecChannel::Refused(int code) {
  const UINT message = m_write ? strings::kWriteRefused : strings::kReadRefused;
  if (code == 3 || code == 4) return IllegalAddress(message, code);
  Complain(message, code);
  kit::FailRequest(Record());
  return Finish();
}

// Code is 0 with kBadAddress, for which Complain prints no code.
kit::SerialClient::Verdict CIdecChannel::IllegalAddress(UINT message, int code) {
  Complain(message, code);
  if (m_write) {
    FwCompleteWrite(Record(), false, true, kOwnWriteHandles, true);
  } else {
    FwIllegalAddress(Record());
  }
  return Finish();
}

// Message 1500, 1501 or 1502, once for a tag until a good reply for it.
void CIdecChannel::Complain(UINT message, int code) {
  CScanTag* const record = Record();
  if (!FirstComplaint(*record)) return;
  CString device;
  record->GetDeviceName(device);
  // Kept in a named variable, since a points into its buffer until the message is logged.
  const CString address = AddressOf(*record);
  const auto* a = static_cast<const WCHAR*>(address);
  const auto* d = static_cast<const WCHAR*>(device);
  const int bytes = static_cast<int>(m_shape.bytes);
  // The argument lists differ: kWriteRefused takes no byte count and kBadAddress no code.
  if (message == strings::kWriteRefused) {
    FwLogMessage(message, a, d, code);
  } else if (message == strings::kReadRefused) {
    FwLogMessage(message, a, bytes, d, code);
  } else {
    FwLogMessage(message, a, bytes, d);
  }
}

kit::SerialClient::Verdict CIdecChannel::Succeeded(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  // Cleared before the data is looked at, so even a reply that then fails to decode lets the next
  // refusal be logged.
  TagFields<IdecTagFields>(*record).complained = false;
  if (m_write) {
    kit::CompleteWriteWith(record, {});
    return Finish();
  }
  if (FieldsOf(*record).kind == ReadKind::Text) {
    // The text ends at the first zero byte: 'A', 'B', 0, 'C' gives "AB". Without a zero the whole
    // reply is the text.
    const std::string text(data.begin(), std::find(data.begin(), data.end(), std::uint8_t{0}));
    record->value.SetStringA(text.c_str());
    FwTagUpdate(record, true, nullptr, nullptr);
    return Finish();
  }
  bool stored = true;
  if (record->flags.blockRecord) {
    auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
    // The sizes must be equal, which keeps the copy within the block's buffer and leaves no stale
    // bytes at its end.
    stored = target != nullptr && data.size() == SizeOf(*record);
    if (stored) std::memcpy(target, data.data(), data.size());
  } else {
    stored = DecodeValue(FieldsOf(*record), record->dataType, record->bitMask, data, record->value);
  }
  if (stored) {
    FwReadSucceeded(record, true);
  } else {
    FwReadFailed(record, true, true);
  }
  return Finish();
}

// Called last, after the result has been reported, because the reporting still uses Record().
kit::SerialClient::Verdict CIdecChannel::Finish() {
  End();
  return Verdict::Done;
}

}  // namespace nx::idec
