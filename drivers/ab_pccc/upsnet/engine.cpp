/*
 * Turns tag requests into SNMP exchanges and carries each one through to a value, a write result
 * or a failure. Serve sorts the requests: some are answered at once, scalar reads wait in
 * m_batches, and writes and block walks start their own exchange. An exchange passes through
 * Prepare and then Start, which encodes it; the reply comes back to JudgeReply, which picks the
 * completion for its step. A completion calls Finish first and only then starts a following step,
 * since the channel holds one exchange at a time. Walk answers are kept in m_columns, from which
 * the row tags are later decoded, and the syntax kept in each tag's fields decides how it is
 * written.
 */
#include "drivers/ab_pccc/upsnet/engine.h"

#include <algorithm>
#include <atomic>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ab_pccc/upsnet/addresses.h"
#include "drivers/ab_pccc/upsnet/community.h"
#include "drivers/ab_pccc/upsnet/device_id.h"
#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/ab_pccc/upsnet/failure_reports.h"
#include "drivers/ab_pccc/upsnet/models.h"
#include "drivers/ab_pccc/upsnet/object_table.h"
#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/tag_fields.h"
#include "drivers/ab_pccc/upsnet/trap_listener.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/text/ansi.h"

namespace nx::upsnet {
namespace {

constexpr kit::LinkChannelRules kRules{.requestsPerTick = 300, .counting = std::nullopt};
// Sits just past genErr, 5, the highest SNMPv1 error status, so it cannot be confused with one.
// The failure reports choose their message by the same number, so the two constants must stay
// equal.
constexpr std::uint32_t kDataMismatch = 6;

UpsTagFields& Fields(CScanTag& record) { return TagFields<UpsTagFields>(record); }

UpsDeviceSettings SettingsOf(CDevice* device) {
  return DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr);
}

// The clamp is done while the number is still signed, so a negative setting becomes the minimum
// and not a huge size_t. Serve uses the limit to decide when a batch is full, and SendNextBatch to
// decide how much of it goes out.
std::size_t ItemLimit(CDevice* device) {
  const int items = SettingsOf(device).itemsPerMessage;
  return static_cast<std::size_t>(std::clamp(items, kMinItemsPerMessage, kMaxItemsPerMessage));
}

// The 16-bit types keep the low half of the number: 70000 becomes 4464, and 40000 in a SHORT reads
// as -25536. A type without its own case is stored as a DWORD.
void SetValue(CScanTag& record, const TagValue& value) {
  switch (record.dataType) {
    case DATATYPE_STRING:
      record.value.SetStringA(value.text.c_str());
      break;
    case DATATYPE_SHORT:
      record.value.SetShort(static_cast<SHORT>(value.number & 0xFFFF));
      break;
    case DATATYPE_WORD:
      record.value.SetWord(static_cast<WORD>(value.number & 0xFFFF));
      break;
    case DATATYPE_LONG:
      record.value.SetLong(static_cast<LONG>(value.number));
      break;
    default:
      record.value.SetDWord(value.number);
      break;
  }
}

// The write's value element under the syntax the agent reported for the object.
std::optional<Bytes> WriteElementOf(CScanTag& record) {
  std::string text;
  // The text stays empty unless the client wrote a string; the number below is taken in either
  // case, and WriteElement receives both.
  if (record.writeValue.vt == VT_BSTR) {
    CString wide;
    CVariantValue::ValueToText(record.writeValue, wide);
    text = nx::text::Utf16ToAnsi(std::u16string_view(static_cast<const WCHAR*>(wide)));
  }
  std::uint32_t number = 0;
  switch (record.dataType) {
    case DATATYPE_SHORT:
      // Going through 16 bits first stops sign extension: a SHORT of -1 becomes 65535, while a
      // LONG of -1 becomes 0xFFFFFFFF.
      number = static_cast<std::uint16_t>(record.writeValue.GetShort());
      break;
    case DATATYPE_WORD:
      number = record.writeValue.GetWord();
      break;
    case DATATYPE_LONG:
      number = static_cast<std::uint32_t>(record.writeValue.GetLong());
      break;
    default:
      number = record.writeValue.GetDWord();
      break;
  }
  // The syntax must be known by now. StartWrite comes here only when berType is set, and
  // ContinueWrite only after a reply has filled it. An empty result makes the caller fail the
  // write.
  return WriteElement(record.dataType, Fields(record).berType, text, number);
}

bool PostsNoSuchName(CDevice* device) { return SettingsOf(device).postErrors != 0; }

}  // namespace

void UpsExchange::ReleaseRequests() const {
  for (CScanTag* record : tags) FwReleaseRequest(record);
}

CUpsChannel::CUpsChannel(kit::ChannelSlot slot, TrapListener* traps)
    : LinkChannel(std::move(slot), kRules), m_traps(traps), m_generation(kit::HandToServer(Context()), [] {
        CString text;
        text.LoadString(strings::kGenerationFailed);
        return text;
      }()) {}

// Records still waiting were taken by Serve but never answered, so they are handed back here.
// Those of an exchange in flight are no longer in m_batches and are not touched by this loop.
CUpsChannel::~CUpsChannel() {
  for (auto& [device, batch] : m_batches) {
    for (CScanTag* record : batch) FwReleaseRequest(record);
  }
}

// Looks at one device a call. The null after the last device resets the index and uses up a call:
// with three devices, every fourth call checks nothing. While a device waits for generation no
// other is looked at, so the pending one is not overwritten.
void CUpsChannel::CheckNextDevice() {
  if (Channel() == nullptr || m_generateFor != nullptr) return;
  CDevice* device = Channel()->GetDevice(m_checkIndex++);
  if (device == nullptr) {
    m_checkIndex = 0;
    return;
  }
  auto* prop = dynamic_cast<CUpsDeviceProp*>(device->GetCustomProp());
  if (prop == nullptr) return;
  const int model = device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  if (prop->NoteDevice(model, device->GetIntId(), device->GetRefCount() != 0)) m_generateFor = device;
}

// Poll runs first, so a job that has ended can make room for the next one in the same tick. A
// device set in m_generateFor stays there until the job is free, and the pointer is cleared before
// the run so that another device can be noted.
bool CUpsChannel::EveryTick() {
  m_generation.Poll();
  if (!Busy()) CheckNextDevice();
  if (m_generateFor != nullptr && !m_generation.Busy()) {
    CDevice* device = std::exchange(m_generateFor, nullptr);
    const int model = device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
    // The job captures the model number rather than the device. For any model but the 1609 it adds
    // no tags and still reports success.
    m_generation.Run(device, [model](CTagDatabaseContainer& tags) {
      if (model == kModel1609) {
        kit::TagBuilder builder(tags, false);
        GenerateUpsTags(builder);
      }
      return true;
    });
  }
  return true;
}

// Reads no network data: the value comes from the last answer stored for the tag's column and row.
// The range test must come before the array access. Where no row is stored, lastReadGood is
// cleared, and ServeMember uses that to tell a missing row from a value.
void CUpsChannel::DecodeTagValue(CScanTag* record) {
  const UpsTagFields& fields = Fields(*record);
  const auto column = m_columns.find({record->device, fields.oid});
  if (column == m_columns.end() || fields.index > kMaxIndex || !column->second.rows[fields.index]) {
    record->flags.lastReadGood = false;
    return;
  }
  const snmp::CSnmpVarBind& binding = *column->second.rows[fields.index];
  Fields(*record).berType = binding.type;
  SetValue(*record, ValueOf(binding, record->dataType));
}

// The order of the tests matters. A write to a table row also has an index, so writes are taken
// out before the member test, or they would be answered as reads. What is left at the end is a
// plain scalar read, which waits for its batch; a batch that does not fill up goes out through
// AfterRequests or StartOwnWork.
void CUpsChannel::Serve(CScanTag& record) {
  const UpsTagFields& fields = Fields(record);
  if (fields.oid == 0 || record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  if (record.flags.writeRequest) return StartWrite(record);
  if (record.flags.blockRecord) return StartBlockWalk(record);
  if (fields.trapValue) return ServeTrapValue(record);
  if (fields.index != 0) return ServeMember(record);
  std::vector<CScanTag*>& batch = m_batches[record.device];
  batch.push_back(&record);
  // A full batch ends the requests taken: the batch of the device numbered lowest goes.
  if (batch.size() >= ItemLimit(record.device)) SendNextBatch();
}

bool CUpsChannel::SendNextBatch() {
  if (Busy()) return true;
  auto next = m_batches.end();
  for (auto it = m_batches.begin(); it != m_batches.end(); ++it) {
    // Emptied batches stay in the map, so they have to be passed over here. The driver number
    // decides between the others because the map itself is ordered by pointer, which says nothing
    // about the devices.
    if (it->second.empty()) continue;
    if (next == m_batches.end() || it->first->GetDriverNum() < next->first->GetDriverNum()) next = it;
  }
  if (next == m_batches.end()) return false;
  std::vector<CScanTag*>& waiting = next->second;
  // With a limit of 10 and 12 records waiting, the first 10 go now and 2 stay for a later
  // exchange. The records leave the queue before the send, so none is held in two places.
  const std::size_t count = std::min(waiting.size(), ItemLimit(next->first));
  Exchange exchange;
  exchange.tags.assign(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count));
  waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count));
  if (Prepare(exchange, *exchange.tags.front()) && Start(exchange)) return true;
  // Start takes its exchange by value, so the tag list here is still whole after a failed start
  // and each record gets its report.
  for (CScanTag* record : exchange.tags) ReportTagFailure(*record, kNotSent, false);
  return false;
}

// Takes one of three routes. A table row is reached by walking, so row 3 costs three
// GetNextRequests before the set; a scalar whose syntax an earlier reply gave is set at once; any
// other scalar is asked for first.
void CUpsChannel::StartWrite(CScanTag& record) {
  Exchange exchange;
  exchange.write = true;
  exchange.tags = {&record};
  exchange.current = ArcsOf(record);
  const UpsTagFields& fields = Fields(record);
  if (fields.index != 0) {
    exchange.step = Step::Walk;
    exchange.stepsLeft = fields.index;
    exchange.stepNumber = 1;
  } else if (fields.berType != 0) {
    exchange.step = Step::Set;
    const std::optional<Bytes> element = WriteElementOf(record);
    if (!element) return FailWrite(record);
    exchange.writeElement = *element;
  } else {
    exchange.step = Step::Learn;
  }
  if (!Prepare(exchange, record) || !Start(exchange)) FailWrite(record);
}

// Members in rows 2 and 5 give a walk of five steps, since a row can only be reached through those
// before it. Each member fetched is released again inside the loop. A block with no row above 0 is
// completed without sending anything.
void CUpsChannel::StartBlockWalk(CScanTag& block) {
  int highest = 0;
  for (int i = 0;; ++i) {
    CScanTag* member = FwGetBlockMember(&block, i);
    if (member == nullptr) break;
    highest = std::max<int>(highest, Fields(*member).index);
    FwReleaseBlock(member);
  }
  if (highest == 0) {
    FwReadSucceeded(&block, false);
    return;
  }
  Exchange exchange;
  exchange.step = Step::Walk;
  exchange.tags = {&block};
  exchange.current = ArcsOf(block);
  exchange.stepsLeft = highest;
  exchange.stepNumber = 1;
  if (!Prepare(exchange, block) || !Start(exchange)) ReportBlockFailure(block, kNotSent, PostsNoSuchName(block.device));
}

// The device is registered with the listener on each read, not once at start-up. The value is
// replaced only when the trap store reports something fresh, but the request is answered in every
// case, even without settings or a usable address.
void CUpsChannel::ServeTrapValue(CScanTag& record) {
  auto* prop = dynamic_cast<CUpsDeviceProp*>(record.device->GetCustomProp());
  if (prop != nullptr) {
    const auto address = DeviceAddressOf(record.device->GetStringId() != nullptr ? record.device->GetStringId() : u"");
    if (m_traps != nullptr && address) m_traps->Watch(*address, prop->Traps());
    const TrapRead read = prop->Traps()->Read(&record, ArcsOf(record));
    if (read.fresh) SetValue(record, {read.text, read.number});
  }
  FwTagUpdate(&record, false, nullptr, nullptr);
}

void CUpsChannel::ServeMember(CScanTag& record) {
  if (record.flags.lastReadGood) DecodeTagValue(&record);
  // Tested a second time because DecodeTagValue clears the flag when the row is not stored.
  if (record.flags.lastReadGood) {
    FwTagUpdate(&record, true, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
}

// Must succeed before Start, which uses exchange.device without a check. A missing ID is treated
// as empty text, and any protocol setting other than TCP means UDP.
bool CUpsChannel::Prepare(Exchange& exchange, CScanTag& record) {
  CDevice* device = record.device;
  const WCHAR* id = device != nullptr ? device->GetStringId() : nullptr;
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  if (!address) return false;
  const UpsDeviceSettings settings = SettingsOf(device);
  exchange.device = device;
  exchange.udp = settings.protocol != kProtocolTcp;
  exchange.target = kit::LinkTargetOf(Channel(), *device, {*address, settings.port});
  return true;
}

Bytes CUpsChannel::Encode(const Exchange& exchange) const {
  const std::uint32_t requestId = exchange.requestId;
  const Bytes community = CommunityOctets(SettingsOf(exchange.device));
  switch (exchange.step) {
    case Step::Batch: {
      std::vector<Arcs> names;
      for (const CScanTag* record : exchange.tags) names.push_back(ArcsOf(*record));
      return EncodeGet(snmp::kGetRequest, community, requestId, names);
    }
    case Step::Learn:
      return EncodeGet(snmp::kGetRequest, community, requestId, std::span(&exchange.current, 1));
    case Step::Walk:
      return EncodeGet(snmp::kGetNextRequest, community, requestId, std::span(&exchange.current, 1));
    case Step::Set:
      return EncodeSet(community, requestId, exchange.current, exchange.writeElement);
  }
  return {};
}

bool CUpsChannel::Start(Exchange exchange) {
  // The ID has to be drawn before Encode, which writes it into the message. Each step of a walk or
  // write gets a new one, while SendAttempt sends the stored bytes, so repeated attempts carry the
  // same ID and any of their replies fits.
  exchange.requestId = m_requestIds.Next();
  exchange.request = Encode(exchange);
  if (exchange.request.empty()) return false;
  CDevice& device = *exchange.device;
  LinkChannel::Start(std::move(exchange), device, device.GetDriverNum());
  return true;
}

bool CUpsChannel::SendAttempt(Exchange& exchange, UpsLink& link) {
  return link.For(exchange.udp, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, exchange.request, exchange.target.timeoutMs);
}

void CUpsChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  const UpsResponse response = ReadResponse(frame);
  // The ID test keeps a late answer to an earlier request from being taken as the result of the
  // current step.
  if (response.refusal != 0 || response.requestId != Current().requestId) {
    // A reply that is no usable GetResponse uses an attempt.
    RetryNow();
    return;
  }
  switch (Current().step) {
    case Step::Batch:
      CompleteBatch(response);
      return;
    case Step::Learn:
    case Step::Walk:
      CompleteWalkStep(response);
      return;
    case Step::Set:
      CompleteSet(response);
      return;
  }
}

// Running out of attempts is the one failure here that also closes the device's link; an error
// status from the agent leaves it open.
void CUpsChannel::OnSpent(Exchange done) {
  LinkOf(done.device->GetDriverNum()).CloseSoon();
  Fail(done, kNoUsableReply);
}

void CUpsChannel::Fail(const Exchange& done, std::uint32_t code) {
  const bool post = PostsNoSuchName(done.device);
  // The write test comes first because a write may also be in its Walk step, and its record is
  // then a single tag, not a block.
  if (done.write) {
    FailWrite(*done.tags.front());
  } else if (done.step == Step::Walk) {
    ReportBlockFailure(*done.tags.front(), code, post);
  } else {
    for (CScanTag* record : done.tags) ReportTagFailure(*record, code, post);
  }
}

void CUpsChannel::FailWrite(CScanTag& record) { FwCompleteWrite(&record, false, true, kOwnWriteHandles, true); }

void CUpsChannel::CompleteBatch(const UpsResponse& response) {
  if (response.errorStatus != 0) {
    const std::size_t k = response.errorIndex;
    // The agent counts objects from 1, so 0 or a number beyond the batch names none of them, and
    // the whole batch fails with the status.
    if (k == 0 || k > Current().tags.size()) {
      Fail(Finish(), response.errorStatus);
      return;
    }
    Exchange done = Finish();
    // The k-th object failed; the others are asked again, first.
    CScanTag* failed = done.tags[k - 1];
    // An SNMPv1 error reply brings no values for the other objects either. With A, B and C asked
    // and index 2, B is reported while A and C return to the front of the queue. Each such round
    // removes one record, so the repeats come to an end.
    done.tags.erase(done.tags.begin() + static_cast<std::ptrdiff_t>(k - 1));
    std::vector<CScanTag*>& waiting = m_batches[done.device];
    waiting.insert(waiting.begin(), done.tags.begin(), done.tags.end());
    ReportTagFailure(*failed, response.errorStatus, PostsNoSuchName(done.device));
    return;
  }
  const Exchange done = Finish();
  for (std::size_t i = 0; i < done.tags.size(); ++i) {
    CScanTag& record = *done.tags[i];
    // Bindings are matched to tags by position. When the agent returns fewer than were asked for,
    // the tags left over get a mismatch instead of reading past the list.
    if (i >= response.bindings.size()) {
      ReportTagFailure(record, kDataMismatch, false);
      continue;
    }
    const snmp::CSnmpVarBind& binding = response.bindings[i];
    UpsTagFields& fields = Fields(record);
    // Keeping the syntax lets a later write skip the Learn step, and clearing the mark lets the
    // next failure be logged again.
    fields.berType = binding.type;
    fields.errorReported = false;
    SetValue(record, ValueOf(binding, record.dataType));
    FwTagUpdate(&record, true, nullptr, nullptr);
    FwSetDeviceError(&record, false, false);
  }
}

void CUpsChannel::CompleteWalkStep(const UpsResponse& response) {
  if (response.errorStatus != 0 || response.bindings.empty()) {
    Fail(Finish(), response.errorStatus != 0 ? response.errorStatus : kDataMismatch);
    return;
  }
  Exchange done = Finish();
  const snmp::CSnmpVarBind& binding = response.bindings.front();
  CScanTag& record = *done.tags.front();
  if (done.step == Step::Learn) {
    Fields(record).berType = binding.type;
    ContinueWrite(done);
    return;
  }
  // The walk goes on from the object the agent returned, whatever it is.
  done.current = binding.name;
  if (done.write) {
    // Only the last answer is the row to be written, so the syntax of the rows passed on the way
    // is ignored.
    if (done.stepsLeft == 1) Fields(record).berType = binding.type;
  } else if (done.stepNumber >= 1 && done.stepNumber <= kMaxIndex) {
    m_columns[{done.device, Fields(record).oid}].rows[static_cast<std::size_t>(done.stepNumber)] = binding;
  }
  // A walk to row 3 begins with stepsLeft 3 and stepNumber 1: its answers go to rows 1, 2 and 3
  // while stepsLeft falls to 0. Start gets a copy, so done and record can still be used if it
  // fails.
  if (--done.stepsLeft > 0) {
    ++done.stepNumber;
    if (Start(done)) return;
    if (done.write) {
      FailWrite(record);
    } else {
      ReportBlockFailure(record, kNotSent, PostsNoSuchName(done.device));
    }
    return;
  }
  if (done.write) {
    ContinueWrite(done);
    return;
  }
  Fields(record).errorReported = false;
  FwReadSucceeded(&record, true);
}

// The request points where the last step left exchange.current: at the tag's own object after
// Learn, or at the object the agent returned last after a walk.
void CUpsChannel::ContinueWrite(Exchange& exchange) {
  CScanTag& record = *exchange.tags.front();
  const std::optional<Bytes> element = WriteElementOf(record);
  if (!element) {
    FailWrite(record);
    return;
  }
  exchange.step = Step::Set;
  exchange.writeElement = *element;
  if (!Start(exchange)) FailWrite(record);
}

void CUpsChannel::CompleteSet(const UpsResponse& response) {
  const Exchange done = Finish();
  CScanTag& record = *done.tags.front();
  // A refused set fails the write alone; no device error is raised, because the agent did answer.
  if (response.errorStatus != 0) {
    FailWrite(record);
    return;
  }
  FwCompleteWrite(&record, true, true, kOwnWriteHandles, true);
  FwSetDeviceError(&record, false, false);
}

}  // namespace nx::upsnet
