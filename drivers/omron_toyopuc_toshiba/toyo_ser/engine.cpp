/*
 * Carries one tag request at a time over the serial line, from its arrival to the framework call
 * that reports its result. Serve answers some requests on the spot and gives the others a first
 * frame; OnFrame checks each response against m_kind and then completes the request, sets a
 * following frame or asks for a resend, which OnRetry prepares. The members that describe the
 * request live across these calls, so each way out has to leave them fit for the next one. Once a
 * response has settled a request, End comes before the framework is told.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/requests.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::toyopuc::serial {
namespace {

// The device's error codes.
constexpr std::uint8_t kBusy = 0x0A;
constexpr std::uint8_t kBusyToo = 0x0D;
constexpr std::uint8_t kWriteProtected = 0x0E;
constexpr std::uint8_t kNoSuchAddress = 0x3F;
// A garbled or refused response is answered by sending the request again this much later.
constexpr std::uint32_t kResendDelayMs = 30;

// A tick of more than 100 ms counts as 10 ms; the line is quiet only for the gap between frames
// after a time-out, and the request goes again at once.
constexpr kit::SerialMasterRules kRules{.stalledTickCountsMs = 10, .quietTimeouts = 0};

// Only a view: the text has to live until the call that receives the bytes returns, as the local
// frames in Send and SetFrame do.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void DecodeSerialTag(CScanTag* record) {
  if (!DecodeFromBlock(*record)) record->flags.lastReadGood = false;
}

// The base class is built before m_receiver, so its constructor may keep the reference but must
// not use the object yet. The options are copied, so a channel keeps the response time it was
// created with.
CToyopucSerialChannel::CToyopucSerialChannel(kit::ChannelSlot slot, const SerialOptions& options)
    : SerialChannel(std::move(slot), m_receiver, kRules), m_options(options), m_reference(Context()) {}

// ---- taking requests ----

kit::SerialClient::Taken CToyopucSerialChannel::Serve(CScanTag& record) {
  m_reference.OnRequestTaken(record);
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return Taken::ServedLocally;
  }
  // A negative ID is treated as station 0. The same number then selects the statistics record, so
  // it must not go negative.
  m_station = std::max(0, device->GetIntId());
  m_device = static_cast<std::size_t>(m_station);
  // Zero marks an ordinary tag. This test has to precede the write test, because a write to a
  // statistics tag is also handled here and never becomes a command.
  if (const std::uint16_t statistic = FieldsOf(record).statistic; statistic != 0) {
    ServeStatisticTag(record, static_cast<Statistic>(statistic), m_statistics, m_device);
    return Taken::ServedLocally;
  }
  if (record.flags.writeRequest) return StartWrite(record);
  if (kit::ReadsFromDevice(record)) return StartRead(record);
  return ServeFromBlock(record);
}

kit::SerialClient::Taken CToyopucSerialChannel::StartRead(CScanTag& record) {
  Hold(record);
  // Set once for each request, so the time reported by CountRead covers retries and, for a
  // multi-point read, all its register and read pairs.
  m_readStart = GetTickCount();
  if (IsMultiPointBlock(record)) {
    m_statistics.StartMultiPoint(m_device);
    m_multiPoint.emplace(record);
    if (!m_multiPoint->PlanFrame()) {
      // No member is scanned any more.
      m_multiPoint.reset();
      End();
      FwReleaseRequest(&record);
      return Taken::ServedLocally;
    }
    return Send(Kind::MultiPointRegister, m_multiPoint->Frame().Register(), ascii::kMultiPointRegisterDataLength);
  }
  m_multiPoint.reset();
  const BlockReadExtent extent = BlockReadOf(record);
  // Kept so that TakeBlockRead can tell whether a response is for this area.
  m_area = extent.area;
  // The command names the last word itself, not the one after it: 48 words from 0x30 end at 0x5F.
  const auto last = static_cast<std::uint16_t>(extent.first + extent.words - 1);
  return Send(Kind::BlockRead, ascii::BlockRead(extent.area, extent.first, last),
              ascii::BlockReadDataLength(extent.words));
}

kit::SerialClient::Taken CToyopucSerialChannel::StartWrite(CScanTag& record) {
  Hold(record);
  // OnRetry takes a present m_multiPoint as the sign of a multi-point read; one left over here
  // would make a retried write send a register command.
  m_multiPoint.reset();
  auto write = WriteCommandOf(record);
  if (!write) {
    kit::FailRequest(&record);
    End();
    return Taken::ServedLocally;
  }
  // Kept beyond the first send: the response is compared with it, and it goes out again after a
  // write enable.
  m_write = std::move(write->command);
  m_writeLength = write->dataLength;
  return Send(Kind::Write, m_write, m_writeLength);
}

kit::SerialClient::Taken CToyopucSerialChannel::Send(Kind kind, std::string_view command, std::size_t dataLength) {
  m_kind = kind;
  // The receiver is told the station and length before the frame is sent, so the response is
  // measured against this command and not the previous one.
  m_receiver.Await(m_station, dataLength);
  const ascii::Text frame = ascii::Frame(m_station, m_options.responseTime, command);
  return Begin(BytesOf(frame));
}

void CToyopucSerialChannel::SetFrame(Kind kind, std::string_view command, std::size_t dataLength,
                                     std::uint32_t delayMs) {
  m_kind = kind;
  m_receiver.Await(m_station, dataLength);
  const ascii::Text frame = ascii::Frame(m_station, m_options.responseTime, command);
  Master().SetFrame(BytesOf(frame), {.delayMs = delayMs});
}

// ---- the receive path ----

kit::SerialClient::Verdict CToyopucSerialChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  // With no request held there is nothing these characters could answer.
  if (Record() == nullptr) return Verdict::Foreign;
  const ascii::ResponseReader& reader = m_receiver.Reader();
  // The error code and the data are looked at only once the response is whole.
  if (reader.Current() != ascii::ResponseReader::Status::Whole) return Resend();
  if (const auto code = reader.ErrorCode()) return OnDeviceError(*code);
  return OnData(reader.Data());
}

kit::SerialClient::Verdict CToyopucSerialChannel::Resend() {
  // Tells OnRetry that a response came but was unusable, which calls for the delay; a silent
  // time-out leaves this false.
  m_resendDue = true;
  return Verdict::Resend;
}

kit::SerialClient::Verdict CToyopucSerialChannel::OnData(const std::string& data) {
  switch (m_kind) {
    case Kind::BlockRead:
      return TakeBlockRead(data);
    case Kind::Write:
      // The response has to repeat the start of the command, so an answer to some other command
      // does not complete the write. A shorter response compares unequal and is resent too.
      if (data.compare(0, ascii::kWriteEcho, m_write, 0, ascii::kWriteEcho) != 0) return Resend();
      CompleteWrite();
      return Verdict::Done;
    case Kind::WriteEnable:
      if (data != "EWR") return Resend();
      // Done ends this frame only. End has not been called, so the request stays held while the
      // stored write goes out again.
      SetFrame(Kind::Write, m_write, m_writeLength);
      return Verdict::Done;
    case Kind::MultiPointRegister:
      if (data != "RDA") return Resend();
      SetFrame(Kind::MultiPointRead, ascii::MultiPointRead(),
               ascii::MultiPointReadDataLength(m_multiPoint->Frame().Points()));
      return Verdict::Done;
    case Kind::MultiPointRead:
      return TakeMultiPointRead(data);
  }
  return Resend();
}

kit::SerialClient::Verdict CToyopucSerialChannel::TakeBlockRead(const std::string& data) {
  // The size is tested before the fourth character is read; a response of just "RDR" is resent.
  if (data.compare(0, 3, "RDR") != 0 || data.size() < 4 || data[3] != m_area) return Resend();
  const auto words = ascii::WordsOf(data, ascii::kBlockReadEcho);
  if (!words) return Resend();
  CScanTag* record = Record();
  // CountRead(true) uses Record(), so it has to run before End. The local pointer serves the calls
  // after it.
  CountRead(true);
  End();
  if (!StoreRead(*record, *words)) {
    FwReadFailed(record, false, false);
    return Verdict::Done;
  }
  FwReadSucceeded(record, true);
  return Verdict::Done;
}

kit::SerialClient::Verdict CToyopucSerialChannel::TakeMultiPointRead(const std::string& data) {
  // "RDM" and two characters taken without being compared, then the points' words.
  constexpr std::size_t kEcho = 5;
  if (data.compare(0, 3, "RDM") != 0) return Resend();
  const auto words = ascii::WordsOf(data, kEcho);
  if (!words) return Resend();
  CScanTag* record = Record();
  m_statistics.CountMultiPointFrame(m_device);
  if (!m_multiPoint->Complete(*words)) {
    m_multiPoint.reset();
    End();
    FwReadFailed(record, false, false);
    return Verdict::Done;
  }
  // Planning comes after Complete has taken the words, and the cycle of register and read repeats
  // until no frame is left. A read of three frames counts three reads but is timed once, at the
  // last.
  if (m_multiPoint->PlanFrame()) {
    CountRead(false);
    SetFrame(Kind::MultiPointRegister, m_multiPoint->Frame().Register(), ascii::kMultiPointRegisterDataLength);
    return Verdict::Done;
  }
  CountRead(true);
  m_multiPoint.reset();
  End();
  FwReadSucceeded(record, true);
  return Verdict::Done;
}

// A break leads to the failure at the end, which counts as a time-out although the device did
// answer. Error 0x0E goes there when the refused frame is not the write itself, or when no attempt
// is left to spend.
kit::SerialClient::Verdict CToyopucSerialChannel::OnDeviceError(std::uint8_t code) {
  CScanTag* record = Record();
  switch (code) {
    case kBusy:
    case kBusyToo:
      return Resend();
    case kWriteProtected:
      if (m_kind != Kind::Write) break;
      // The write enable goes first, then the write again; each costs an attempt, so a
      // controller that keeps refusing ends the write.
      if (!Master().SpendAttempt()) break;
      SetFrame(Kind::WriteEnable, ascii::WriteEnable(), ascii::kWriteEnableDataLength);
      return Verdict::Done;
    case kNoSuchAddress:
      End();
      m_multiPoint.reset();
      if (record->flags.writeRequest) {
        FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
      } else {
        LogBadAddress(*record);
        FwIllegalAddress(record);
      }
      return Verdict::Done;
    default:
      break;
  }
  // Any other code fails the request at once.
  m_statistics.CountTimeOut(m_device);
  m_multiPoint.reset();
  End();
  kit::FailRequest(record);
  return Verdict::Done;
}

void CToyopucSerialChannel::LogBadAddress(const CScanTag& record) const {
  CString device;
  record.GetDeviceName(device);
  const BlockReadExtent extent = BlockReadOf(record);
  FwLogMessage(strings::kBadAddressInBlock, static_cast<int>(extent.area), static_cast<int>(extent.first),
               static_cast<const WCHAR*>(device));
}

void CToyopucSerialChannel::CompleteWrite() {
  CScanTag* record = Record();
  m_statistics.CountWrite(m_device);
  End();
  kit::CompleteWriteWith(record, {});
}

// Each frame adds to the read count, but only the one that finishes the request is timed and
// reported to the timing reference.
void CToyopucSerialChannel::CountRead(bool whole) {
  m_statistics.CountRead(m_device);
  if (!whole) return;
  const TimingReference::Completion completion = m_reference.OnReadCompleted(*Record());
  m_statistics.TimeRead(m_device, win::TickElapsed(GetTickCount(), m_readStart), completion.reference,
                        completion.marked);
}

// ---- attempts ----

void CToyopucSerialChannel::OnRetry(kit::SerialMaster&) {
  // Reading the flag also clears it, so a later silent time-out is not delayed as if a bad
  // response had come.
  const bool resend = std::exchange(m_resendDue, false);
  m_statistics.CountTimeOut(m_device);
  const std::uint32_t delayMs = resend ? kResendDelayMs : 0;
  if (m_multiPoint) {
    // The register and read go again as a pair.
    SetFrame(Kind::MultiPointRegister, m_multiPoint->Frame().Register(), ascii::kMultiPointRegisterDataLength, delayMs);
    return;
  }
  if (resend) {
    // The same frame, once the delay has run.
    const auto frame = Master().Frame();
    // A separate copy keeps the argument independent of the master's own frame, which SetFrame
    // replaces.
    const std::vector<std::uint8_t> again(frame.begin(), frame.end());
    Master().SetFrame(again, {.delayMs = delayMs});
  }
}

void CToyopucSerialChannel::OnTimedOut(kit::SerialMaster& master) {
  // The last unusable response may have set this with no retry to clear it; left set, it would
  // delay the first retry of the next request.
  m_resendDue = false;
  m_statistics.CountTimeOut(m_device);
  m_multiPoint.reset();
  // The base class runs last, after this request's counters and state are settled.
  SerialChannel::OnTimedOut(master);
}

}  // namespace nx::toyopuc::serial
