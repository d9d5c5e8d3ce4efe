#include "drivers/adkoyo/ksequence/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/device.h"
#include "drivers/adkoyo/common/values.h"
#include "drivers/adkoyo/ksequence/tag_fields.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/protocols/koyo/directnet_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ksequence {
namespace {

namespace link = koyo::link;

constexpr std::array<std::uint8_t, 1> kAck{link::kAck};
constexpr std::array<std::uint8_t, 1> kEot{link::kEot};
constexpr std::size_t kAddressBytes = 2;

}  // namespace

CKoyoSeqChannel::CKoyoSeqChannel(kit::ChannelSlot slot) : StationChannel(std::move(slot), kBlockBufferBytes) {}

void CKoyoSeqChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  adkoyo::DecodeValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, record->dataSize))));
}

// ---- the request cycle ----

kit::SerialClient::Taken CKoyoSeqChannel::StartRead(CScanTag& record, Kind kind) {
  const KSequenceTagFields& f = FieldsOf(record);
  const kit::ReadSpan span = kind == Kind::ReadWord ? kit::ReadSpan{.start = f.wordAddress, .count = 1, .dataBytes = 2}
                                                    : kit::ReadSpanOf(record, f.wordAddress, false);
  if (span.count == 0 || span.count > koyo::kMaxKSequenceWords) {
    Fail();
    return Taken::ServedLocally;
  }
  m_readAddress = span.start;
  m_readBytes = span.dataBytes;
  m_request = koyo::KSequenceRead(span.start, static_cast<std::uint8_t>(span.count));
  return Start(record, kind);
}

// A bit of a bit area is set or cleared by its bit address; a bit of a V word keeps the word's
// other bits: from the block data while it is valid, else from a read of the word first.
kit::SerialClient::Taken CKoyoSeqChannel::StartWrite(CScanTag& record) {
  const KSequenceTagFields& f = FieldsOf(record);
  if (f.BitArea()) {
    m_written.clear();
    m_request = koyo::KSequenceBit(record.writeValue.GetBool(), f.writeAddress);
    return Start(record, Kind::Write);
  }
  std::span<const std::uint8_t> word;
  if (f.BitNumber() >= 0) {
    const auto valid = kit::ValidBlockWord(record, FwGetTagData(&record), 2);
    if (!valid) return StartRead(record, Kind::ReadWord);
    word = *valid;
  }
  if (!SetWriteFrame(word)) {
    Fail();
    return Taken::ServedLocally;
  }
  return Start(record, Kind::Write);
}

bool CKoyoSeqChannel::SetWriteFrame(std::span<const std::uint8_t> word) {
  auto data = adkoyo::WriteData(*Record(), word);
  if (!data) return false;
  m_request = koyo::KSequenceWrite(FieldsOf(*Record()).wordAddress, *data);
  if (m_request.empty()) return false;
  m_written = std::move(*data);
  return true;
}

kit::SerialClient::Taken CKoyoSeqChannel::Start(CScanTag& record, Kind kind) {
  m_replyCode = koyo::KSequenceReplyCode(m_request);
  m_enquiry = koyo::KSequenceEnquiry(static_cast<std::uint8_t>(record.device->GetIntId()));
  return BeginTransfer(kind, m_enquiry);
}

// ---- the receive path ----

void CKoyoSeqChannel::ListenForEnquiry() {
  m_stage = Stage::Enquiry;
  m_enquiryBytes = 0;
}

// A byte out of place: what follows in this attempt is ignored and its time-out retries.
kit::SerialReceiver::Result CKoyoSeqChannel::Spoil() {
  m_stage = Stage::Spoilt;
  return Result::Pending;
}

kit::SerialReceiver::Result CKoyoSeqChannel::Feed(std::uint8_t byte, std::size_t) {
  switch (m_stage) {
    case Stage::Enquiry: {
      // The answer repeats the enquiry's letter and station byte, then ACK.
      const std::uint8_t expected = m_enquiryBytes < 2 ? m_enquiry[m_enquiryBytes] : link::kAck;
      if (byte != expected) return Spoil();
      return ++m_enquiryBytes == 3 ? Result::Frame : Result::Progress;
    }
    case Stage::Request:
      return byte == link::kAck ? Result::Frame : Spoil();
    case Stage::Reply:
      switch (m_assembler.Take(byte)) {
        case koyo::KSequenceReplyAssembler::Feed::Pending:
          return Result::Progress;
        case koyo::KSequenceReplyAssembler::Feed::Whole:
          return Result::Frame;
        case koyo::KSequenceReplyAssembler::Feed::Bad:
          return Spoil();
      }
      return Spoil();
    case Stage::Eot:
      // Other bytes before the EOT are ignored.
      return byte == link::kEot ? Result::Frame : Result::Pending;
    case Stage::Spoilt:
      return Result::Pending;
  }
  return Result::Pending;
}

kit::SerialClient::Verdict CKoyoSeqChannel::OnFrame(kit::SerialMaster& master, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  switch (m_stage) {
    case Stage::Enquiry:
      master.SendLinkBytes(m_request);
      m_stage = Stage::Request;
      return Verdict::Awaiting;
    case Stage::Request:
      m_assembler.Expect(m_replyCode);
      m_stage = Stage::Reply;
      return Verdict::Awaiting;
    case Stage::Reply:
      master.SendLinkBytes(kAck);
      m_stage = Stage::Eot;
      return Verdict::Awaiting;
    case Stage::Eot:
      master.SendLinkBytes(kEot);
      return OnEot();
    case Stage::Spoilt:
      return Verdict::Awaiting;
  }
  return Verdict::Foreign;
}

kit::SerialClient::Verdict CKoyoSeqChannel::OnEot() {
  switch (m_kind) {
    case Kind::Read:
      return CompleteReadReply();
    case Kind::ReadWord:
      return WriteAfterRead();
    case Kind::Write:
      break;
  }
  // The station carried the write out when its reply starts with 0x88; any other reply fails
  // the write at once.
  const std::span<const std::uint8_t> data = m_assembler.Data();
  if (data.empty() || data[0] != koyo::ksequence::kWriteDone) {
    Fail();
    return Verdict::Done;
  }
  CompleteWrite(m_written);
  return Verdict::Done;
}

// A read reply names the address read and carries exactly the bytes asked for.
bool CKoyoSeqChannel::ReadReplyFits() const {
  const std::span<const std::uint8_t> data = m_assembler.Data();
  return data.size() == kAddressBytes + m_readBytes && data[0] == (m_readAddress >> 8) &&
         data[1] == (m_readAddress & 0xFF);
}

// A reply of another address or size is of no use: the attempt ends with its time-out.
kit::SerialClient::Verdict CKoyoSeqChannel::CompleteReadReply() {
  if (!ReadReplyFits()) {
    m_stage = Stage::Spoilt;
    return Verdict::Awaiting;
  }
  CompleteRead(m_assembler.Data().subspan(kAddressBytes));
  return Verdict::Done;
}

// The word read first: the bit goes into it and the word is written, with attempts of its own.
// A reply of another address or size fails the write.
kit::SerialClient::Verdict CKoyoSeqChannel::WriteAfterRead() {
  if (!ReadReplyFits() || !SetWriteFrame(m_assembler.Data().subspan(kAddressBytes))) {
    Fail();
    return Verdict::Done;
  }
  m_replyCode = koyo::KSequenceReplyCode(m_request);
  BeginWriteAfterRead(m_enquiry);
  return Verdict::Done;
}

}  // namespace nx::ksequence
