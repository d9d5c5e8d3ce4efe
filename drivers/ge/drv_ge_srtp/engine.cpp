/*
 * Serves a channel's read and write requests over its link. Serve answers block members from data
 * already read, queues symbolic tags in m_pending for AfterRequests to start, and passes the rest
 * to StartRead or StartWrite. These build a frame in an Exchange, SendAttempt sends it, and
 * JudgeReply retries, completes or fails it. A bit in word memory may need a read and then a
 * write, both within one exchange. Finish ends the current exchange and hands it over, so later
 * steps must use what it returned. Variable imports are started from the tick.
 */
#include "drivers/ge/drv_ge_srtp/engine.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/common/addressing/memory_types.h"
#include "drivers/ge/common/varimport/variable_import.h"
#include "drivers/ge/drv_ge_srtp/device_id.h"
#include "drivers/ge/drv_ge_srtp/device_prop.h"
#include "drivers/ge/drv_ge_srtp/models.h"
#include "drivers/ge/drv_ge_srtp/strings.h"
#include "drivers/ge/drv_ge_srtp/tag_fields.h"
#include "drivers/ge/drv_ge_srtp/values.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/jobs/tag_names.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"

namespace nx::ge::srtp {
namespace {

namespace ge = nx::protocols::ge;

// TakesRequests stops taking requests once this many symbolic tags wait, which bounds m_pending.
constexpr std::size_t kMaxPendingSymbols = 8192;
constexpr std::size_t kWordBytes = 2;

// Statuses of a read the controller refused for its address: logged once, no device error.
bool IsAddressStatus(std::uint16_t status) {
  return status == 0x0590 || status == 0x05D5 || status == 0x05F4 || status == 0x05F8 || status == 0x05F9;
}

CString FailureText() {
  CString text;
  text.LoadString(strings::kLowMemory);
  return text;
}

CGeDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CGeDeviceProp*>(device->GetCustomProp()) : nullptr;
}

ge::SrtpMemory MemoryOf(int memoryType) {
  switch (memoryType) {
    case kGeP:
    case kGePString:
      return ge::SrtpMemory::Program;
    case kGeL:
    case kGeLString:
      return ge::SrtpMemory::Block;
    default:
      return ge::SrtpMemory::Plain;
  }
}

// The array starts zeroed, so bytes beyond the copied name stay 0. The target must be at least as
// long as the source, since transform checks no bounds.
ge::SrtpName NameBytes(const CGeProgramBlockTable::Name& name) {
  ge::SrtpName bytes{};
  std::transform(name.begin(), name.end(), bytes.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
  return bytes;
}

// Names are looked up as a frame is built, not when the tag is parsed, so a changed program name
// counts from the next frame built.
ge::SrtpNames NamesOf(CDevice* device, const GeSrtpTagFields& fields) {
  CGeDeviceProp* prop = PropOf(device);
  if (prop == nullptr) return {};
  return {NameBytes(prop->ProgramNameBytes()), NameBytes(prop->ProgramBlocks().NameAt(fields.programBlock))};
}

// What a read of the record asks: its memory range and the data bytes the reply carries.
struct ReadRange {
  ge::SrtpRead read;
  std::size_t bytes = 0;
};

// Works out start and length in the memory's own unit, bytes for discrete memory and words for the
// rest, while the expected reply size is in bytes.
ReadRange RangeOf(const CScanTag& record, bool wordFirst) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  ReadRange range;
  range.read.memory = MemoryOf(fields.memoryType);
  range.read.selector = fields.wordSelector;
  const auto size = static_cast<std::uint32_t>(std::max(record.dataSize, 0));
  // The first half of a bit write reads just the word holding the bit, found by the tag's own
  // offset and not by its block.
  if (wordFirst) {
    range.read.start = fields.offset;
    range.read.length = 1;
    range.bytes = kWordBytes;
    return range;
  }
  std::uint32_t start = 0;
  // An array is read on its own from its own offset. Discrete offsets count bits, so offset 16
  // starts at byte 2.
  if (record.flags.isArray) {
    start = fields.discrete ? fields.offset / 8u : fields.offset;
  } else {
    const std::uint32_t block = BlockNumberOf(record);
    const auto offset = static_cast<std::uint32_t>(std::max(record.offset, 0));
    // The block size and the offset in the block are bytes, so word memory halves both: block 2 of
    // 256 bytes with offset 10 starts at word 128 * 2 + 5 = 261.
    start = fields.discrete ? fields.blockSize * block + offset : fields.blockSize / 2u * block + offset / 2;
  }
  range.read.start = static_cast<std::uint16_t>(start);
  // An odd size is rounded up to whole words: 5 bytes ask for 3 words and expect 6 bytes back.
  range.read.length = static_cast<std::uint16_t>(fields.discrete ? size : (size + 1) / 2);
  range.bytes = fields.discrete ? size : 2u * range.read.length;
  return range;
}

// The read before a bit write fails here too, and must be answered as a write request. The two
// flags reach the framework only for true reads.
void FailRead(CScanTag& record, bool noReply, bool deviceError) {
  if (record.flags.writeRequest) {
    kit::FailRequest(&record);
  } else {
    FwReadFailed(&record, noReply, deviceError);
  }
}

}  // namespace

// Hands the requests back without reporting a result, as the destructor does for the tags still
// queued.
void SrtpExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
  for (CScanTag* member : list) FwReleaseRequest(member);
}

CGeChannel::CGeChannel(kit::ChannelSlot slot, DriverOptions options)
    : LinkChannel(std::move(slot)),
      m_options(options),
      m_generation(kit::HandToServer(Context()), FailureText(), kit::JobScope::kDriver) {}

bool CGeChannel::EveryTick() {
  // Polled first, so that a job that has ended is noticed before Busy is asked and a waiting
  // device can start on the same tick.
  m_generation.Poll();
  if (m_generateFor != nullptr && !m_generation.Busy()) StartGeneration();
  return true;
}

void CGeChannel::StartGeneration() {
  CGeDeviceProp* prop = PropOf(m_generateFor);
  if (prop == nullptr) {
    // Without this driver's settings there is nothing to import; keeping the device would repeat
    // the attempt at every tick.
    m_generateFor = nullptr;
    return;
  }
  const varimport::ImportOptions options{
      .fileType = static_cast<varimport::FileType>(prop->GetVariableImportFileType()),
      .descriptions = prop->GetDisplayDescriptions()};
  const std::u16string path(ViewOf(prop->GetVariableImportFile()));
  // Another channel's generation holds the driver's one: this one asks again at the next tick.
  if (m_generation.Start(m_generateFor, varimport::VariableImportWork(path, options, kit::FrameworkImportLog()))) {
    m_generateFor = nullptr;
  }
}

CGeChannel::~CGeChannel() {
  for (CScanTag* record : m_pending) FwReleaseRequest(record);
}

// Decodes a tag from the bytes already stored for it. A value that cannot be decoded clears
// lastReadGood, so the tag's previous value does not pass as a good read.
void CGeChannel::DecodeTagValue(CScanTag* record) {
  if (record->flags.isArray) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(std::max(record->dataSize, 0)));
  if (DecodeGeValue(*record, bytes)) {
    GeFieldsOf(*record).readDone = true;
  } else {
    record->flags.lastReadGood = false;
  }
}

// ---- taking requests ----

bool CGeChannel::TakesRequests() { return !Generating() && m_pending.size() < kMaxPendingSymbols; }

// Serve only queues symbolic tags, so those taken before this call are all in m_pending when
// StartSymbolic runs.
void CGeChannel::AfterRequests() {
  if (!Generating() && !m_pending.empty()) StartSymbolic();
}

void CGeChannel::Serve(CScanTag& record) {
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  // This test comes before the write test, so symbolic writes are queued along with symbolic
  // reads.
  if (GeFieldsOf(record).symbolic) {
    m_pending.push_back(&record);
    return;
  }
  if (record.flags.writeRequest) {
    ServeWrite(record);
    return;
  }
  // A tag that needs no read of its own is answered from its block's data, without a frame.
  if (!kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  StartRead(record, Step::Read);
}

void CGeChannel::ServeWrite(CScanTag& record) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  // A bit in word memory is written as its whole word, so the other 15 bits must be known first.
  // Discrete bits, arrays and wider values need no such word and pass 0.
  const bool wordBit = record.dataType == DATATYPE_BOOLEAN && !fields.discrete && !record.flags.isArray;
  if (!wordBit) {
    StartWrite(record, 0);
    return;
  }
  // A valid word in the tag's block saves the read. The low byte comes first: bytes 34 12 give
  // 0x1234.
  if (const auto word = kit::ValidBlockWord(record, FwGetTagData(&record), kWordBytes)) {
    StartWrite(record, static_cast<std::uint16_t>((*word)[0] | (*word)[1] << 8));
    return;
  }
  // CompleteRead later turns this same exchange into the write.
  StartRead(record, Step::ReadFirst);
}

// ---- starting frames ----

bool CGeChannel::Prepare(Exchange& exchange, CScanTag& record) {
  if (record.device == nullptr) return false;
  CDevice* device = record.device;
  const WCHAR* idText = device->GetStringId();
  // A missing ID becomes empty text, which does not parse, so it fails like a malformed one. Both
  // returns of false come before the exchange is filled, so the caller must fail the record it
  // passed in.
  const auto id = ParseGeDeviceId(idText != nullptr ? idText : u"");
  CGeDeviceProp* prop = PropOf(device);
  if (!id || prop == nullptr) return false;
  const WCHAR* model = device->GetModel();
  const bool horner = model != nullptr && GeEthernetModelIndex(model) == kGeModelHornerOcs;
  exchange.record = &record;
  exchange.device = device;
  exchange.dataInHeader = id->flagged;
  // The Horner model gets the new start-up whatever the option says; other models get it only when
  // the option is 1.
  exchange.startUpType = horner || m_options.useNewPdu == 1 ? ge::kSrtpStartUpNew : ge::kSrtpStartUpClassic;
  exchange.link = kit::LinkTargetOf(Channel(), *device, {id->address, static_cast<std::uint16_t>(prop->GetPort())});
  return true;
}

void CGeChannel::StartRead(CScanTag& record, Step step) {
  Exchange exchange;
  exchange.step = step;
  if (!Prepare(exchange, record)) {
    // Nothing was sent, so this is neither a missing reply nor a device error.
    FailRead(record, false, false);
    return;
  }
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  if (fields.systemVariable) {
    exchange.frame = ge::BuildSrtpSystemRead(fields.wordSelector);
    exchange.expected = static_cast<std::size_t>(std::max(record.dataSize, 0));
  } else {
    const ReadRange range = RangeOf(record, step == Step::ReadFirst);
    exchange.frame = ge::BuildSrtpRead(range.read, NamesOf(record.device, fields));
    exchange.expected = range.bytes;
    // Kept for the log message, which counts from 1: start 0 is reported as 1.
    exchange.firstAddress = range.read.start + 1u;
  }
  Start(std::move(exchange));
}

// The word is the present content of the target word, which counts only when a single bit of it is
// written.
void CGeChannel::StartWrite(CScanTag& record, std::uint16_t word) {
  Exchange exchange;
  if (!Prepare(exchange, record) || !SetWrite(exchange, word)) {
    kit::FailRequest(&record);
    return;
  }
  Start(std::move(exchange));
}

// Turns the exchange into a write in place, both for a direct write and after the first read of a
// bit write. Its step, frame and written bytes change only once the frame is built.
bool CGeChannel::SetWrite(Exchange& exchange, std::uint16_t word) {
  CScanTag& record = *exchange.record;
  GeSrtpTagFields& fields = GeFieldsOf(record);
  if (fields.systemVariable) return false;
  auto bytes = GeWriteBytes(record, word);
  if (!bytes || bytes->empty()) return false;
  ge::SrtpWrite write;
  write.memory = MemoryOf(fields.memoryType);
  write.selector = fields.bitSelector;
  if (fields.discrete) {
    // A single bit is addressed by its bit offset with length 1; other discrete data by bytes.
    // Offset 19 as a bit starts at 19, while offset 16 as a byte starts at 2.
    const bool bit = record.dataType == DATATYPE_BOOLEAN && !record.flags.isArray;
    write.start = bit ? fields.offset : static_cast<std::uint16_t>(fields.offset / 8);
    write.length = bit ? 1 : static_cast<std::uint16_t>(bytes->size());
    write.dataInHeader = exchange.dataInHeader;
  } else {
    // Word memory takes whole words, so 5 bytes are padded with a zero to 6 and sent as 3 words.
    if (bytes->size() % kWordBytes != 0) bytes->push_back(0);
    write.start = fields.offset;
    write.length = static_cast<std::uint16_t>(bytes->size() / kWordBytes);
    if (record.dataType == DATATYPE_BOOLEAN)
      fields.writeWord = static_cast<std::uint16_t>((*bytes)[0] | (*bytes)[1] << 8);
  }
  write.data = *bytes;
  auto frame = ge::BuildSrtpWrite(write, NamesOf(record.device, fields));
  if (!frame) return false;
  exchange.step = Step::Write;
  exchange.frame = std::move(*frame);
  exchange.written = std::move(*bytes);
  return true;
}

void CGeChannel::Start(Exchange exchange) {
  // The device is fetched before the move: arguments are evaluated in no fixed order, so reading
  // the exchange in the same call could see it moved from.
  CDevice& device = *exchange.device;
  LinkChannel::Start(std::move(exchange), device, device.GetDriverNum());
}

bool CGeChannel::SendAttempt(Exchange& exchange, SrtpLink& link) {
  SrtpParts& parts = link.Parts();
  // The number is set anew for each attempt, so a resent frame does not reuse the one before it.
  ge::SetSrtpSequence(exchange.frame, parts.matcher.NewSequence());
  kit::Link& transport = link.For(false, exchange.link.connectTimeoutMs);
  // The start-up type depends on the device, so it must be on the session before the request goes
  // out.
  parts.session.SetStartUpType(exchange.startUpType);
  return transport.Request(exchange.link.peer, exchange.frame, exchange.link.timeoutMs);
}

// ---- replies ----

void CGeChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = Current();
  const ge::SrtpReply reply = ge::ParseSrtpReply(frame);
  const bool symbolic = IsSymbolic(exchange.step);
  // A frame that is no reply and an error marked for retry are both sent again; other errors are
  // final and end the exchange below.
  if (reply.kind == ge::SrtpReplyKind::NotAReply ||
      (reply.kind == ge::SrtpReplyKind::Error && reply.ErrorAction() == ge::SrtpErrorAction::Retry)) {
    RetryNow();
    return;
  }
  if (reply.kind == ge::SrtpReplyKind::Error) {
    const bool stale = reply.ErrorAction() == ge::SrtpErrorAction::StaleTable;
    if (stale) MarkTableStale(reply.minor);
    // A stale table is reported with one fixed status in place of the reply's own.
    const std::uint16_t status = stale ? ge::kSrtpStaleTableStatus : reply.Status();
    // The list is finished here because FailList takes a finished exchange, whereas
    // CompleteFailure calls Finish itself.
    if (symbolic) {
      FailList(Finish(), status);
    } else {
      CompleteFailure(status);
    }
    return;
  }
  if (symbolic) {
    OnSymbolicData(reply);
    return;
  }
  if (exchange.step == Step::Write) {
    CompleteWrite();
    return;
  }
  const GeSrtpTagFields& fields = GeFieldsOf(*exchange.record);
  const bool shortStatus = fields.systemVariable && fields.wordSelector == ge::kSrtpShortStatus;
  const std::vector<std::uint8_t> data = ge::SrtpReplyData(reply, shortStatus);
  const std::size_t expected = exchange.expected;
  // Data in the header and the short status may be longer than asked: 2 bytes wanted out of 6 is
  // fine. Time and date must have their exact full size, of which the tag may want less. Other
  // data must match exactly, so a reply of another length is retried and not stored. Each branch
  // ensures expected <= data.size(), which first() below requires.
  bool fits = false;
  if (reply.kind == ge::SrtpReplyKind::InHeader) {
    fits = expected <= data.size();
  } else if (fields.systemVariable && fields.wordSelector == ge::kSrtpTimeAndDate) {
    fits = data.size() == ge::kSrtpTimeAndDateBytes && expected <= data.size();
  } else {
    fits = shortStatus ? data.size() >= expected : data.size() == expected;
  }
  if (!fits) {
    RetryNow();
    return;
  }
  CompleteRead(std::span(data).first(expected));
}

void CGeChannel::CompleteRead(std::span<const std::uint8_t> data) {
  GeSrtpTagFields& fields = GeFieldsOf(*Current().record);
  // Both bytes exist, since RangeOf expected 2 for this step and JudgeReply checked the length.
  // The exchange now carries the write frame and goes out again without being finished.
  if (Current().step == Step::ReadFirst) {
    fields.readDone = true;
    if (!SetWrite(Current(), static_cast<std::uint16_t>(data[0] | data[1] << 8))) {
      kit::FailRequest(Finish().record);
      return;
    }
    SendAgain();
    return;
  }
  CScanTag& record = *Finish().record;
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (target == nullptr) {
    FailRead(record, false, false);
    return;
  }
  // The smaller size wins: a 5-byte tag in word memory got 6 bytes, and the padding byte must not
  // run past its buffer.
  const std::size_t room =
      record.flags.isArray ? record.value.GetDataSize() : static_cast<std::size_t>(std::max(record.dataSize, 0));
  std::memcpy(target, data.data(), std::min(room, data.size()));
  // Lets a later address error be logged again.
  fields.errorLogged = false;
  fields.readDone = true;
  FwReadSucceeded(&record, true);
}

void CGeChannel::CompleteWrite() {
  const Exchange done = Finish();
  CScanTag& record = *done.record;
  GeSrtpTagFields& fields = GeFieldsOf(record);
  fields.errorLogged = false;
  std::vector<std::uint8_t> kept = done.written;
  // For a single discrete bit the block needs its whole byte, not the data sent: byte 0x05 with
  // mask 0x02 and a written true becomes 0x07, leaving the neighbouring bits alone.
  if (fields.discrete && record.dataType == DATATYPE_BOOLEAN && !record.flags.isArray) {
    // The tag's byte of its block with the bit as written.
    const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
    const std::uint8_t byte = data != nullptr ? *data : 0;
    kept = {kit::WithBit(byte, record.bitMask & 0xFF, record.writeValue.GetBool())};
  }
  kit::CompleteWriteWith(&record, kept);
}

// Status 0 stands for no reply, and there is nothing to log for it.
void CGeChannel::CompleteFailure(std::uint16_t status) {
  const Exchange done = Finish();
  if (status != 0) ReportStatus(done, status);
  CScanTag& record = *done.record;
  // Covers a bit write that failed at its first read as well.
  if (done.step != Step::Read) {
    kit::FailRequest(&record);
    return;
  }
  // Status 0 gives no reply and a device error; 0x05F4 gives neither, so a bad address is not held
  // against the device; any other status gives a device error alone.
  FwReadFailed(&record, status == 0, !IsAddressStatus(status));
}

void CGeChannel::ReportStatus(const Exchange& exchange, std::uint16_t status) {
  CScanTag& record = *exchange.record;
  GeSrtpTagFields& fields = GeFieldsOf(record);
  // Only a plain read refused for its address is logged, and only once until a read or write of
  // the tag succeeds, so polling a bad address does not fill the log.
  if (exchange.step != Step::Read || !IsAddressStatus(status) || fields.errorLogged || fields.systemVariable) return;
  CString device;
  record.GetDeviceName(device);
  const std::u16string letters(GeMemoryTypeOf(fields.memoryType).letters);
  const auto bytes = static_cast<int>(exchange.expected);
  if (MemoryOf(fields.memoryType) == ge::SrtpMemory::Block) {
    const CGeDeviceProp* prop = PropOf(record.device);
    const CGeProgramBlockTable::Name name =
        prop != nullptr ? const_cast<CGeDeviceProp*>(prop)->ProgramBlocks().NameAt(fields.programBlock)
                        : CGeProgramBlockTable::Name{};
    // A name may fill its array without a closing zero, so the text ends at the first zero or at
    // the array's end.
    const std::u16string block(name.begin(), std::find(name.begin(), name.end(), '\0'));
    FwLogMessage(strings::kReadErrorInBlock, static_cast<const WCHAR*>(device), static_cast<unsigned>(status), bytes,
                 letters.c_str(), exchange.firstAddress, block.c_str());
  } else {
    FwLogMessage(strings::kReadError, static_cast<const WCHAR*>(device), static_cast<unsigned>(status), bytes,
                 letters.c_str(), exchange.firstAddress);
  }
  fields.errorLogged = true;
}

void CGeChannel::FailUnanswered(const Exchange& done) {
  // A symbolic exchange keeps its tags in the list, so its record must not be used here.
  if (IsSymbolic(done.step)) {
    FailList(done, 0);
    return;
  }
  FailRead(*done.record, true, true);
}

void CGeChannel::OnSpent(Exchange done) { FailUnanswered(done); }

void CGeChannel::OnLinkFailure(kit::LinkFailure why, SrtpLink&) {
  if (why == kit::LinkFailure::SetUpFailed) {
    // A start-up the controller refused: no further attempts on this connection.
    FailUnanswered(Finish());
    return;
  }
  // Other link failures are tried again.
  RetryNow();
}

}  // namespace nx::ge::srtp
