/*
 * Serves one channel's tags by turning them into exchanges and judging the replies. Serve starts
 * an exchange at once for memory-map requests and engine writes, while engine reads gather in
 * m_waiting until StartBatch takes those of one device. SendAttempt encodes what the current step
 * asks for and tells the link which reply to expect; JudgeReply then retries, slips in a power-up
 * clear, or ends the exchange. Finish hands the exchange over, and from then on its tags must be
 * completed, refused or invalidated from that copy. The flags in m_logs and the tag fields keep
 * repeated failures from filling the log.
 */
#include "drivers/plc_protocols/drv_opto22_tcp/channel.h"

#include <algorithm>
#include <cstring>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/plc_protocols/drv_opto22_tcp/bdb_import.h"
#include "drivers/plc_protocols/drv_opto22_tcp/engine_values.h"
#include "drivers/plc_protocols/drv_opto22_tcp/mmio_values.h"
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"
#include "drivers/plc_protocols/drv_opto22_tcp/tag_fields.h"
#include "drivers/protocols/opto22_engine/commands.h"
#include "drivers/protocols/opto22_engine/replies.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::opto22 {
namespace {

namespace mmp = protocols::optommp;
namespace engine = protocols::opto22_engine;
using Step = OptoExchange::Step;

// At this length TakesRequests turns new requests away and StartOwnWork begins to send batches.
constexpr std::size_t kMaxWaiting = 8192;
constexpr std::uint32_t kMaxBatchBytes = 1024;

struct TagTexts {
  CString address;
  CString device;
};
TagTexts TextsOf(CScanTag& record) {
  TagTexts texts{CString(record.tag != nullptr ? record.tag->GetAddress() : u""), {}};
  record.GetDeviceName(texts.device);
  return texts;
}

CString DeviceName(CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// A read's failure logged once until the tag reads well again.
void LogReadOnce(CScanTag& record, UINT id, const WCHAR* area = nullptr, int code = 0) {
  OptoTagFields& fields = FieldsOf(record);
  if (fields.failureLogged) return;
  fields.failureLogged = true;
  const TagTexts texts = TextsOf(record);
  // The two forms match two kinds of message: a refusal names the area and its code, while a
  // missing object or unexpected data has only the address and the device.
  if (area != nullptr) {
    FwLogMessage(id, static_cast<const WCHAR*>(texts.address), static_cast<const WCHAR*>(texts.device), area, code);
  } else {
    FwLogMessage(id, static_cast<const WCHAR*>(texts.address), static_cast<const WCHAR*>(texts.device));
  }
}

// Unlike read failures, each refused write is logged; no flag holds back a repetition.
void LogWriteFailed(CScanTag& record, const WCHAR* area, int code) {
  const TagTexts texts = TextsOf(record);
  FwLogMessage(strings::kWriteFailed, static_cast<const WCHAR*>(texts.address), static_cast<const WCHAR*>(texts.device),
               area, code);
}

// A request the device refused: a read fails (not counted as the device not responding), a
// write is reported failed.
void Refused(CScanTag& record) {
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, false, kOwnWriteHandles, false);
  } else {
    FwReadFailed(&record, true, false);
  }
}

void ReadWell(CScanTag& record) {
  // Clearing the flag lets the tag's next failure be logged again. Tags of a batch do the same in
  // CompleteBatch, which ends them through FwTagUpdate instead.
  FieldsOf(record).failureLogged = false;
  FwReadSucceeded(&record, true);
}

std::optional<net::Endpoint> UnitEndpoint(CDevice& device, std::uint16_t port) {
  const WCHAR* id = device.GetStringId();
  const auto octets = DeviceOctets(id != nullptr ? id : u"");
  if (!octets) return std::nullopt;
  return net::Endpoint{.address = (*octets)[0] << 24 | (*octets)[1] << 16 | (*octets)[2] << 8 | (*octets)[3],
                       .port = port};
}

CString FileExceptionText() {
  CString text;
  text.LoadString(strings::kFileException);
  return text;
}

}  // namespace

// An exchange holds either a single record or a batch, so one of the two lines has nothing to do.
void OptoExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
  for (CScanTag* tag : batch) FwReleaseRequest(tag);
}

COptoChannel::COptoChannel(kit::ChannelSlot slot)
    : LinkChannel(std::move(slot)), m_generation(kit::HandToServer(Context()), FileExceptionText()) {}

COptoChannel::~COptoChannel() {
  // Waiting reads belong to no exchange yet, so ReleaseRequests cannot reach them and they are
  // released here.
  for (CScanTag* tag : m_waiting) FwReleaseRequest(tag);
}

// Takes a member's value out of the tag data already in memory, without any traffic. Without data
// or a readable address the tag stays as it was; bytes that do not decode mark the last read as
// not good.
void COptoChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  const auto address = AddressOf(*record);
  if (data == nullptr || !address) return;
  // A negative size is raised to 0 first, as the cast would turn it into a huge length.
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(std::max(0, record->dataSize)));
  if (!DecodeBlockMember(*address, record->dataType, bytes, record->value)) record->flags.lastReadGood = false;
}

void COptoChannel::Serve(CScanTag& record) {
  auto address = AddressOf(record);
  // Without a device or a readable address no request can ever be built, so the tag is deactivated
  // rather than failed.
  if (record.device == nullptr || !address) {
    FwDeactivateTag(&record);
    return;
  }
  if (address->kind == AddressKind::Mmio) {
    ServeMemoryMap(record, std::move(*address));
  } else if (record.flags.writeRequest) {
    ServeEngineWrite(record, std::move(*address));
  } else {
    // The list keeps the pointer until StartBatch takes the tag out or the destructor releases it.
    m_waiting.push_back(&record);
  }
}

void COptoChannel::ServeMemoryMap(CScanTag& record, OptoAddress address) {
  const bool write = record.flags.writeRequest;
  // A read that need not go to the device is answered from its block, with DecodeTagValue picking
  // out the member's value.
  if (!write && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  // Reading a write-only item sends nothing: the tag is updated as after a good batch read, its
  // value untouched.
  if (!write && address.writeOnly) {
    FwTagUpdate(&record, true, nullptr, nullptr);
    return;
  }
  CDevice& device = *record.device;
  const OptoSettings settings = SettingsOf(device.GetCustomProp());
  const auto endpoint = UnitEndpoint(device, settings.ioUnitPort);
  auto request = write ? WriteRequestOf(record, address) : ReadRequestOf(record, address);
  if (!endpoint || !request) {
    kit::FailRequest(&record);
    return;
  }
  OptoExchange exchange;
  exchange.step = Step::Memory;
  exchange.record = &record;
  // The address is moved only after the request was built from it; JudgeMemoryReply needs it later
  // to decode the data.
  exchange.addresses.push_back(std::move(address));
  exchange.target = kit::LinkTargetOf(Channel(), device, *endpoint);
  exchange.udp = settings.ioUnitProtocol == kUdp;
  exchange.deviceNumber = device.GetDriverNum();
  exchange.request = std::move(*request);
  // The key joins device number and protocol, so the memory map and the engine of one device use
  // separate links.
  Start(std::move(exchange), device, LinkKeyOf(device.GetDriverNum(), LinkProtocol::MemoryMap));
}

void COptoChannel::ServeEngineWrite(CScanTag& record, OptoAddress address) {
  CDevice& device = *record.device;
  const OptoSettings settings = SettingsOf(device.GetCustomProp());
  const auto endpoint = UnitEndpoint(device, settings.controlEnginePort);
  auto command = WriteCommandOf(record, address);
  if (!endpoint || !command) {
    // A value no command writes is refused at once rather than left to time out.
    kit::FailRequest(&record);
    return;
  }
  // The udp flag stays at its default of false, since the engine is spoken to over TCP whatever
  // the I/O unit's protocol setting says.
  OptoExchange exchange;
  exchange.step = Step::Engine;
  exchange.record = &record;
  exchange.addresses.push_back(std::move(address));
  exchange.target = kit::LinkTargetOf(Channel(), device, *endpoint);
  exchange.deviceNumber = device.GetDriverNum();
  exchange.command = std::move(*command);
  Start(std::move(exchange), device, LinkKeyOf(device.GetDriverNum(), LinkProtocol::Engine));
}

bool COptoChannel::EveryTick() {
  m_generation.Poll();
  // The wish to import stays set until the job accepts it, so a start that is refused is tried
  // again at the next tick. Another device asked for in the meantime takes its place.
  if (m_importFor != nullptr) {
    CDevice* device = m_importFor;
    // The file name is read here and copied into the job, which runs on a thread of its own.
    const CString file = SettingsOf(device->GetCustomProp()).importFile;
    const bool started = m_generation.Start(
        device, [device, file](CTagDatabaseContainer& tags) { return ImportBrowserDatabase(*device, file, tags); });
    if (started) m_importFor = nullptr;
  }
  return true;
}

bool COptoChannel::TakesRequests() { return m_waiting.size() < kMaxWaiting; }

bool COptoChannel::StartOwnWork() {
  if (m_waiting.size() < kMaxWaiting) return false;
  StartBatch();
  // StartBatch may end without an exchange, for instance for a demoted device or one without an
  // endpoint, so Busy tells whether work was really started.
  return Busy();
}

// The loop ends because each StartBatch takes at least the front tag off the list: it is batched,
// deactivated or invalidated. When one device yields no exchange, the next one gets its turn.
void COptoChannel::AfterRequests() {
  while (!Busy() && !m_waiting.empty()) StartBatch();
}

void COptoChannel::StartBatch() {
  // The list must not be empty here; both callers see to that. The tag that has waited longest
  // picks the device.
  CDevice* device = m_waiting.front()->device;
  // All waiting tags of a demoted device are invalidated in one go, so they do not hold up the
  // other devices. The rest keep their order.
  if (device->IsDemoted()) {
    std::vector<CScanTag*> kept;
    for (CScanTag* tag : m_waiting) {
      if (tag->device == device) {
        FwTagInvalidate(tag, nullptr, nullptr);
      } else {
        kept.push_back(tag);
      }
    }
    m_waiting = std::move(kept);
    return;
  }
  OptoExchange exchange;
  exchange.step = Step::Engine;
  exchange.deviceNumber = device->GetDriverNum();
  std::uint32_t bytes = 0;
  std::vector<CScanTag*> kept;
  bool full = false;
  for (CScanTag* tag : m_waiting) {
    // Once the batch is full, later tags of the device stay waiting even if they are small, which
    // keeps the reads in order.
    if (tag->device != device || full) {
      kept.push_back(tag);
      continue;
    }
    auto address = AddressOf(*tag);
    // An unreadable address takes no place in the batch, and its tag leaves the list.
    if (!address) {
      FwDeactivateTag(tag);
      continue;
    }
    // A tag joins while the batch holds fewer than 1024 bytes: a string (counting all of them)
    // that leads a batch is read alone.
    if (exchange.batch.size() == engine::kMaxBatchObjects || bytes >= kMaxBatchBytes) {
      full = true;
      kept.push_back(tag);
      continue;
    }
    // The size was tested before this tag is added, so the last one may overshoot: at 1000 bytes a
    // tag of 200 still joins and makes 1200, and the device's next tag then waits.
    bytes += BatchBytesOf(*address);
    exchange.batch.push_back(tag);
    // Tags and addresses are pushed in pairs, since CompleteBatch matches tag, address and
    // returned object by the same index.
    exchange.addresses.push_back(std::move(*address));
  }
  // The list is replaced before the exchange starts or its tags fail, so no tag is both waiting
  // and in a batch.
  m_waiting = std::move(kept);
  if (exchange.batch.empty()) return;
  const OptoSettings settings = SettingsOf(device->GetCustomProp());
  const auto endpoint = UnitEndpoint(*device, settings.controlEnginePort);
  if (!endpoint) {
    for (CScanTag* tag : exchange.batch) kit::FailRequest(tag);
    return;
  }
  exchange.target = kit::LinkTargetOf(Channel(), *device, *endpoint);
  Start(std::move(exchange), *device, LinkKeyOf(device->GetDriverNum(), LinkProtocol::Engine));
}

bool COptoChannel::SendAttempt(OptoExchange& exchange, OptoLink& link) {
  OptoLinkParts& parts = link.Parts();
  // Each attempt gets a new label, a repetition too, so that a late response to an earlier
  // memory-map attempt is not taken for this one's. Expect must be set before the request goes
  // out, as it describes the reply to match.
  parts.label = mmp::NextLabel(parts.label);
  mmp::Bytes frame;
  switch (exchange.step) {
    case Step::Memory:
      exchange.request.label = parts.label;
      frame = mmp::Encode(exchange.request);
      parts.Expect({.protocol = LinkProtocol::MemoryMap,
                    .responseBytes = mmp::ResponseBytes(exchange.request),
                    .datagram = exchange.udp});
      break;
    case Step::MemoryClear: {
      // The clear is built in a local request. The exchange's own request stays as it is, ready to
      // go again once the clear succeeds.
      const mmp::Request clear = mmp::PowerUpClear(parts.label);
      frame = mmp::Encode(clear);
      parts.Expect(
          {.protocol = LinkProtocol::MemoryMap, .responseBytes = mmp::ResponseBytes(clear), .datagram = exchange.udp});
      break;
    }
    case Step::Engine: {
      std::string command = exchange.command;
      // A write is answered with a mere status; only a batch read brings objects back, so the
      // expected kind changes below.
      auto kind = engine::ReplyKind::Status;
      if (!exchange.batch.empty()) {
        std::vector<std::string> references;
        for (const OptoAddress& address : exchange.addresses) references.push_back(BatchReferenceOf(address));
        // The number is kept in the exchange because CompleteBatch needs it to take the reply
        // apart. It changes with each attempt.
        exchange.batchNumber = parts.label;
        command = engine::BatchReadCommand(exchange.batchNumber, references);
        kind = engine::ReplyKind::Batch;
      }
      frame.assign(command.begin(), command.end());
      parts.Expect({.protocol = LinkProtocol::Engine, .kind = kind, .batchNumber = exchange.batchNumber});
      break;
    }
    case Step::EngineClear: {
      const std::string command = engine::PowerUpClearCommand();
      frame.assign(command.begin(), command.end());
      parts.Expect({.protocol = LinkProtocol::Engine, .kind = engine::ReplyKind::Status});
      break;
    }
  }
  return link.For(exchange.udp, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, frame, exchange.target.timeoutMs);
}

void COptoChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  const Step step = Current().step;
  if (step == Step::Memory || step == Step::MemoryClear) {
    JudgeMemoryReply(frame);
  } else {
    JudgeEngineReply(frame);
  }
}

void COptoChannel::JudgeMemoryReply(std::span<const std::uint8_t> frame) {
  OptoExchange& exchange = Current();
  const mmp::Request asked =
      exchange.step == Step::Memory ? exchange.request : mmp::PowerUpClear(exchange.request.label);
  // The link's matcher has dropped responses of other labels.
  mmp::Request judged = asked;
  // The label sits in the upper six bits of the third byte: 0x2C gives 11. Taking it from the
  // frame itself leaves CheckResponse to judge everything else; a frame too short to have one gets
  // 0.
  judged.label = static_cast<std::uint8_t>(frame.size() > 2 ? frame[2] >> 2 : 0);
  const mmp::Response response = mmp::CheckResponse(judged, frame);
  if (response.cause != mmp::ResponseCause::Ok) {
    // A response that does not fit the request keeps the exchange current and is asked for again;
    // no tag hears of it.
    RetryNow();
    return;
  }
  DeviceLog& log = m_logs[exchange.deviceNumber];
  if (exchange.step == Step::MemoryClear) {
    // After a good clear the original request goes again under a new label. The cleared flag stays
    // set, so a second code 4 ends in the refusal below instead of a loop of clears.
    if (response.code == 0) {
      log.memoryClearFailed = false;
      exchange.step = Step::Memory;
      SendAgain();
      return;
    }
    // Finish takes the exchange away, so from here on the code uses only its own copy, not the
    // reference from Current.
    const OptoExchange done = Finish();
    if (!log.memoryClearFailed) {
      log.memoryClearFailed = true;
      FwLogMessage(strings::kMmioPowerUpClearFailed, static_cast<const WCHAR*>(DeviceName(*done.record)),
                   static_cast<int>(response.code));
    }
    Refused(*done.record);
    return;
  }
  if (response.code == mmp::kPowerUpClearExpected && !exchange.cleared) {
    exchange.cleared = true;
    exchange.step = Step::MemoryClear;
    SendAgain();
    return;
  }
  if (response.code != 0) {
    RefuseMemoryRequest(Finish(), response.code);
    return;
  }
  // The data is copied before Finish, so the steps below work on bytes of their own.
  const std::vector<std::uint8_t> data(response.data.begin(), response.data.end());
  const OptoExchange done = Finish();
  CScanTag& record = *done.record;
  if (record.flags.writeRequest) {
    kit::CompleteWriteWith(&record, {});
  } else if (record.flags.blockRecord) {
    auto* block = static_cast<std::uint8_t*>(FwGetTagData(&record));
    if (block == nullptr) {
      FwReadFailed(&record, true, false);
      return;
    }
    // The smaller size wins: 64 bytes for a block of 60 copy 60, while 40 bytes leave the last 20
    // as they were. Members get their values from this buffer later, through DecodeTagValue.
    std::memcpy(block, data.data(), std::min(data.size(), static_cast<std::size_t>(std::max(0, record.dataSize))));
    ReadWell(record);
  } else if (DecodeOwnRead(done.addresses.front(), record.dataType, data, record.value)) {
    ReadWell(record);
  } else {
    FwReadFailed(&record, true, false);
  }
}

void COptoChannel::RefuseMemoryRequest(const OptoExchange& done, std::uint8_t code) {
  CScanTag& record = *done.record;
  if (record.flags.writeRequest) {
    LogWriteFailed(record, u"MMIO", code);
  } else if (record.flags.blockRecord) {
    // A block's message gives its size and start address instead of a tag address. It shares the
    // flag with single reads, so ReadWell rearms it as well.
    OptoTagFields& fields = FieldsOf(record);
    if (!fields.failureLogged) {
      fields.failureLogged = true;
      FwLogMessage(strings::kBlockReadFailed, record.dataSize, static_cast<unsigned>(done.request.address),
                   static_cast<const WCHAR*>(DeviceName(record)), u"MMIO", static_cast<int>(code));
    }
  } else {
    LogReadOnce(record, strings::kReadFailed, u"MMIO", code);
  }
  Refused(record);
}

void COptoChannel::JudgeEngineReply(std::span<const std::uint8_t> frame) {
  OptoExchange& exchange = Current();
  const std::int16_t status = engine::ReplyStatus(frame);
  DeviceLog& log = m_logs[exchange.deviceNumber];
  if (exchange.step == Step::EngineClear) {
    if (status == 0) {
      // As with the memory map, the command or batch goes again after the clear, and a second -4
      // is treated as a plain failure.
      log.engineClearFailed = false;
      exchange.step = Step::Engine;
      SendAgain();
      return;
    }
    const OptoExchange done = Finish();
    if (!log.engineClearFailed) {
      log.engineClearFailed = true;
      // An engine write has its record, a batch its first tag. The batch cannot be empty here,
      // because StartBatch starts no exchange without tags.
      FwLogMessage(strings::kEnginePowerUpClearFailed,
                   static_cast<const WCHAR*>(DeviceName(done.record != nullptr ? *done.record : *done.batch.front())),
                   static_cast<int>(status));
    }
    if (done.record != nullptr) Refused(*done.record);
    for (CScanTag* tag : done.batch) Refused(*tag);
    return;
  }
  if (status == engine::kPowerUpClearExpected && !exchange.cleared) {
    exchange.cleared = true;
    exchange.step = Step::EngineClear;
    SendAgain();
    return;
  }
  const OptoExchange done = Finish();
  if (done.record != nullptr) {
    if (status != 0) {
      LogWriteFailed(*done.record, u"CONT", status);
      Refused(*done.record);
    } else {
      kit::CompleteWriteWith(done.record, {});
    }
    return;
  }
  // This status speaks for the whole batch, so every tag in it is refused, but the message is
  // logged once for the device, not once for each tag.
  if (status != 0) {
    if (!log.batchFailed) {
      log.batchFailed = true;
      FwLogMessage(strings::kBatchFailed, static_cast<const WCHAR*>(DeviceName(*done.batch.front())),
                   static_cast<int>(status));
    }
    for (CScanTag* tag : done.batch) Refused(*tag);
    return;
  }
  // Only a batch that succeeds rearms the message; a good write leaves the flag alone.
  log.batchFailed = false;
  CompleteBatch(done, frame);
}

void COptoChannel::CompleteBatch(const OptoExchange& done, std::span<const std::uint8_t> reply) {
  const auto objects = engine::BatchObjects(reply, done.batchNumber, done.batch.size());
  for (std::size_t i = 0; i < done.batch.size(); ++i) {
    CScanTag& tag = *done.batch[i];
    // The reply may hold fewer objects than were asked for: with 14 objects for 16 tags, the last
    // two are invalidated without a message.
    if (i >= objects.size()) {
      FwTagInvalidate(&tag, nullptr, nullptr);
    } else if (objects[i].missing) {
      // A missing or undecodable object costs only its own tag; the others in the batch still get
      // their values.
      LogReadOnce(tag, strings::kObjectMissing);
      FwTagInvalidate(&tag, nullptr, nullptr);
    } else if (!DecodeObject(done.addresses[i], tag.dataType, objects[i].data, tag.value)) {
      LogReadOnce(tag, strings::kUnexpectedData);
      FwTagInvalidate(&tag, nullptr, nullptr);
    } else {
      FieldsOf(tag).failureLogged = false;
      FwTagUpdate(&tag, true, nullptr, nullptr);
    }
  }
}

void COptoChannel::OnSpent(OptoExchange done) {
  kit::FailRequest(done.record);
  // Tags of a batch fail one by one, through the same call that ends requests which could not be
  // built.
  for (CScanTag* tag : done.batch) kit::FailRequest(tag);
}

}  // namespace nx::opto22
