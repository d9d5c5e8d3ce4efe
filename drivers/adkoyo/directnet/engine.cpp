#include "drivers/adkoyo/directnet/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/common/request_outcome.h"
#include "drivers/adkoyo/common/values.h"
#include "drivers/adkoyo/directnet/tag_fields.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::directnet {

using adkoyo::DecodeValue;
using adkoyo::IsBitWrite;
using adkoyo::IsOwnValueRead;
using adkoyo::ValueBytes;
using adkoyo::WriteData;

namespace {

constexpr std::array<std::uint8_t, 1> kAck{koyo::link::kAck};
constexpr std::array<std::uint8_t, 1> kEot{koyo::link::kEot};

// The bytes a read asks for: whole words, and the word an odd-byte value reaches into.
std::size_t ReadBytes(std::size_t bytes, bool oddByte) { return (bytes + 1) / 2 * 2 + (oddByte ? 2 : 0); }

}  // namespace

CDirectNetChannel::CDirectNetChannel(kit::ChannelSlot slot) : StationChannel(std::move(slot), kBlockBufferBytes) {}

void CDirectNetChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const int start = FieldsOf(*record).oddByte;
  const auto size = static_cast<std::size_t>(std::max(0, record->dataSize - start));
  DecodeValue(*record, std::span(data + start, size));
}

// ---- the request cycle ----

kit::SerialClient::Taken CDirectNetChannel::StartRead(CScanTag& record) {
  const DirectNetTagFields& f = FieldsOf(record);
  const kit::ReadSpan span = kit::ReadSpanOf(record, f.start, false, f.unitBytes);
  return Start(record, Kind::Read, span.start, ReadBytes(span.dataBytes, f.oddByte != 0));
}

// A bit write keeps the word's other bits: from the block data while it is valid, else from a
// read of the word first. Values that have no coding (Char, Byte, the odd byte of a register)
// are refused.
kit::SerialClient::Taken CDirectNetChannel::StartWrite(CScanTag& record) {
  const DirectNetTagFields& f = FieldsOf(record);
  if (f.oddByte != 0) {
    Fail();
    return Taken::ServedLocally;
  }
  std::span<const std::uint8_t> word;
  if (IsBitWrite(record)) {
    const auto wordBytes = static_cast<std::size_t>(ValueBytes(record));
    const auto valid = kit::ValidBlockWord(record, FwGetTagData(&record), wordBytes);
    if (!valid) return Start(record, Kind::ReadWord, f.start, ReadBytes(wordBytes, false));
    word = *valid;
  }
  if (!SetWriteData(word)) {
    Fail();
    return Taken::ServedLocally;
  }
  return Start(record, Kind::Write, f.start, m_writeData.size());
}

bool CDirectNetChannel::SetWriteData(std::span<const std::uint8_t> word) {
  auto data = WriteData(*Record(), word);
  if (!data || data->empty() || data->size() > koyo::kMaxDirectNetData) return false;
  m_writeData = std::move(*data);
  return true;
}

kit::SerialClient::Taken CDirectNetChannel::Start(CScanTag& record, Kind kind, std::uint16_t address,
                                                  std::size_t byteCount) {
  const DirectNetTagFields& f = FieldsOf(record);
  if (byteCount == 0 || byteCount > koyo::kMaxDirectNetData) {
    Fail();
    return Taken::ServedLocally;
  }
  const auto station = static_cast<std::uint8_t>(record.device->GetIntId());
  m_transfer = {.station = station,
                .write = kind == Kind::Write,
                .dataType = f.dataTypeChar,
                .address = address,
                .byteCount = static_cast<std::uint16_t>(byteCount)};
  m_enquiry = koyo::DirectNetEnquiry(station);
  return BeginTransfer(kind, m_enquiry);
}

// ---- the receive path ----

// Bytes that answer nothing awaited are ignored: the time-out retries.
kit::SerialReceiver::Result CDirectNetChannel::Feed(std::uint8_t byte, std::size_t) {
  m_lastByte = byte;
  switch (m_stage) {
    case Stage::Enquiry:
      return byte == koyo::link::kAck ? Result::Frame : Result::Pending;
    case Stage::Header:
      // A NAK to the header leaves the attempt to its time-out.
      return byte == koyo::link::kAck ? Result::Frame : Result::Pending;
    case Stage::Data:
      switch (m_assembler.Take(byte)) {
        case koyo::DirectNetDataAssembler::Feed::Pending:
          return Result::Progress;
        case koyo::DirectNetDataAssembler::Feed::BadTerminator:
          m_badTerminator = true;
          return Result::Frame;
        case koyo::DirectNetDataAssembler::Feed::Whole:
          m_badTerminator = false;
          return Result::Frame;
      }
      return Result::Pending;
    case Stage::Eot:
      return byte == koyo::link::kEot ? Result::Frame : Result::Pending;
    case Stage::WriteData:
      return byte == koyo::link::kAck || byte == koyo::link::kNak ? Result::Frame : Result::Pending;
  }
  return Result::Pending;
}

kit::SerialClient::Verdict CDirectNetChannel::OnFrame(kit::SerialMaster& master, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  switch (m_stage) {
    case Stage::Enquiry: {
      const auto header = koyo::DirectNetHeader(m_transfer);
      master.SendLinkBytes(header);
      m_stage = Stage::Header;
      return Verdict::Awaiting;
    }
    case Stage::Header:
      return OnHeaderAcknowledged();
    case Stage::Data:
      return OnData();
    case Stage::Eot:
      master.SendLinkBytes(kEot);
      Complete();
      return Verdict::Done;
    case Stage::WriteData:
      if (m_lastByte == koyo::link::kAck) {
        master.SendLinkBytes(kEot);
        Complete();
      } else {
        Fail();  // refused: the write fails at once
      }
      return Verdict::Done;
  }
  return Verdict::Foreign;
}

kit::SerialClient::Verdict CDirectNetChannel::OnHeaderAcknowledged() {
  if (m_kind != Kind::Write) {
    m_assembler.Expect(m_transfer.byteCount);
    m_stage = Stage::Data;
    return Verdict::Awaiting;
  }
  std::array<std::uint8_t, koyo::kMaxDirectNetDataBlock> block{};
  const std::size_t length = koyo::DirectNetDataBlock(m_writeData, block);
  Master().SendLinkBytes(std::span(block).first(length));
  m_stage = Stage::WriteData;
  return Verdict::Awaiting;
}

// A wrong terminator or check uses the attempt: the next one starts with a new enquiry.
kit::SerialClient::Verdict CDirectNetChannel::OnData() {
  if (m_badTerminator || !m_assembler.CheckGood()) return Verdict::TimeOutNow;
  Master().SendLinkBytes(kAck);
  m_stage = Stage::Eot;
  return Verdict::Awaiting;
}

void CDirectNetChannel::Complete() {
  switch (m_kind) {
    case Kind::Read:
      CompleteRead(m_assembler.Data().subspan(IsOwnValueRead(*Record()) ? FieldsOf(*Record()).oddByte : 0));
      return;
    case Kind::ReadWord: {
      const auto wordBytes = static_cast<std::size_t>(ValueBytes(*Record()));
      const std::vector<std::uint8_t> word(m_assembler.Data().begin(), m_assembler.Data().end());
      if (word.size() < wordBytes || !SetWriteData(std::span(word).first(wordBytes))) {
        Fail();
        return;
      }
      m_transfer.write = true;
      m_transfer.byteCount = static_cast<std::uint16_t>(m_writeData.size());
      BeginWriteAfterRead(m_enquiry);
      return;
    }
    case Kind::Write:
      CompleteWrite(m_writeData);
      return;
  }
}

}  // namespace nx::directnet
