/*
 * Turns scan records into computer-link requests and matches the answers to them. Serve builds the
 * frame, holds the record and arms the receiver; OnFrame judges what came back and passes it to
 * the read or write completion, which reports the result to the framework. The held record and
 * m_dialect join the two halves: the dialect chosen for sending also governs how the answer is
 * judged and stored. Records that need no line traffic are finished inside Serve.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_ser/engine.h"

#include <algorithm>
#include <string>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/requests.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/tosh_ser/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toshiba::serial {
namespace {

// A tick of more than 100 ms counts as 10 ms.
constexpr kit::SerialMasterRules kRules{.stalledTickCountsMs = 10};

// The span points into the string, so the string must outlive it; Serve's frame lives until Begin
// returns.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A model number past the end of the table selects entry 0: with six entries, model 6 gets the
// dialect of model 0.
const Dialect& DialectOf(const CScanTag& record) {
  const auto models = ModelsOf(ToshibaDriver::Serial);
  const std::size_t model = FieldsOf(record).model;
  return *models[model < models.size() ? model : 0].dialect;
}

}  // namespace

// The flag is only cleared here; a successful decode does not set it in this function.
void DecodeToshibaTag(CScanTag* record) {
  if (!DecodeFromBlock(*record, DialectOf(*record))) record->flags.lastReadGood = false;
}

// m_receiver is constructed after the base class, so the base constructor may keep the reference
// but must not use the object yet.
CToshibaSerialChannel::CToshibaSerialChannel(kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), m_receiver, kRules) {}

kit::SerialClient::Taken CToshibaSerialChannel::Serve(CScanTag& record) {
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return Taken::ServedLocally;
  }
  // The write test comes first, so a pending write goes to the line even where a read would be
  // served from the block.
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  const int station = std::max(0, device->GetIntId());
  m_dialect = &DialectOf(record);
  // Only a write can yield no frame; the read request is wrapped so that both branches have one
  // type.
  const std::optional<std::string> frame = record.flags.writeRequest
                                               ? WriteRequestOf(record, *m_dialect, station)
                                               : std::optional(ReadRequestOf(record, *m_dialect, station));
  if (!frame) {
    kit::FailRequest(&record);
    return Taken::ServedLocally;
  }
  // The record, dialect and station must be in place before Begin starts the request, because the
  // answer is matched against them.
  Hold(record);
  m_receiver.Await(*m_dialect, station);
  return Begin(BytesOf(*frame));
}

kit::SerialClient::Verdict CToshibaSerialChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  CScanTag* record = Record();
  if (record == nullptr) return Verdict::Foreign;
  const AnswerReader& reader = m_receiver.Reader();
  // The expected length comes from the same read plan that LogBadAddress uses, so both agree on
  // the extent of the block.
  const Judgement judged = Judge(reader.Command(), reader.Data(),
                                 {.write = record->flags.writeRequest != 0,
                                  .dataLength = ReadPlanOf(*record).dataLength,
                                  .exactLength = true,
                                  .errorCodeDigits = m_dialect->errorCodeDigits});
  if (record->flags.writeRequest) return CompleteWrite(judged);
  return CompleteRead(judged, reader.Data());
}

kit::SerialClient::Verdict CToshibaSerialChannel::CompleteWrite(const Judgement& judged) {
  CScanTag* record = Record();
  End();
  // Each outcome other than WriteDone fails the write at once; unlike a read, it does not wait for
  // the time-out.
  if (judged.outcome == Outcome::WriteDone) {
    kit::CompleteWriteWith(record, {});
  } else {
    kit::FailRequest(record);
  }
  return Verdict::Done;
}

kit::SerialClient::Verdict CToshibaSerialChannel::CompleteRead(const Judgement& judged, std::string_view data) {
  CScanTag* record = Record();
  switch (judged.outcome) {
    case Outcome::ReadData:
      End();
      // Data that passed the judgement can still be refused when stored, and then counts as a
      // failed read.
      if (!StoreRead(*record, *m_dialect, data)) {
        FwReadFailed(record, true, true);
        return Verdict::Done;
      }
      FwReadSucceeded(record, true);
      return Verdict::Done;
    case Outcome::BadAddress:
      End();
      FwIllegalAddress(record);
      LogBadAddress(*record);
      return Verdict::Done;
    case Outcome::DeviceError:
      End();
      FwReadFailed(record, true, true);
      return Verdict::Done;
    // The one branch without End(): the request is not closed here.
    default:
      // Another length or command: the answer is passed over until the time-out.
      return Verdict::TimeOutNow;
  }
}

void CToshibaSerialChannel::LogBadAddress(const CScanTag& record) const {
  CString device;
  record.GetDeviceName(device);
  const ReadPlan plan = ReadPlanOf(record);
  const std::u16string name(TextOf(FieldsOf(record).name));
  // The last address is inclusive: start 40 with a count of 1 is logged as 000040 to 000040.
  FwLogMessage(strings::kBadAddressInBlock, name.c_str(), static_cast<int>(plan.start), name.c_str(),
               static_cast<int>(plan.start + plan.count - 1), static_cast<const WCHAR*>(device));
}

}  // namespace nx::toshiba::serial
