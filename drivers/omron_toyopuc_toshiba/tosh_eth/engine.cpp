/*
 * Carries a tag request from Serve, which checks it and starts an exchange, through SendAttempt,
 * which builds the frame for the exchange's step, to JudgeReply, which completes the record or
 * asks for another attempt. A write that needs the register first takes two steps in one exchange:
 * the value read is kept in current and goes into the write frame. The completion methods take the
 * record out through Finish before they report its result.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_eth/engine.h"

#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/requests.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/strings.h"
#include "drivers/protocols/toshiba/answer.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toshiba::eth {
namespace {

// The device is chosen by its address: every frame goes to station 1.
constexpr int kStation = 1;
constexpr const Dialect& kDialect = kTSeries;
// The data characters of the read of a D bit's register.
constexpr std::size_t kOneRegister = 4;

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void FailWrite(CScanTag* record) { FwCompleteWrite(record, false, true, kOwnWriteHandles, false); }

}  // namespace

// An exchange made without a record has nothing to give back.
void ToshibaExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

void DecodeToshibaTag(CScanTag* record) {
  if (!DecodeFromBlock(*record, kDialect)) record->flags.lastReadGood = false;
}

// ---- taking requests ----

void CToshibaUdpChannel::Serve(CScanTag& record) {
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  // A read that needs no device traffic is served from its block's data; a write goes on to the
  // device in every case.
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  const WCHAR* id = device->GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  if (!address) {
    kit::FailRequest(&record);
    return;
  }
  const DeviceSettings settings = DeviceSettingsOf(device->GetCustomProp());
  ToshibaExchange exchange{.record = &record,
                           .target = kit::LinkTargetOf(Channel(), *device, {*address, settings.port})};
  if (record.flags.writeRequest) {
    // This frame is thrown away: it only shows whether the value can be written at all, so that a
    // hopeless write fails here without using an attempt. SendAttempt builds the frame again, when
    // current is known.
    if (!WriteRequestOf(record, kDialect, kStation)) {
      kit::FailRequest(&record);
      return;
    }
    exchange.step = WriteReadsFirst(record) ? Step::ReadFirst : Step::Write;
  }
  Start(std::move(exchange), *device, device->GetDriverNum());
}

// The frame is built anew for each attempt from the record and the step, so a retry after
// ReadFirst has succeeded repeats only the write.
bool CToshibaUdpChannel::SendAttempt(ToshibaExchange& exchange, ToshibaLink& link) {
  std::string frame;
  switch (exchange.step) {
    case Step::Read:
      frame = ReadRequestOf(*exchange.record, kDialect, kStation);
      break;
    case Step::ReadFirst:
      frame = ReadFirstRequestOf(*exchange.record, kDialect, kStation);
      break;
    case Step::Write:
      frame = WriteRequestOf(*exchange.record, kDialect, kStation, exchange.current).value_or(std::string());
      break;
  }
  return link.For(true, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, BytesOf(frame), exchange.target.timeoutMs);
}

// ---- answers ----

void CToshibaUdpChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  // A new reader for each frame: characters of an earlier, incomplete answer are not joined to
  // this one.
  AnswerReader reader;
  reader.Expect(kDialect, kStation);
  for (const std::uint8_t byte : frame) reader.Take(static_cast<char>(byte));
  if (reader.Current() != AnswerReader::Status::Whole) {
    RetryNow();
    return;
  }
  ToshibaExchange& exchange = Current();
  // In ReadFirst the answer is measured against one register of four characters, not against the
  // read plan of the tag itself.
  const std::size_t dataLength =
      exchange.step == Step::ReadFirst ? kOneRegister : ReadPlanOf(*exchange.record).dataLength;
  const Judgement judged = Judge(reader.Command(), reader.Data(),
                                 {.write = exchange.step == Step::Write,
                                  .dataLength = dataLength,
                                  .exactLength = false,
                                  .errorCodeDigits = kDialect.errorCodeDigits});
  switch (judged.outcome) {
    case Outcome::ReadData:
      if (exchange.step == Step::ReadFirst) {
        // The answer has been judged against kOneRegister by now, so there is one word to take.
        exchange.current = (*WordsOf(reader.Data(), 1))[0];
        // The step has to change before SendAgain, since SendAttempt chooses the frame by it;
        // otherwise the register would be read again.
        exchange.step = Step::Write;
        SendAgain();
        return;
      }
      CompleteRead(reader.Data());
      return;
    case Outcome::WriteDone: {
      // The exchange reference is not used after Finish, which gives up the exchange; only the
      // record is needed from here on.
      CScanTag* record = Finish().record;
      FieldsOf(*record).errorLogged = false;
      kit::CompleteWriteWith(record, {});
      return;
    }
    case Outcome::BadAddress:
      CompleteBadAddress();
      return;
    case Outcome::DeviceError:
      CompleteDeviceError(judged.code);
      return;
    case Outcome::WriteRefused:
    case Outcome::NotAccepted:
      RetryNow();
      return;
  }
}

// The logged mark is cleared before the data is stored, so even an answer that StoreRead turns
// down lets the next device error be logged.
void CToshibaUdpChannel::CompleteRead(std::string_view data) {
  CScanTag* record = Finish().record;
  FieldsOf(*record).errorLogged = false;
  if (!StoreRead(*record, kDialect, data)) {
    FwReadFailed(record, true, false);
    return;
  }
  FwReadSucceeded(record, true);
}

void CToshibaUdpChannel::CompleteDeviceError(std::uint16_t code) {
  CScanTag* record = Finish().record;
  if (record->flags.writeRequest) {
    FailWrite(record);
    return;
  }
  ToshibaTagFields& fields = FieldsOf(*record);
  // With three error answers in a row only the first is logged. A good answer to a read or a write
  // clears the mark, and the error after it is logged again.
  if (!fields.errorLogged) {
    fields.errorLogged = true;
    CString device;
    record->GetDeviceName(device);
    const WCHAR* address = record->tag != nullptr ? record->tag->GetAddress() : u"";
    FwLogMessage(strings::kDeviceErrorCode, static_cast<const WCHAR*>(device), static_cast<unsigned>(code), address);
  }
  FwReadFailed(record, true, false);
}

void CToshibaUdpChannel::CompleteBadAddress() {
  CScanTag* record = Finish().record;
  if (record->flags.writeRequest) {
    FailWrite(record);
    return;
  }
  // Only a read reaches this point: besides failing, its address is reported as illegal. The
  // logged mark is not consulted, so the message comes each time.
  FwReadFailed(record, true, false);
  FwIllegalAddress(record);
  LogBadAddress(*record);
}

void CToshibaUdpChannel::LogBadAddress(const CScanTag& record) const {
  CString device;
  record.GetDeviceName(device);
  const ReadPlan plan = ReadPlanOf(record);
  const std::u16string name(TextOf(FieldsOf(record).name));
  // The last register is inclusive, hence the minus one: a start of 100 and a count of 32 are
  // shown as 000100 to 000131. The name is passed twice because the text puts it before both
  // numbers.
  FwLogMessage(strings::kBadAddressInBlock, name.c_str(), static_cast<int>(plan.start), name.c_str(),
               static_cast<int>(plan.start + plan.count - 1), static_cast<const WCHAR*>(device));
}

void CToshibaUdpChannel::OnSpent(ToshibaExchange done) { kit::FailRequest(done.record); }

}  // namespace nx::toshiba::eth
