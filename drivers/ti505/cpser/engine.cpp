/*
 * Carries out the reads and writes of 505 serial tags. Serve picks a write, a device read or an
 * answer from the block; a request is built, wrapped in NITP or Transparent Byte framing and sent.
 * Feed collects the reply bytes, OnFrame judges them, and the kind of request decides whether the
 * data is decoded, put into a block or used for the write that follows. Long arrays go in parts,
 * and a bit of a word may need a read first, both within one transaction. The members hold that
 * progress, so Serve resets them for each request.
 */
#include "drivers/ti505/cpser/engine.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/contract/device.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/ti505/cpser/models.h"
#include "drivers/ti505/cpser/strings.h"
#include "drivers/ti505/cpser/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ti505 {
namespace {

// The 505's words go high byte first, and a 32-bit value's more significant word first.
constexpr kit::WordOrder kOrder{.highByteFirst = true, .lowWordFirst = false};
constexpr std::size_t kWordBytes = 2;
constexpr std::uint32_t kNitpArrayPart = 5;
constexpr std::uint32_t kTransparentByteArrayPart = 16;
// A drum's 16 presets are read in two halves: steps 1 to 8 and steps 9 to 16.
constexpr int kStepsPerHalf = 8;

constexpr kit::SerialMasterRules kRules{};

int ModelOf(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? SerialModelIndex(device->GetModel()) : -1;
}

bool IsWordBit(const CScanTag& record) {
  // Discrete points are Boolean as well, so the page kind must tell a bit inside a word from a
  // point of its own.
  const Ti505SerialTagFields& f = FieldsOf(record);
  return record.dataType == DATATYPE_BOOLEAN && PageKindOf(f.AreaOf()) == PageKind::Word;
}

// The memory type a block read's error names: the types that share a block together.
const WCHAR* BlockTypeName(Area area) {
  switch (area) {
    case Area::TCC:
    case Area::TCP:
      return u"TCC/TCP";
    case Area::DCC:
    case Area::DSC:
    case Area::DSP:
      return u"DCC/DSC/DSP";
    default:
      return nullptr;
  }
}

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  if (record.dataType == DATATYPE_BOOLEAN)
    return kit::DecodeRegisterBit(data, static_cast<std::uint16_t>(FieldsOf(record).mask), kOrder, record.value);
  return kit::DecodeRegisterValue(record.dataType, data, kOrder, record.value);
}

std::vector<std::uint8_t> WordBytes(std::uint16_t word) {
  return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
}

}  // namespace

C505SerialChannel::C505SerialChannel(kit::ChannelSlot slot, bool useTheForce)
    : SerialChannel(std::move(slot), *this, kRules), m_useTheForce(useTheForce) {}

void C505SerialChannel::DecodeTagValue(CScanTag* record) {
  // Array elements are decoded straight into the tag's value by OnGoodRead, part by part, so there
  // is nothing left to do here.
  if (record->flags.isArray) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  DecodeValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, record->dataSize))));
}

// ---- the request cycle ----

kit::SerialClient::Taken C505SerialChannel::Serve(CScanTag& record) {
  // Taken from the record's device each time, so that BuildFrame, Feed and Judge follow the model
  // being served.
  m_framing = FramingOf(ModelOf(record.device));
  // Left over from an earlier array, a part size above 0 would make SetReadPart cut up a plain
  // read.
  m_partElements = 0;
  m_part = 0;
  m_firstStep = 0;
  if (record.flags.writeRequest) return StartWrite(&record);
  if (kit::ReadsFromDevice(record)) return StartRead(&record);
  return ServeFromBlock(record);
}

kit::SerialClient::Taken C505SerialChannel::StartRead(CScanTag* record) {
  Hold(*record);
  const Ti505SerialTagFields& f = FieldsOf(*record);
  const Area area = f.AreaOf();
  const auto elementBytes = BlockElementBytes(area);
  if (record->flags.isArray) {
    m_partElements = m_framing == Framing::Nitp ? kNitpArrayPart : kTransparentByteArrayPart;
    m_first = f.number;
    m_count = std::uint32_t{record->arrayRows} * record->arrayColumns;
  } else if (record->flags.blockRecord) {
    const auto offset = static_cast<std::uint32_t>(std::max(0, record->offset));
    const auto end = offset + static_cast<std::uint32_t>(std::max(0, record->dataSize));
    // The byte range is widened to whole elements. With 4-byte elements, offset 6 and size 4, the
    // end is 10, the first element 1 and the count (10 + 3) / 4 - 1 = 2, covering bytes 4 to 11.
    const std::uint32_t firstElement = offset / elementBytes;
    m_count = (end + elementBytes - 1) / elementBytes - firstElement;
    if (area == Area::DCP) {
      m_first = f.blockFirst;
      // The elements of a drum preset block are steps, so the drum number stays and the step
      // moves: in the second half, first element 2 makes the read start at 8 + 1 + 2 = 11.
      m_firstStep = (f.Step() > kStepsPerHalf ? kStepsPerHalf : 0) + 1 + static_cast<int>(firstElement);
    } else {
      m_first = f.blockFirst + firstElement;
    }
  } else {
    m_first = f.number;
    m_firstStep = f.Step();
    // The value may start some bytes into its element, so those count towards the size before it
    // is rounded up to whole elements.
    const auto size = CodesOf(area).subOffset + static_cast<std::uint32_t>(std::max(0, record->dataSize));
    m_count = area == Area::DCP ? 1 : (size + elementBytes - 1) / elementBytes;
  }
  if (!SetReadPart()) {
    Fail();
    return Taken::ServedLocally;
  }
  return Start(Kind::Read);
}

// The request of the read (or of an array's part) in progress.
bool C505SerialChannel::SetReadPart() {
  std::uint32_t first = m_first;
  std::uint32_t count = m_count;
  // Twelve elements in parts of 5 give offsets 0, 5 and 10 and counts 5, 5 and 2.
  if (m_partElements > 0) {
    first += m_part * m_partElements;
    count = std::min(m_partElements, m_count - m_part * m_partElements);
  }
  return BuildFrame(ReadRequest(FieldsOf(*Record()).AreaOf(), first, count, m_framing, m_firstStep));
}

kit::SerialClient::Taken C505SerialChannel::StartWrite(CScanTag* record) {
  Hold(*record);
  const Ti505SerialTagFields& f = FieldsOf(*record);
  bool built = false;
  if (record->flags.isArray) {
    m_partElements = m_framing == Framing::Nitp ? kNitpArrayPart : kTransparentByteArrayPart;
    m_first = f.number;
    m_count = std::uint32_t{record->arrayRows} * record->arrayColumns;
    built = SetArrayWritePart();
  } else if (IsWordBit(*record)) {
    // The word's other bits come from the block while its data is valid, else from a read.
    const auto valid = kit::ValidBlockWord(*record, FwGetTagData(record), kWordBytes);
    // Nothing is written yet: the reply to this read brings OnGoodRead to build the write from the
    // word just received.
    if (!valid) {
      m_first = f.number;
      m_count = 1;
      if (!SetReadPart()) {
        Fail();
        return Taken::ServedLocally;
      }
      return Start(Kind::ReadWordFirst);
    }
    built = SetWriteFrame(valid->data());
  } else {
    // No word is needed: SetWriteFrame looks at its argument only for a bit of a word.
    built = SetWriteFrame(nullptr);
  }
  if (!built) {
    Fail();
    return Taken::ServedLocally;
  }
  return Start(Kind::Write);
}

// The write of a single value; `wordRead`: the word a bit goes into.
bool C505SerialChannel::SetWriteFrame(const std::uint8_t* wordRead) {
  // Each branch that builds a request leaves in m_written the bytes that CompleteWrite passes on.
  // They can differ from what the request carries: a discrete point is kept there as a mask in a
  // word.
  CScanTag& record = *Record();
  const Ti505SerialTagFields& f = FieldsOf(record);
  const Area area = f.AreaOf();
  const CVariantValue& value = record.writeValue;
  SerialRequest request;
  if (PageKindOf(area) == PageKind::Discrete) {
    const bool on = value.GetBool();
    request = WriteDiscreteRequest(area, f.number, on, m_useTheForce);
    m_written = WordBytes(on ? kDiscreteOnMask : 0);
  } else if (IsWordBit(record)) {
    // With the word 0x0100 and mask 0x0004, setting the bit sends 0x0104; the other bits go back
    // as they were read.
    const auto word = static_cast<std::uint16_t>(wordRead[0] << 8 | wordRead[1]);
    m_written = WordBytes(kit::WithBit(word, f.mask, value.GetBool()));
    request = WriteWordsRequest(area, f.number, m_written);
  } else if (area == Area::DSC || area == Area::DSP) {
    request = WriteDrumStepRequest(area, f.number, value.GetLong());
    m_written = WordBytes(HeldDrumStep(value.GetLong()));
  } else {
    std::array<std::uint8_t, 4> wire{};
    // An area without a write code is refused here, as is a value that does not encode; the caller
    // then fails the request.
    if (CodesOf(area).writeCode == 0 || !kit::EncodeRegisterValue(record.dataType, value, kOrder, wire)) return false;
    m_written.assign(wire.begin(),
                     wire.begin() + static_cast<std::ptrdiff_t>(kit::RegisterValueBytes(record.dataType)));
    const auto word = static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
    switch (area) {
      case Area::DCP:
        request = WriteDrumPresetRequest(f.number, f.Step(), word);
        break;
      case Area::DTB:
        request = WriteDrumTimeBaseRequest(f.number, word);
        break;
      case Area::TCC:
      case Area::TCP:
        request = WriteTimerRequest(area, f.number, word);
        break;
      default:
        request = WriteWordsRequest(area, f.number, m_written);
        break;
    }
  }
  return BuildFrame(request);
}

// The write of an array's part in progress, from the array's value.
bool C505SerialChannel::SetArrayWritePart() {
  CScanTag& record = *Record();
  const std::uint32_t start = m_part * m_partElements;
  const std::uint32_t count = std::min(m_partElements, m_count - start);
  auto* elements = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(record.writeValue).GetDataPtr());
  const std::size_t size = record.writeValue.GetDataSize();
  // Tested before the span is made, since the value may hold fewer elements than the tag's rows
  // times columns.
  if (elements == nullptr || size < (start + count) * kWordBytes) return false;
  std::vector<std::uint8_t> wire(count * kWordBytes);
  const std::span<const std::uint8_t> part(elements + start * kWordBytes, count * kWordBytes);
  if (!kit::EncodeRegisterArray(kit::ElementType(record), part, count, kOrder, wire)) return false;
  m_written.clear();
  return BuildFrame(WriteWordsRequest(FieldsOf(record).AreaOf(), m_first + start, wire));
}

// Frames the request in the device's framing; false when it does not fit a frame.
bool C505SerialChannel::BuildFrame(const SerialRequest& request) {
  // Kept for Judge, which checks the reply against this request's code and expected length.
  m_request = request;
  m_frame = m_framing == Framing::Nitp ? NitpFrame(request.code, request.body)
                                       : TransparentByteFrame(request.code, request.body);
  return !m_frame.empty();
}

// The frame built goes next in the transaction in progress.
kit::SerialClient::Verdict C505SerialChannel::SendNext() {
  Master().SetFrame(m_frame);
  // Both collectors start afresh, or bytes of the previous reply would run into the next one.
  Listen();
  return Verdict::Done;
}

kit::SerialClient::Taken C505SerialChannel::Start(Kind kind) {
  m_kind = kind;
  return Begin(m_frame);
}

void C505SerialChannel::OnTimedOut(kit::SerialMaster&) { Fail(); }

// ---- the receive path ----

void C505SerialChannel::Listen() {
  m_nitp.Reset();
  m_transparent.Reset();
}

kit::SerialReceiver::Result C505SerialChannel::Feed(std::uint8_t byte, std::size_t) {
  const ReplyFeed fed = m_framing == Framing::Nitp ? m_nitp.Take(byte) : m_transparent.Take(byte);
  return fed == ReplyFeed::Whole ? Result::Frame : Result::Progress;
}

Ti505Reply C505SerialChannel::Judge() const {
  return m_framing == Framing::Nitp ? JudgeNitpReply(m_nitp, m_request.code, m_request.replyBytes)
                                    : JudgeTransparentByteReply(m_transparent, m_request.code, m_request.replyBytes);
}

kit::SerialClient::Verdict C505SerialChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  const Ti505Reply reply = Judge();
  switch (reply.kind) {
    case Ti505Reply::Kind::Bad:
      // A reply that cannot be used is treated as no reply, without waiting for the timeout to run
      // out.
      return Verdict::TimeOutNow;
    case Ti505Reply::Kind::Error:
      return OnErrorReply(reply.errorCode);
    case Ti505Reply::Kind::Good:
      break;
  }
  if (m_kind == Kind::Write) return CompleteWrite();
  return OnGoodRead(ReplyToBlockData(FieldsOf(*Record()).AreaOf(), reply.data, m_framing));
}

kit::SerialClient::Verdict C505SerialChannel::OnGoodRead(const std::vector<std::uint8_t>& data) {
  CScanTag* const record = Record();
  if (m_kind == Kind::ReadWordFirst) {
    // Switched before the write goes out, so that its reply reaches CompleteWrite and an error
    // reply takes the write branch of OnErrorReply.
    m_kind = Kind::Write;
    if (data.size() < kWordBytes || !SetWriteFrame(data.data())) {
      Fail();
      return Verdict::Done;
    }
    return SendNext();
  }
  const Area area = FieldsOf(*record).AreaOf();
  if (record->flags.isArray) {
    auto* elements = static_cast<std::uint8_t*>(FwGetTagData(record));
    const std::size_t start = std::size_t{m_part} * m_partElements;
    const std::size_t count = std::min<std::size_t>(m_partElements, m_count - start);
    const std::size_t size = record->value.GetDataSize();
    // The size test stands before the decode because size - start * kWordBytes is unsigned and
    // would wrap if the value were too small.
    if (elements == nullptr || size < (start + count) * kWordBytes ||
        !kit::DecodeArray(kit::ElementType(*record), data, kOrder, count,
                          {elements + start * kWordBytes, size - start * kWordBytes})) {
      Fail();
      return Verdict::Done;
    }
    // Twelve elements in parts of 5 go on at 5 and 10 and stop at 15; success is reported once,
    // after the last part.
    if (++m_part * m_partElements < m_count) {
      if (!SetReadPart()) {
        Fail();
        return Verdict::Done;
      }
      return SendNext();
    }
    FwReadSucceeded(record, true);
    End();
    return Verdict::Done;
  }
  if (!record->flags.blockRecord) {
    const std::span<const std::uint8_t> all(data);
    const std::size_t subOffset = CodesOf(area).subOffset;
    // subspan needs an offset within the data, so a reply that is too short fails here first.
    if (subOffset > all.size() || !DecodeValue(*record, all.subspan(subOffset))) {
      Fail();
      return Verdict::Done;
    }
    FwReadSucceeded(record, true);
    End();
    return Verdict::Done;
  }
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
  if (target == nullptr) {
    Fail();
    return Verdict::Done;
  }
  // The data starts at the first whole element the read covers.
  const auto offset = static_cast<std::size_t>(std::max(0, record->offset));
  // The target already points at the record's offset, so the copy steps back to the element's
  // start: offset 6 with 4-byte elements goes back 2 bytes. The length is capped at the end of the
  // block buffer.
  const std::size_t before = offset % BlockElementBytes(area);
  const std::size_t room = static_cast<std::size_t>(kBlockBufferBytes) - (offset - before);
  std::memcpy(target - before, data.data(), std::min(room, data.size()));
  FwReadSucceeded(record, true);
  End();
  return Verdict::Done;
}

// A write is failed at once; a read's error is logged, and an address the controller does not
// have deactivates the block (or fails the write waiting for the read).
kit::SerialClient::Verdict C505SerialChannel::OnErrorReply(std::uint8_t errorCode) {
  if (m_kind == Kind::Write) {
    Fail();
    return Verdict::Done;
  }
  LogReadError(errorCode);
  // Other errors take the timeout path, while an illegal address is settled at once.
  if (!IsIllegalAddressError(errorCode)) return Verdict::TimeOutNow;
  if (m_kind == Kind::ReadWordFirst) {
    Fail();
    return Verdict::Done;
  }
  FwIllegalAddress(Record());
  End();
  return Verdict::Done;
}

void C505SerialChannel::LogReadError(std::uint8_t errorCode) const {
  const Area area = FieldsOf(*Record()).AreaOf();
  CString device;
  Record()->GetDeviceName(device);
  const WCHAR* shared = BlockTypeName(area);
  const std::u16string name =
      shared != nullptr ? std::u16string(shared) : std::u16string(SerialMemoryTypeOf(area).name);
  // For an array the message names the first element of the part that failed, such as 110 for the
  // third NITP part of V100.
  const std::uint32_t first = m_first + (m_partElements > 0 ? m_part * m_partElements : 0);
  if (area == Area::DCP) {
    FwLogMessage(strings::kDrumStepBlockReadError, name.c_str(), static_cast<int>(first), m_firstStep,
                 static_cast<const WCHAR*>(device), static_cast<int>(errorCode));
  } else {
    FwLogMessage(strings::kBlockReadError, name.c_str(), static_cast<int>(first), static_cast<const WCHAR*>(device),
                 static_cast<int>(errorCode));
  }
}

kit::SerialClient::Verdict C505SerialChannel::CompleteWrite() {
  // The part counter moves only for arrays, as && stops before it for a single value.
  if (Record()->flags.isArray && ++m_part * m_partElements < m_count) {
    if (!SetArrayWritePart()) {
      Fail();
      return Verdict::Done;
    }
    return SendNext();
  }
  kit::CompleteWriteWith(Record(), m_written);
  End();
  return Verdict::Done;
}

// The request has failed: a write with message 2012, a read with the device's error.
void C505SerialChannel::Fail() {
  // Comes before End, while Record() still gives the tag of the request.
  kit::FailRequest(Record());
  End();
}

}  // namespace nx::ti505
