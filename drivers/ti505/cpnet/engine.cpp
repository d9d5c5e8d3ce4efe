#include "drivers/ti505/cpnet/engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/ti505/force_list.h"
#include "drivers/protocols/ti505/packed_segments.h"
#include "drivers/ti505/cpnet/device_prop.h"
#include "drivers/ti505/cpnet/models.h"
#include "drivers/ti505/cpnet/requests.h"
#include "drivers/ti505/cpnet/strings.h"
#include "drivers/ti505/cpnet/tag_fields.h"
#include "drivers/ti505/cpnet/values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ti505 {
namespace {

constexpr kit::WordOrder kOrder{.highByteFirst = true, .lowWordFirst = false};
constexpr std::size_t kWordBytes = 2;
constexpr std::uint32_t kFirstForceStart = 1;
constexpr std::uint32_t kLastForceStart = 65536;
constexpr std::uint16_t kDrumSteps = 16;
constexpr std::uint8_t kForceStartCode = 197;
constexpr std::uint8_t kFirstWordListCode = 195;  // FFWX, FFWY

EthernetDeviceSettings SettingsOf(CDevice* device) {
  return EthernetSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr);
}

std::string_view TextOf(std::span<const std::uint8_t> frame) {
  return {reinterpret_cast<const char*>(frame.data()), frame.size()};
}

// The message of a module's error code.
UINT MessageOf(std::uint16_t code) {
  switch (code) {
    case 110:
      return strings::kNitpProtocolError;
    case 116:
      return strings::kBccMismatch;
    case 117:
      return strings::kInvalidTypeCharacter;
    case 118:
      return strings::kInvalidDataCharacter;
    case 119:
      return strings::kOddCharacterCount;
    case 120:
      return strings::kInvalidDeviceCode;
    case 128:
      return strings::kUnknownErrorCharacter;
    case 130:
      return strings::kWordCountMismatch;
    case 131:
      return strings::kInvalidMemoryAddress;
    case 132:
      return strings::kWriteNotPerformed;
    case 133:
      return strings::kInvalidCommandCode;
    case 144:
      return strings::kUnsupportedAddressClass;
    case 145:
      return strings::kTooManyWords;
    case 172:
      return strings::kCannotRead;
    case 173:
      return strings::kCannotWrite;
    case 199:
      return strings::kInputQueueFull;
    default:
      return strings::kOtherError;
  }
}

struct TagNames {
  CString device;
  CString tag;
};

TagNames NamesOf(const CScanTag& record) {
  TagNames names;
  record.GetDeviceName(names.device);
  if (record.tag != nullptr) names.tag = record.tag->GetName();
  return names;
}

void FailRead(CScanTag& record, bool deviceError) {
  if (record.flags.writeRequest) {
    kit::FailRequest(&record);
  } else {
    FwReadFailed(&record, true, deviceError);
  }
}

// A read's data into the record's block data, from the word the record's offset lies in (a
// drum's or a TI565's point word from the block's start).
bool CopyIntoBlock(CScanTag& record, std::span<const std::uint8_t> data) {
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (target == nullptr) return false;
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  const auto offset = static_cast<std::size_t>(std::max(0, record.offset));
  const bool whole = record.flags.blockRecord && (fields.stepPlusOne > 0 || fields.ti565Discrete);
  const std::size_t before = whole ? offset : offset % kWordBytes;
  const std::size_t room = static_cast<std::size_t>(std::max(0, record.dataSize)) + before;
  std::memcpy(target - before, data.data(), std::min(room, data.size()));
  return true;
}

ForceList ForceListOf(std::uint8_t code) {
  if (code < kFirstWordListCode) return ForceList::Bits;
  return code == kFirstWordListCode ? ForceList::InputWords : ForceList::OutputWords;
}

}  // namespace

void CampBatch::ReleaseRequests() const {
  for (const CampBatchEntry& entry : entries) FwReleaseRequest(entry.record);
}

void CampExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
  batch.ReleaseRequests();
}

C505EthernetChannel::C505EthernetChannel(kit::ChannelSlot slot) : LinkChannel(std::move(slot)) {}

C505EthernetChannel::~C505EthernetChannel() {
  for (const auto& [key, batch] : m_batches) batch.ReleaseRequests();
}

void C505EthernetChannel::DecodeTagValue(CScanTag* record) {
  if (record->flags.isArray) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  if (!DecodeEthernetValue(*record, {data, static_cast<std::size_t>(std::max(0, record->dataSize))})) {
    record->flags.lastReadGood = false;
  }
}

// ---- taking requests ----

void C505EthernetChannel::Serve(CScanTag& record) {
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  if (fields.type == nullptr) {
    kit::FailRequest(&record);
    return;
  }
  if (fields.code == kForceStartCode) {
    ServeForceStart(record);
    return;
  }
  if (record.flags.writeRequest) {
    ServeWrite(record);
    return;
  }
  if (!kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  const EthernetDeviceSettings settings = SettingsOf(record.device);
  if (IsForceList(*fields.type)) {
    const Ti505PackedSegment* row = FindPackedSegment(fields.code, settings.ti565);
    const std::string sub =
        row != nullptr
            ? PackedForceListSubRequest(*row, ForceListOf(fields.code) != ForceList::Bits, ForceStartOf(record.device))
            : std::string();
    if (sub.empty()) {
      FwTagInvalidate(&record, nullptr, nullptr);
      return;
    }
    const std::uint8_t task = ForceListOf(fields.code) == ForceList::Bits ? kTaskBitForceList : kTaskWordForceList;
    AddToBatch(record, {sub}, {{task, 0}});
    return;
  }
  const CampRead read = ReadOf(record);
  if (settings.Form() == CampForm::Packed && !record.flags.isArray) {
    if (auto packed = PackedReadOf(read, settings.ti565)) {
      AddToBatch(record, std::move(packed->subRequests), std::move(packed->expected));
      return;
    }
  }
  StartPlainRead(record, Step::Read, read.target, read.words);
}

void C505EthernetChannel::ServeForceStart(CScanTag& record) {
  if (!record.flags.writeRequest) {
    record.value.SetDWord(ForceStartOf(record.device));
    FwReadSucceeded(&record, true);
    return;
  }
  const double value = record.writeValue.GetDouble();
  if (value < kFirstForceStart || value > kLastForceStart) {
    const TagNames names = NamesOf(record);
    FwLogMessage(strings::kForceListStartOutOfRange, static_cast<const WCHAR*>(names.device),
                 static_cast<const WCHAR*>(names.tag));
    kit::FailRequest(&record);
    return;
  }
  m_forceStarts[record.device] = static_cast<std::uint32_t>(value);
  kit::CompleteWriteWith(&record, {});
}

std::uint32_t C505EthernetChannel::ForceStartOf(CDevice* device) const {
  const auto found = m_forceStarts.find(device);
  return found == m_forceStarts.end() ? kFirstForceStart : found->second;
}

void C505EthernetChannel::ServeWrite(CScanTag& record) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  if (fields.stepPlusOne > 0) {
    StartPlainRead(record, Step::ReadFirst, {fields.code, fields.number}, kDrumSteps);
    return;
  }
  if (!WriteNeedsCurrent(record)) {
    if (!AddWriteToBatch(record, {})) StartWrite(record, {});
    return;
  }
  const std::size_t bytes = CurrentBytes(record);
  if (const auto word = kit::ValidBlockWord(record, FwGetTagData(&record), bytes)) {
    if (!AddWriteToBatch(record, *word)) StartWrite(record, *word);
    return;
  }
  StartPlainRead(record, Step::ReadFirst, {fields.code, fields.ownAddress},
                 static_cast<std::uint16_t>(bytes / kWordBytes));
}

bool C505EthernetChannel::AddWriteToBatch(CScanTag& record, std::span<const std::uint8_t> current) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  const EthernetDeviceSettings settings = SettingsOf(record.device);
  if (settings.Form() != CampForm::Packed || record.flags.isArray || fields.string != EthernetString::None) {
    return false;
  }
  const Ti505PackedSegment* row = FindPackedSegment(fields.code, settings.ti565);
  auto bytes = EthernetWriteBytes(record, current);
  if (row == nullptr || !bytes || (bytes->size() != kWordBytes && bytes->size() != 2 * kWordBytes)) return false;
  const bool wide = bytes->size() == 2 * kWordBytes;
  const auto location = LocatePacked(*row, fields.ti565Discrete ? fields.number : fields.ownAddress, fields.wide);
  if (!location) return false;
  std::uint32_t value = 0;
  for (const std::uint8_t byte : *bytes) value = value << 8 | byte;
  if (fields.ti565Discrete) bytes->clear();
  AddToBatch(record, {PackedWriteSubRequest(*location, value, wide)}, {{kTaskWrite, 0}}, std::move(*bytes));
  return true;
}

// ---- starting frames ----

bool C505EthernetChannel::Prepare(Exchange& exchange, CDevice* device) {
  const WCHAR* id = device->GetStringId();
  const auto address = EthernetDeviceAddress(id != nullptr ? id : u"");
  if (!address) return false;
  const EthernetDeviceSettings settings = SettingsOf(device);
  exchange.device = device;
  exchange.udp = settings.Transport() == EthernetTransport::Udp;
  exchange.target = kit::LinkTargetOf(Channel(), *device, {*address, settings.port});
  return true;
}

void C505EthernetChannel::StartPlainRead(CScanTag& record, Step step, CampTarget target, std::uint16_t words) {
  Exchange exchange;
  exchange.step = step;
  exchange.record = &record;
  exchange.camp = target;
  exchange.words = words;
  exchange.ti565Discretes = EthernetFieldsOf(record).ti565Discrete;
  if (!Prepare(exchange, record.device)) {
    FailRead(record, false);
    return;
  }
  Start(std::move(exchange));
}

void C505EthernetChannel::StartWrite(CScanTag& record, std::span<const std::uint8_t> current) {
  Exchange exchange;
  exchange.record = &record;
  if (!SetWrite(exchange, current) || !Prepare(exchange, record.device)) {
    kit::FailRequest(&record);
    return;
  }
  Start(std::move(exchange));
}

bool C505EthernetChannel::SetWrite(Exchange& exchange, std::span<const std::uint8_t> current) {
  const CScanTag& record = *exchange.record;
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  auto bytes = EthernetWriteBytes(record, current);
  if (!bytes || bytes->empty() || bytes->size() / kWordBytes > kMaxCampWords) return false;
  exchange.step = Step::Write;
  exchange.camp = {fields.code, fields.stepPlusOne > 0 || fields.ti565Discrete ? fields.number : fields.ownAddress};
  exchange.words = static_cast<std::uint16_t>((bytes->size() + 1) / kWordBytes);
  bytes->resize(std::size_t{exchange.words} * kWordBytes);
  exchange.written = std::move(*bytes);
  return true;
}

void C505EthernetChannel::AddToBatch(CScanTag& record, std::vector<std::string> subRequests,
                                     std::vector<PackedExpectation> expected, std::vector<std::uint8_t> written) {
  const std::pair key{record.device, record.flags.writeRequest};
  CampBatch* batch = &m_batches[key];
  if (batch->entries.size() + 1 > kMaxPackedTags ||
      batch->subRequests.size() + subRequests.size() > kMaxPackedSubRequests) {
    SendWaitingBatch();
    batch = &m_batches[key];
  }
  batch->entries.push_back({&record, subRequests.size(), std::move(written)});
  for (std::string& sub : subRequests) batch->subRequests.push_back(std::move(sub));
  batch->expected.insert(batch->expected.end(), expected.begin(), expected.end());
}

bool C505EthernetChannel::SendWaitingBatch() {
  if (Busy()) return false;
  const auto waiting =
      std::find_if(m_batches.begin(), m_batches.end(), [](const auto& batch) { return !batch.second.entries.empty(); });
  if (waiting == m_batches.end()) return false;
  Exchange exchange;
  exchange.step = Step::Packed;
  exchange.batch = std::move(waiting->second);
  m_batches.erase(waiting);
  if (!Prepare(exchange, exchange.batch.entries.front().record->device)) {
    for (const CampBatchEntry& entry : exchange.batch.entries) FailRead(*entry.record, false);
    return false;
  }
  Start(std::move(exchange));
  return true;
}

void C505EthernetChannel::Start(Exchange exchange) {
  CDevice& device = *exchange.device;
  LinkChannel::Start(std::move(exchange), device, device.GetDriverNum());
}

std::string C505EthernetChannel::FrameOf(const Exchange& exchange) const {
  switch (exchange.step) {
    case Step::Read:
    case Step::ReadFirst:
      return CampReadRequest(exchange.camp, exchange.words, exchange.sequence);
    case Step::Write:
      return CampWriteRequest(exchange.camp, exchange.words, HexOfBytes(exchange.written), exchange.sequence);
    case Step::Packed:
      return PackedRequest(exchange.batch.subRequests, exchange.sequence);
  }
  return {};
}

bool C505EthernetChannel::SendAttempt(Exchange& exchange, CampLink& link) {
  exchange.sequence = link.Parts().NextSequence();
  const std::string frame = FrameOf(exchange);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
  return link.For(exchange.udp, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, {bytes, frame.size()}, exchange.target.timeoutMs);
}

// ---- replies ----

void C505EthernetChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  const Exchange& exchange = Current();
  const std::string_view text = TextOf(frame);
  switch (exchange.step) {
    case Step::Read:
    case Step::ReadFirst: {
      const CampReply reply = JudgeCampReadReply(text, exchange.camp, exchange.words, exchange.sequence);
      if (reply.kind == CampReply::Kind::Bad) {
        RetryNow();
        return;
      }
      CompletePlainRead(reply);
      return;
    }
    case Step::Write: {
      const CampReply reply = JudgeCampWriteReply(text, exchange.camp, exchange.words, exchange.sequence);
      if (reply.kind == CampReply::Kind::Bad) {
        RetryNow();
        return;
      }
      CompleteWrite(reply);
      return;
    }
    case Step::Packed: {
      const PackedReply reply = JudgePackedReply(text, exchange.batch.expected, exchange.sequence);
      if (reply.kind == CampReply::Kind::Bad) {
        RetryNow();
        return;
      }
      CompletePacked(reply);
      return;
    }
  }
}

void C505EthernetChannel::OnSpent(Exchange done) {
  LinkOf(done.device->GetDriverNum()).CloseSoon();
  if (done.record != nullptr) FailRead(*done.record, true);
  for (const CampBatchEntry& entry : done.batch.entries) FailRead(*entry.record, true);
}

void C505EthernetChannel::LogError(const CScanTag& record, std::uint16_t code, std::uint16_t extended) const {
  const TagNames names = NamesOf(record);
  const auto* device = static_cast<const WCHAR*>(names.device);
  const auto* tag = static_cast<const WCHAR*>(names.tag);
  const UINT message = MessageOf(code);
  if (message == strings::kInputQueueFull) {
    FwLogMessage(message, device);
  } else if (message == strings::kOtherError) {
    FwLogMessage(message, device, static_cast<unsigned>(code), tag, record.dataSize);
  } else {
    FwLogMessage(message, device, tag, record.dataSize);
  }
  if (extended != 0)
    FwLogMessage(strings::kExtendedError, device, static_cast<unsigned>(extended), tag, record.dataSize);
}

void C505EthernetChannel::CompletePlainRead(const CampReply& reply) {
  if (reply.kind == CampReply::Kind::Error) {
    const Exchange done = Finish();
    LogError(*done.record, reply.errorCode, reply.extendedCode);
    FailRead(*done.record, false);
    return;
  }
  const std::vector<std::uint8_t> data = BlockDataOf(reply.words, Current().ti565Discretes);
  if (Current().step == Step::ReadFirst) {
    // The write goes out as the request's next step.
    if (!SetWrite(Current(), data)) {
      kit::FailRequest(Finish().record);
      return;
    }
    SendAgain();
    return;
  }
  CScanTag& record = *Finish().record;
  bool stored = false;
  if (record.flags.isArray) {
    auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    stored = target != nullptr &&
             kit::DecodeArray(kit::ElementType(record), data, kOrder, count, {target, record.value.GetDataSize()});
  } else {
    stored = CopyIntoBlock(record, data);
  }
  if (!stored) {
    FailRead(record, false);
    return;
  }
  FwReadSucceeded(&record, true);
}

void C505EthernetChannel::CompleteWrite(const CampReply& reply) {
  const Exchange done = Finish();
  CScanTag& record = *done.record;
  if (reply.kind == CampReply::Kind::Error) {
    LogError(record, reply.errorCode, reply.extendedCode);
    kit::FailRequest(&record);
    return;
  }
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  std::span<const std::uint8_t> written(done.written);
  // A drum's tag holds its own step of the drum written.
  if (fields.stepPlusOne > 0) written = written.subspan(static_cast<std::size_t>(fields.Step() - 1) * kWordBytes, 2);
  if (fields.ti565Discrete) written = {};
  kit::CompleteWriteWith(&record, written);
}

void C505EthernetChannel::CompletePacked(const PackedReply& reply) {
  const Exchange done = Finish();
  if (reply.kind == CampReply::Kind::Error) {
    for (const CampBatchEntry& entry : done.batch.entries) {
      LogError(*entry.record, reply.errorCode, reply.extendedCode);
      FailRead(*entry.record, false);
    }
    return;
  }
  std::span<const PackedSubReply> subReplies(reply.subReplies);
  for (const CampBatchEntry& entry : done.batch.entries) {
    const auto own = subReplies.first(std::min(entry.subRequests, subReplies.size()));
    subReplies = subReplies.subspan(own.size());
    if (!CompleteBatchEntry(entry, own)) FailRead(*entry.record, false);
  }
}

bool C505EthernetChannel::CompleteBatchEntry(const CampBatchEntry& entry, std::span<const PackedSubReply> subReplies) {
  CScanTag& record = *entry.record;
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  std::vector<std::uint16_t> words;
  for (const PackedSubReply& sub : subReplies) {
    if (sub.kind == PackedSubReply::Kind::TaskError) {
      const TagNames names = NamesOf(record);
      FwLogMessage(strings::kTaskCodeError, static_cast<const WCHAR*>(names.device),
                   static_cast<unsigned>(sub.taskError), static_cast<const WCHAR*>(names.tag), record.dataSize);
      return false;
    }
    words.insert(words.end(), sub.words.begin(), sub.words.end());
  }
  if (record.flags.writeRequest) {
    kit::CompleteWriteWith(&record, entry.written);
    return true;
  }
  if (IsForceList(*fields.type)) {
    const Ti505PackedSegment* row = FindPackedSegment(fields.code, false);
    const bool none = subReplies.size() == 1 && subReplies[0].kind == PackedSubReply::Kind::NoneForced;
    const auto text = row != nullptr
                          ? ForceListText(ForceListOf(fields.code), words, none, ForceStartOf(record.device), row->size)
                          : std::nullopt;
    if (!text) {
      FwTagInvalidate(&record, nullptr, nullptr);
      return true;
    }
    SetForceListValue(record, *text);
    FwReadSucceeded(&record, true);
    return true;
  }
  if (!CopyIntoBlock(record, BlockDataOf(words, fields.ti565Discrete))) return false;
  FwReadSucceeded(&record, true);
  return true;
}

}  // namespace nx::ti505
