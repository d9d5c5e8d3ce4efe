#include "drivers/siemens/drv_s5_as511/channel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/protocols/s5/as511_link.h"
#include "drivers/siemens/drv_s5_as511/strings.h"
#include "drivers/siemens/drv_s5_as511/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::s5_as511 {
namespace {

namespace link = protocols::as511;
using s5::S5Address;

// The cycle of a programming-port job: `attempts` counts the STX sent; a tick of over 99 ms
// counts 10. The whole job, from the STX to the final acknowledgement, has the time-out.
constexpr kit::SerialMasterRules kRules{
    .stalledTickMs = 99,
    .stalledTickCountsMs = 10,
    .attempts = kit::AttemptsMeaning::Sends,
    .interFrameGapCharacters = 0,
    .quietTimeouts = 0,
    .lateReplyTimeouts = 0,
};

constexpr std::array<std::uint8_t, 1> kStxByte{link::kStx};
constexpr std::uint8_t kFinished = 14;
// The whole data mask: a write that fills its word needs no read before it.
constexpr std::uint16_t kWholeWord = 0xFFFF;

std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

CString DeviceNameOf(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

}  // namespace

CAs511Channel::CAs511Channel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

void CAs511Channel::DecodeTagValue(CScanTag* record) {
  if (record != nullptr) s5_as511::DecodeTagValue(*record);
}

// ---- requests and jobs ----

kit::SerialClient::Taken CAs511Channel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    // A block member: its value from the block's last read.
    if (record.flags.lastReadGood && s5_as511::DecodeTagValue(record)) {
      FwTagUpdate(&record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    return Taken::ServedFromData;
  }
  if (record.device == nullptr) {
    kit::FailRequest(&record);
    return Taken::ServedLocally;
  }
  Hold(record);
  if (!m_memory.known) {
    m_memory = As511Memory{.extended = FieldsOf(record).extended != 0};
    m_phase = Phase::ReadConfiguration;
    SetStartUpJob();
  } else {
    m_phase = Phase::Running;
    if (!SetRequestJob({})) {
      End();
      return Taken::ServedLocally;
    }
  }
  m_resend = false;
  return Begin(kStxByte);
}

// The start-up job of the phase.
void CAs511Channel::SetStartUpJob() {
  m_job = Job::Read;
  switch (m_phase) {
    case Phase::ReadConfiguration:
      m_jobCode = link::kReadConfiguration;
      m_requestBuffer = link::RequestBuffer({});
      return;
    case Phase::ReadBlockList: {
      const std::uint8_t list[] = {link::kDataBlockList};
      m_jobCode = link::kReadBlockList;
      m_requestBuffer = link::RequestBuffer(list);
      return;
    }
    case Phase::DetectWordFormat:
      m_jobCode = link::kReadMemory;
      m_requestBuffer = link::RequestBuffer(ReadPayload({.start = m_memory.start[2], .count = 1}, m_memory));
      return;
    case Phase::Running:
      return;
  }
}

// The job of the request (its read, the read before a write, or the write built from
// `current`); false when none can go (the request is completed).
bool CAs511Channel::SetRequestJob(std::span<const std::uint8_t> current) {
  CScanTag* record = Record();
  const S5Address a = AddressOf(*record);
  const auto range = RangeOf(a, m_memory);
  if (!range) {
    const CString device = DeviceNameOf(*record);
    if (record->flags.writeRequest) {
      FwCompleteWrite(record, false, false, kOwnWriteHandles, true);
      FwLogMessage(strings::kWriteBlockUndefined, static_cast<int>(a.dataBlock), static_cast<const WCHAR*>(device));
    } else {
      FwLogMessage(strings::kReadBlockUndefined, static_cast<int>(a.dataBlock), static_cast<const WCHAR*>(device));
      FwIllegalAddress(record);
    }
    return false;
  }
  if (record->flags.writeRequest && m_job != Job::ReadBeforeWrite && a.mask != kWholeWord &&
      record->dataType != DATATYPE_STRING) {
    m_job = Job::ReadBeforeWrite;
    m_jobCode = link::kReadMemory;
    m_requestBuffer = link::RequestBuffer(ReadPayload(*range, m_memory));
    return true;
  }
  if (record->flags.writeRequest) {
    const auto payload = WritePayload(*record, current, m_memory);
    if (!payload) {
      kit::FailRequest(record);
      return false;
    }
    m_job = Job::Write;
    m_jobCode = link::kWriteMemory;
    m_requestBuffer = link::RequestBuffer(*payload);
    return true;
  }
  if (range->count == 0) {
    kit::FailRequest(record);
    return false;
  }
  m_job = Job::Read;
  m_jobCode = link::kReadMemory;
  m_requestBuffer = link::RequestBuffer(ReadPayload(*range, m_memory));
  return true;
}

// The job set up goes with its STX; `reloadAttempts`: it has the device's attempts afresh.
void CAs511Channel::SendJob(bool reloadAttempts) {
  m_resend = false;
  const int attempts = reloadAttempts ? AttemptsOf(*Record()->device).Allowed() : 0;
  Master().SetFrame(kStxByte, kit::SerialStep{.attempts = attempts});
}

// Once until a start-up succeeds.
void CAs511Channel::LogConfigurationFailure() {
  if (m_configurationFailureLogged || Record() == nullptr) return;
  m_configurationFailureLogged = true;
  FwLogMessage(strings::kConfigurationFailed, static_cast<const WCHAR*>(DeviceNameOf(*Record())));
}

// ---- the character handshake of a job ----

void CAs511Channel::Listen() {
  m_state = 0;
  m_received.clear();
  if (m_resend && m_phase != Phase::Running) {
    // A start-up job timed out: the start-up begins again.
    LogConfigurationFailure();
    m_phase = Phase::ReadConfiguration;
    SetStartUpJob();
  }
  m_resend = true;
}

void CAs511Channel::ListenAgain() { m_state = kFinished; }

void CAs511Channel::SendLink(std::span<const std::uint8_t> bytes) { Master().SendLinkBytes(bytes); }

kit::SerialReceiver::Result CAs511Channel::Feed(std::uint8_t byte, std::size_t) {
  // Every byte but the one awaited is ignored; only the time-out ends a stuck job.
  const auto next = [this, byte](std::uint8_t awaited, std::uint8_t state) {
    if (byte == awaited) m_state = state;
    return byte == awaited;
  };
  switch (m_state) {
    case 0:
      next(link::kDle, 1);
      break;
    case 1:
      if (next(link::kAck, 2)) SendLink(std::span(&m_jobCode, 1));
      break;
    case 2:
      if (next(link::kStx, 3)) SendLink(link::kDleAck);
      break;
    case 3:
      next(link::kSyn, 4);
      break;
    case 4:
      if (next(link::kEtx, 5)) SendLink(m_requestBuffer);
      break;
    case 5:
      next(link::kDle, 6);
      break;
    case 6:
      next(link::kAck, 7);
      break;
    case 7:
      if (next(link::kStx, m_job == Job::Write ? 11 : 8)) SendLink(link::kDleAck);
      break;
    case 8:
      if (byte == link::kDle) {
        m_state = 9;
      } else if (m_received.size() < kMaxReplyBytes) {
        m_received.push_back(byte);
      }
      break;
    case 9:
      if (byte == link::kDle) {
        if (m_received.size() < kMaxReplyBytes) m_received.push_back(byte);
        m_state = 8;
      } else if (next(link::kEtx, 10)) {
        SendLink(link::kDleAck);
      }
      break;
    case 10:
      if (next(link::kStx, 11)) SendLink(link::kDleAck);
      break;
    case 11:
      next(link::kDc2, 12);
      break;
    case 12:
      next(link::kDle, 13);
      break;
    case 13:
      if (next(link::kEtx, kFinished)) {
        SendLink(link::kDleAck);
        return Result::Frame;
      }
      break;
    default:
      break;
  }
  return Result::Pending;
}

// ---- a finished job ----

kit::SerialClient::Verdict CAs511Channel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  return m_phase == Phase::Running ? EvaluateRequest() : EvaluateStartUp();
}

// A reply of the wrong length costs an attempt, as a time-out does.
kit::SerialClient::Verdict CAs511Channel::EvaluateStartUp() {
  const std::span<const std::uint8_t> reply = m_received;
  const std::size_t size = reply.size();
  switch (m_phase) {
    case Phase::ReadConfiguration:
      if (size != link::kConfigurationBytes) return Verdict::TimeOutNow;
      for (std::size_t i = 0; i < 5; ++i)
        m_memory.start[i] = m_memory.Scaled(WordAt(reply, link::kFirstStartWord + 2 * i));
      m_phase = Phase::ReadBlockList;
      break;
    case Phase::ReadBlockList:
      if (size <= 2 || size % 2 == 0) return Verdict::TimeOutNow;
      for (std::size_t n = 1, at = link::kFirstBlockWord; n <= 255 && at + 1 < size; ++n, at += 2) {
        m_memory.start[As511Memory::kDataBlocks + n] = m_memory.Scaled(WordAt(reply, at));
      }
      m_phase = Phase::DetectWordFormat;
      break;
    case Phase::DetectWordFormat: {
      const std::size_t header = ReplyHeaderBytes(m_memory);
      if (size != header + 1 && size != header + 2) return Verdict::TimeOutNow;
      m_memory.wordAddressed = size == header + 2;
      m_memory.known = true;
      m_configurationFailureLogged = false;
      m_phase = Phase::Running;
      m_job = Job::Read;
      if (!SetRequestJob({})) {
        EndRequest();
        return Verdict::Done;
      }
      SendJob(true);
      return Verdict::Done;
    }
    case Phase::Running:
      break;
  }
  SetStartUpJob();
  SendJob(false);
  return Verdict::Done;
}

kit::SerialClient::Verdict CAs511Channel::EvaluateRequest() {
  CScanTag* record = Record();
  if (m_job == Job::Write) {
    FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
    EndRequest();
    return Verdict::Done;
  }
  const S5Address a = AddressOf(*record);
  const auto data = ReplyData(a, m_received, m_memory);
  const std::size_t expected = static_cast<std::size_t>(std::max(0, record->dataSize));
  if (m_job == Job::ReadBeforeWrite) {
    // The write goes at once, built from the word just read; without it the write would put
    // zeros into the word's other bits, so it fails.
    if (!data || data->size() != expected) {
      Fail();
      return Verdict::Done;
    }
    if (SetRequestJob(*data)) {
      SendJob(true);
    } else {
      EndRequest();
    }
    return Verdict::Done;
  }
  if (!data) {
    Fail();
    return Verdict::Done;
  }
  if (data->size() != expected) {
    FwLogMessage(strings::kWrongLength, static_cast<int>(data->size()), static_cast<int>(expected));
    Fail();
    return Verdict::Done;
  }
  if (record->dataType == DATATYPE_STRING) {
    std::string text(data->begin(), data->begin() + std::min<std::ptrdiff_t>(a.bit, std::ssize(*data)));
    text.resize(std::strlen(text.c_str()));
    record->value.SetStringA(text.c_str());
    FwTagUpdate(record, true, nullptr, nullptr);
  } else {
    if (auto* target = static_cast<std::uint8_t*>(FwGetTagData(record))) std::memcpy(target, data->data(), expected);
    FwReadSucceeded(record, true);
  }
  EndRequest();
  return Verdict::Done;
}

// ---- failures ----

// The last attempt is used: the request fails and the memory is learned again.
void CAs511Channel::OnTimedOut(kit::SerialMaster&) {
  if (m_phase != Phase::Running) LogConfigurationFailure();
  m_memory.known = false;
  Fail();
}

void CAs511Channel::Fail() {
  kit::FailRequest(Record());
  EndRequest();
}

void CAs511Channel::EndRequest() {
  m_phase = Phase::Running;
  m_job = Job::Read;
  m_state = kFinished;
  End();
}

}  // namespace nx::s5_as511
