/*
 * Runs one channel as a step machine with a single exchange at a time, for a tag request or for
 * tag generation. Tick and OnOutcome call Pump, which takes requests; Serve aims the connections
 * in Prepare, and DoStep picks the next frame for Post. The reply returns through OnOutcome to
 * Complete, which posts a further step or ends the tag. Per-device state (layout, images,
 * watchdog, pending refresh) outlives the tags, so one image read can serve many of them.
 * m_device, m_record, m_step and m_readBeforeWrite describe the exchange under way and must be set
 * before posting.
 */
#include "drivers/adkoyo/drv_ad_ebc/engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/common/ethernet_device_id.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/adkoyo/drv_ad_ebc/serial_tag_values.h"
#include "drivers/adkoyo/drv_ad_ebc/strings.h"
#include "drivers/adkoyo/drv_ad_ebc/tag_fields.h"
#include "drivers/adkoyo/drv_ad_ebc/tag_generation.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"

namespace nx::ebc {

using koyo::EbcFunction;
using koyo::EbcResult;

namespace {

constexpr int kOwnSlotFormat0 = 15;
constexpr int kOwnSlotFormat1 = 254;
// This status lies within the range IsErrorCode accepts, so it is handled as an error code and
// also makes the device's next step a refresh.
constexpr std::uint16_t kRefreshStatus = 154;
constexpr DWORD kMinRefreshTimeoutMs = 300;
constexpr const WCHAR* kImageBlockText = u"<I/O Block>";

// Milliseconds on the steady clock, from 1 (0 marks a time that is not set).
std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + 1;
}

// During the read that precedes a write, the request still carries its write flag but must be
// handled as a read. Code choosing a frame asks this function; code ending the tag looks at the
// flag itself.
bool IsWrite(const CScanTag& record, bool readBeforeWrite) { return record.flags.writeRequest && !readBeforeWrite; }

// Status words that are the device's error codes.
bool IsErrorCode(std::uint16_t status) {
  // For example 154 and 0x8001 are error codes, while 4096 is not: CompleteTagExchange answers
  // such a word by reading the module status.
  return (status >= 1 && status <= 4095) || (status >= 0x8000 && status <= 0x80FF);
}

// A tag marked ownSlot has no fixed slot number: it is 15 in format 0 and 254 otherwise. It can
// therefore be resolved only against the format in the device's configuration.
int SlotOf(const EbcTagFields& f, int format) {
  if (f.ownSlot == 0) return f.slot;
  return format == 0 ? kOwnSlotFormat0 : kOwnSlotFormat1;
}

int ScalarType(const CScanTag& record) { return kit::ScalarType(record.dataType); }

// The write value as the bytes of the tag's type, little-endian.
std::vector<std::uint8_t> ValueBytesOf(const CScanTag& record) {
  const int type = ScalarType(record);
  const double x = record.writeValue.GetDouble();
  std::uint32_t bits = 0;
  if (type == DATATYPE_FLOAT) {
    const auto f = static_cast<float>(x);
    // The float's bit pattern is copied, not its numeric value; memcpy does this without breaking
    // the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
  } else {
    bits = static_cast<std::uint32_t>(kit::TruncatedToInt64(x));
  }
  // The clamp keeps the size within the four bytes that bits holds. A two-byte 258 becomes 02 01,
  // and a two-byte -1 becomes FF FF.
  const auto size = std::clamp<UINT>(GetDataTypeSize(static_cast<DATATYPE>(type)), 1, 4);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return bytes;
}

}  // namespace

CEbcChannel::CEbcChannel(kit::ChannelSlot slot, IsReported isReported)
    : ChannelObject(std::move(slot)),
      m_isReported(std::move(isReported)),
      m_generation(kit::HandToServer(Context()), [] {
        CString text;
        text.LoadString(strings::kGenerationNoMemory);
        return text;
      }()) {
  // The loop starts last, when the members it may call back into have been built.
  m_loop.Start();
}

// The connections were built on m_loop, so they go while it still exists, before it is stopped. A
// request still held is handed back at the end, since no outcome will complete it.
CEbcChannel::~CEbcChannel() {
  m_devices.clear();
  m_loop.Stop();
  if (m_record != nullptr) FwReleaseRequest(m_record);
}

// Polling comes first, even while an exchange is out, so a finished generation is noticed. A
// waiting generation goes ahead of the tags; if it ends at once, the tags are pumped in the same
// tick.
void CEbcChannel::Tick(DWORD) {
  m_generation.Poll();
  if (m_record != nullptr || m_generating != nullptr) return;
  if (m_generateFor != nullptr && !m_generation.Busy()) {
    StartGeneration();
    if (m_generating != nullptr) return;
  }
  Pump();
}

// ---- tag generation ----

// The generation takes the channel's exchange as a tag request does, so that it never waits
// behind a tag's requests nor they behind it longer than its two exchanges.
void CEbcChannel::StartGeneration() {
  // Taking the device out of m_generateFor here means a failed start is not repeated at each tick.
  CDevice* device = std::exchange(m_generateFor, nullptr);
  const WCHAR* name = device->GetModel();
  const int model = name != nullptr ? ModelIndex(name) : -1;
  m_device = &DeviceOf(device);
  m_record = nullptr;
  m_readBeforeWrite = false;
  m_attempts = kit::RequestAttempts::Of(*device).Allowed();
  m_timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  if (model < 0) {
    EndGeneration(device, 0);
    return;
  }
  // For a GS drive, true aims the main connection at the generation port. The next tag's Prepare
  // aims it back, which is why both must go through Prepare.
  if (!Prepare(device, model, true) || Post(Step::Identify) != Served::Posted) {
    EndGeneration(device, strings::kGenerationNoMemory);
    return;
  }
  // Set only once a frame is out. From here Tick holds off other work and OnOutcome sends the
  // reply to the generation rather than to a tag.
  m_generating = device;
}

void CEbcChannel::CompleteGeneration(const EbcOutcome& outcome) {
  Device& d = *m_device;
  // Cleared up front and set again only if the base definition goes out. OnOutcome reads a null
  // here as the end of the generation and resumes the tags.
  CDevice* const device = std::exchange(m_generating, nullptr);
  if (m_step == Step::Identify) {
    // Whatever the identify gave, the base definition follows.
    if (Post(Step::BaseDefinition) == Served::Posted) {
      m_generating = device;
    } else {
      EndGeneration(device, 0);
    }
    return;
  }
  EbcResult result = outcome.result;
  if (result == EbcResult::Success) {
    d.format = outcome.format;
    std::optional<int> actual;
    result =
        d.config.Build(d.model, outcome.format, outcome.data, ConfigNotes(EbcFunction::ReadBaseDefinition), &actual);
    d.actualModel = actual;
    // The layout has just been rebuilt, so the times of the old images are dropped; otherwise
    // Fresh could vouch for data read before the change.
    d.imageAtMs.fill(0);
    // A GS drive names its family alone.
    const bool sameModel = actual && (*actual == d.model || (IsGsModel(*actual) && IsGsModel(d.model)));
    // From here WrongLayout covers two cases, a definition that could not be built and a base of
    // another model, and both end with the wrong-model text.
    if (result == EbcResult::Success && actual && !sameModel) result = EbcResult::WrongLayout;
  }
  switch (result) {
    case EbcResult::Success: {
      const int model = d.model;
      const EbcIoConfig& config = d.config;
      m_generation.Run(device, [&config, model](CTagDatabaseContainer& tags) {
        kit::TagBuilder builder(tags);
        // GS tags follow from the model alone, whereas module tags need the layout just read from
        // the base.
        if (IsGsModel(model)) {
          GenerateGsTags(model, builder);
        } else {
          GenerateModuleTags(config, model, builder);
        }
        return true;
      });
      return;
    }
    case EbcResult::WrongLayout:
      EndGeneration(device, strings::kGenerationWrongModel);
      return;
    case EbcResult::UnsupportedFormat:
      EndGeneration(device, strings::kGenerationUnsupportedFormat);
      return;
    default:
      EndGeneration(device, 0);
      return;
  }
}

// A failed generation: its container goes to the server with the text (none for 0).
void CEbcChannel::EndGeneration(CDevice* device, UINT failureText) {
  m_generation.Run(device, [failureText](CTagDatabaseContainer& tags) {
    if (failureText != 0) {
      CString text;
      text.LoadString(failureText);
      tags.SetMessageText(text);
    }
    return false;
  });
}

// ---- requests ----

void CEbcChannel::Pump() {
  // Requests settled without a frame are worked off in this loop, not by recursion. It ends when
  // the queue is empty or when Serve has posted, in which case m_record stays set until the
  // outcome. It is set before Serve because the steps and FailTag read it.
  while (m_record == nullptr) {
    CScanTag* record = FwGetNextRequest(Context(), 0);
    if (record == nullptr) return;
    m_record = record;
    if (!Serve(record)) m_record = nullptr;
  }
}

// Returns true only while an exchange is out for the record; on false the tag has already been
// ended. Local items are tried before Prepare, so they are answered even when the device's address
// cannot be used.
bool CEbcChannel::Serve(CScanTag* record) {
  const EbcTagFields& f = FieldsOf(*record);
  CDevice* device = record->device;
  m_device = &DeviceOf(device);
  m_readBeforeWrite = false;
  m_attempts = kit::RequestAttempts::Of(*device).Allowed();
  m_timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  if (ServeLocalItem(record)) return false;
  if (IsGsCategory(static_cast<Category>(f.category))) return ServeGs(record);
  if (!Prepare(device, f.model)) {
    kit::FailRequest(record);
    return false;
  }
  if (!m_device->heartbeatPosted) {
    // The heartbeat runs at a third of the watchdog's time-out, so 60 ms gives a beat each 20 ms
    // and one late beat does not trip it. Prepare has set watchdogMs by now, so the dereference
    // holds.
    m_device->heartbeat->StartHeartbeat(*m_device->watchdogMs / 3);
    m_device->heartbeatPosted = true;
  }
  if (record->flags.writeRequest) return ServeWrite(record);
  const Served served = DoStep(record);
  // Nothing means that no frame went and nobody ended the tag, so it is ended here. Settled and
  // FromImage have already ended it.
  if (served == Served::Nothing) FwTagInvalidate(record, nullptr, nullptr);
  return served == Served::Posted;
}

// The items answered here: a flush written false, and the DATAIN flush (which the base is never
// sent) in any case, read false afterwards and complete without a frame; an item the base has no
// read for (a flush, DATAOUT) reads its last value, or none while its device is in error.
bool CEbcChannel::ServeLocalItem(CScanTag* record) {
  const EbcTagFields& f = FieldsOf(*record);
  if (record->flags.writeRequest) {
    if (f.action == 0) return false;
    const bool on = record->writeValue.GetDouble() != 0.0;
    // A flush written true that the base does know goes on to a real exchange. Only the other
    // combinations are answered locally.
    if (f.writeCode != kLocalCode && on) return false;
    if (f.writeCode == kLocalCode && on) {
      if (SerialPortImage* port = PortOf(*record)) port->clearDataIn = true;
    }
    kit::SetNumberValue(DATATYPE_BOOLEAN, 0, record->value);
    FwCompleteWrite(record, true, false, kOwnWriteHandles, false);
    return true;
  }
  if (f.readCode != kNoCode) return false;
  if (FwGetDeviceErrorState(record->device) != FALSE) {
    FwTagInvalidate(record, nullptr, nullptr);
  } else {
    FwTagUpdate(record, false, nullptr, nullptr);
  }
  return true;
}

// A Boolean point that holds no value yet reads its image first, so that the write keeps the
// other points of its word.
bool CEbcChannel::ServeWrite(CScanTag* record) {
  const EbcTagFields& f = FieldsOf(*record);
  // So does a port setting, written into the port's configuration as last read.
  const bool builtOnImage =
      static_cast<Category>(f.category) == Category::Serial ? f.writeCode == kSerialWriteConfig : f.mask != 0;
  // With the flag up, IsWrite turns false and the steps choose a read. Once a value is held, the
  // write is built directly on the stored image.
  if (!record->flags.hasValue && builtOnImage) m_readBeforeWrite = true;
  return ContinueAfter(DoStep(record));
}

// The device's connections aimed at the device's address as it is now (a change reopens them).
// A GS drive's generation talks to its generation port.
bool CEbcChannel::Prepare(CDevice* device, int model, bool generation) {
  Device& d = *m_device;
  const EbcDeviceSettings settings = DeviceSettingsOf(device);
  const std::optional<kit::LinkTarget> target =
      TargetOf(device, generation && IsGsModel(model) ? settings.generationPort : settings.port);
  if (!target) return false;
  if (d.model != model) {
    d.model = model;
    // What the base reported was judged against the former model, so a mismatch found then must
    // not reject tags of the new one.
    d.actualModel.reset();
  }
  const DWORD watchdogMs = settings.WatchdogFor(model);
  // An unset value differs from 0: a new device gets the watchdog frame even when the watchdog is
  // off, which switches off one left running in the base.
  if (!d.watchdogMs || *d.watchdogMs != watchdogMs) {
    d.watchdogMs = watchdogMs;
    d.watchdogPending = true;
    // The heartbeat goes again at the pace of the new time-out: a watchdog turned on later
    // must not starve for want of a heartbeat.
    d.heartbeatPosted = false;
  }
  if (d.main == nullptr) {
    d.main = std::make_unique<EbcConnection>(
        m_loop, EbcConnectionHandlers{.done = InSlot(&CEbcChannel::OnOutcome), .bindFailed = BindFailedLog()});
    // The heartbeat has a connection of its own and no handlers, so its outcomes never reach
    // OnOutcome, where they would be taken for a tag's reply.
    d.heartbeat = std::make_unique<EbcConnection>(m_loop, EbcConnectionHandlers{});
  }
  d.main->Reconfigure(target->peer, target->connectTimeoutMs);
  d.heartbeat->Reconfigure(target->peer, target->connectTimeoutMs);
  return true;
}

std::optional<kit::LinkTarget> CEbcChannel::TargetOf(CDevice* device, std::uint16_t port) const {
  const WCHAR* id = device->GetStringId();
  // A string view must not be built from a null pointer, hence the substitute text for a device
  // without an ID.
  const auto address = adkoyo::ParseEthernetDeviceId(id != nullptr ? std::u16string_view(id) : u"");
  if (!address) return std::nullopt;
  return kit::LinkTargetOf(Channel(), *device, {*address, port});
}

// The state is held through a pointer, so its address stays the same as further devices are added.
// Both m_device and the log keys taken from its fields depend on that.
CEbcChannel::Device& CEbcChannel::DeviceOf(CDevice* device) {
  auto& slot = m_devices[device->GetDriverNum()];
  if (slot == nullptr) slot = std::make_unique<Device>();
  return *slot;
}

// On the loop's thread: the channel's adapter name is the server's, read without the table.
std::function<void()> CEbcChannel::BindFailedLog() const {
  return [channel = Channel()] { kit::LogBindFailed(channel, strings::kBindFailed); };
}

// ---- steps ----

// A tag's first step: a device in error or of no known configuration is identified first.
CEbcChannel::Served CEbcChannel::DoStep(CScanTag* record) {
  Device& d = *m_device;
  // A refresh the base asked for goes before anything else, whichever tag comes next.
  if (d.refreshNeeded) return Post(Step::Refresh);
  const bool inError = FwGetDeviceErrorState(record->device) != FALSE;
  if (!inError && d.config.Known()) return AfterKnown(record);
  // The layout is dropped once, on entering the error state, since the base may have been changed
  // meanwhile. Without wasInError each further tag would discard it again.
  if (inError && !d.wasInError) d.config = EbcIoConfig{};
  d.wasInError = inError;
  const bool plainRead = !record->flags.writeRequest;
  // Spares a device that has just failed. With a scan rate of 1000, a read 400 ms after the
  // failure is invalidated without a frame, and one after 1001 ms tries again. Writes are not held
  // back.
  if (plainRead && d.failedAtMs != 0 && NowMs() - d.failedAtMs <= record->scanRate) {
    FwTagInvalidate(record, nullptr, nullptr);
    return Served::Settled;
  }
  // Before identifying, a model mismatch already known settles the tag here without traffic.
  if (const Served served = Check(record); served != Served::Nothing) return served;
  return Post(Step::Identify);
}

// Continues with a known layout: the watchdog frame first if one is due, then the tag's check,
// then the frame its category needs. A Boolean write still awaiting its image gets an image read.
CEbcChannel::Served CEbcChannel::AfterKnown(CScanTag* record) {
  Device& d = *m_device;
  d.wasInError = false;
  if (d.watchdogPending) return Post(Step::Watchdog);
  d.failedAtMs = 0;
  if (const Served served = Check(record); served != Served::Nothing) return served;
  switch (static_cast<Category>(FieldsOf(*record).category)) {
    case Category::Status:
      return Post(Step::ModuleStatus);
    case Category::Serial:
      return Post(Step::Serial);
    default:
      break;
  }
  return Post(IsWrite(*record, m_readBeforeWrite) ? Step::Write : Step::Image);
}

// The tag against the device's configuration: settled when it cannot be served (the tag ended
// here), served when a read finds its image fresh.
CEbcChannel::Served CEbcChannel::Check(CScanTag* record) {
  Device& d = *m_device;
  const EbcTagFields& f = FieldsOf(*record);
  const bool write = IsWrite(*record, m_readBeforeWrite);
  // The text follows IsWrite but the ending follows the request's own flag. A read before a write
  // thus logs the read's message and still completes the write as failed.
  const auto reject = [&](UINT readId, UINT writeId) {
    LogOnce(record, write ? writeId : readId, *record);
    if (record->flags.writeRequest) {
      FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
    } else {
      FwDeactivateTag(record);
    }
    return Served::Settled;
  };
  if (d.actualModel && *d.actualModel != d.model) {
    if (record->flags.writeRequest) {
      LogOnce(record, strings::kWriteWrongModel, *record);
      FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
    } else {
      // Keyed by the device, so many reads log one message between them, while a write is logged
      // per tag. Only a read puts the device in error.
      LogOnce(&d, strings::kWrongModel, *record);
      FwSetDeviceError(record, true, false);
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return Served::Settled;
  }
  // Without a layout nothing more can be judged, so the caller goes on to fetch one.
  if (!d.config.Known()) return Served::Nothing;
  // These checks run from base to slot to kind to element, each relying on the one before; module
  // is used only after the null test.
  if (!d.config.BasePresent(f.base)) return reject(strings::kNoBase, strings::kWriteNoBase);
  const EbcModule* module = d.config.Module(f.base, SlotOf(f, d.config.Format()));
  if (module == nullptr || !module->present) return reject(strings::kNoModule, strings::kWriteNoModule);
  // A module's status is read afresh for every read of its status items, a port's items every
  // time too; a port must be the module's.
  if (static_cast<Category>(f.category) == Category::Status) return Served::Nothing;
  if (static_cast<Category>(f.category) == Category::Serial) {
    // With firstPort 1 and two ports, elements 1 and 2 pass while 0 and 3 are out of range.
    if (module->ports == 0 || f.element < module->firstPort || f.element >= module->firstPort + module->ports) {
      return reject(strings::kOutOfRange, strings::kWriteOutOfRange);
    }
    return Served::Nothing;
  }
  const std::size_t kind = KindIndex(f.kind);
  if (kind == 0 || module->counts[kind] == 0) return reject(strings::kBadType, strings::kWriteBadType);
  // Elements count from 0, so a count of 8 admits 0 to 7.
  if (f.element >= module->counts[kind]) return reject(strings::kOutOfRange, strings::kWriteOutOfRange);
  if (!Fresh(*record)) return Served::Nothing;
  if (write) return Served::Nothing;
  // A read before a write is not served, as its value is not wanted: FromImage tells ContinueAfter
  // that the write can be built at once.
  if (!m_readBeforeWrite) ServeFromImage(record);
  return Served::FromImage;
}

// Age is kept per base and validity per module and kind. An image read stores each present base,
// so a tag with scan rate 100 can reuse what another tag fetched 60 ms ago, but not after 101 ms.
bool CEbcChannel::Fresh(const CScanTag& record) const {
  const Device& d = *m_device;
  const EbcTagFields& f = FieldsOf(record);
  const EbcModule* module = d.config.Module(f.base, SlotOf(f, d.config.Format()));
  const std::uint64_t at = d.imageAtMs[f.base];
  return module != nullptr && module->imageValid[KindIndex(f.kind)] && at != 0 && NowMs() - at <= record.scanRate;
}

void CEbcChannel::ServeFromImage(CScanTag* record) {
  const Device& d = *m_device;
  const EbcTagFields& f = FieldsOf(*record);
  const EbcModule* module = d.config.Module(f.base, SlotOf(f, d.config.Format()));
  const std::size_t kind = KindIndex(f.kind);
  // An image not marked valid is still served unless the module has an active condition for the
  // element. Only the two together withhold the value.
  const bool served = module != nullptr && (module->imageValid[kind] || !module->ConditionActive(f.element));
  const auto value =
      served ? ImageValue(module->images[kind], ScalarType(*record), f.byteOffset, f.mask) : std::nullopt;
  if (!value || !kit::SetNumberValue(ScalarType(*record), *value, record->value)) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  FwTagUpdate(record, true, nullptr, nullptr);
}

// Turns a step into an exchange: what the reply must be, how its stream is cut and how the frame
// is built. The builders capture their data by value, so they do not depend on the record or the
// device state later. Nothing is returned when the data cannot be made or the connection refuses.
CEbcChannel::Served CEbcChannel::Post(Step step) {
  Device& d = *m_device;
  const int format = d.format;
  const bool h4 = d.model == kH4;
  EbcExchange exchange{.attempts = m_attempts, .timeoutMs = m_timeoutMs};
  switch (step) {
    case Step::Identify:
      exchange.expect.function = EbcFunction::Identify;
      exchange.build = [](std::uint16_t s) { return koyo::EbcIdentify(s); };
      break;
    case Step::BaseDefinition:
      exchange.expect.function = EbcFunction::ReadBaseDefinition;
      exchange.stream = koyo::EbcStreamShape{.format = format, .h4 = h4, .baseDefinition = true};
      exchange.build = [](std::uint16_t s) { return koyo::EbcReadBaseDefinition(s); };
      break;
    case Step::Watchdog:
      exchange.expect.function = EbcFunction::Watchdog;
      exchange.build = [ms = *d.watchdogMs](std::uint16_t s) { return koyo::EbcWatchdog(s, ms); };
      break;
    case Step::Refresh:
      exchange.expect.function = EbcFunction::Refresh;
      // A refresh gets at least 300 ms: a request time-out of 100 is raised to 300, and one of
      // 1000 stays.
      exchange.timeoutMs = std::max(exchange.timeoutMs, kMinRefreshTimeoutMs);
      exchange.build = [](std::uint16_t s) { return koyo::EbcRefresh(s); };
      break;
    case Step::Image:
      exchange.expect = {.function = EbcFunction::ReadImage, .minImageBytes = d.config.ImageSize()};
      exchange.stream = koyo::EbcStreamShape{.format = format, .h4 = h4};
      exchange.build = [format](std::uint16_t s) { return koyo::EbcReadImage(s, format); };
      break;
    case Step::ModuleStatus:
      exchange.expect.function = EbcFunction::ModuleStatus;
      exchange.stream = koyo::EbcStreamShape{.format = format, .h4 = h4};
      exchange.build = [terminatorIo = d.model == kTerminatorIo](std::uint16_t s) {
        return koyo::EbcModuleStatus(s, terminatorIo);
      };
      break;
    case Step::Serial: {
      // m_record is non-null here, because a generation, which runs without a record, posts only
      // the identify and base definition steps.
      const EbcTagFields& f = FieldsOf(*m_record);
      const std::uint8_t code = IsWrite(*m_record, m_readBeforeWrite) ? f.writeCode : f.readCode;
      auto data = SerialData(*m_record);
      if (!data) return Served::Nothing;
      exchange.expect = {.function = EbcFunction::SerialItem, .item = code};
      exchange.build = [code, port = static_cast<std::uint8_t>(f.element), data = std::move(*data)](std::uint16_t s) {
        return koyo::EbcSerialItem(s, code, port, data);
      };
      break;
    }
    case Step::Write: {
      std::vector<std::uint8_t> block = WriteBlock(m_record);
      if (block.empty()) return Served::Nothing;
      exchange.expect = {.function = EbcFunction::WriteOutputs, .minImageBytes = d.config.ImageSize()};
      exchange.stream = koyo::EbcStreamShape{.format = format, .h4 = h4};
      exchange.build = [format, block = std::move(block)](std::uint16_t s) {
        return koyo::EbcWriteOutputs(s, format, block);
      };
      break;
    }
  }
  // Recorded before the exchange is submitted, because the outcome is interpreted by this step
  // alone.
  m_step = step;
  return d.main->Submit(std::move(exchange)) ? Served::Posted : Served::Nothing;
}

// The output block of a write, built on the module's current image: a Boolean point changes
// its bit of the 32-bit word it lies in and keeps the others.
std::vector<std::uint8_t> CEbcChannel::WriteBlock(CScanTag* record) const {
  const Device& d = *m_device;
  const EbcTagFields& f = FieldsOf(*record);
  const int slot = SlotOf(f, d.config.Format());
  std::vector<std::uint8_t> value;
  // A zero mask marks a value that fills its bytes whole, so it needs no image; a masked one must
  // be merged into the word around it.
  if (f.mask != 0) {
    const EbcModule* module = d.config.Module(f.base, slot);
    if (module == nullptr) return {};
    const auto& image = module->images[KindIndex(f.kind)];
    // This guard also keeps the subtraction below from wrapping, since both sides are unsigned.
    if (f.byteOffset >= image.size()) return {};
    std::uint32_t word = 0;
    // The last word may be short: an image of 6 bytes with offset 4 leaves 2 bytes to merge and
    // write.
    const std::size_t bytes = std::min<std::size_t>(4, image.size() - f.byteOffset);
    for (std::size_t i = 0; i < bytes; ++i) word |= std::uint32_t{image[f.byteOffset + i]} << (8 * i);
    // With the word 0x05, writing true through mask 0x02 gives 0x07, and false through mask 0x04
    // gives 0x01.
    word = record->writeValue.GetDouble() != 0.0 ? word | f.mask : word & ~f.mask;
    for (std::size_t i = 0; i < bytes; ++i) value.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  } else {
    value = ValueBytesOf(*record);
  }
  return d.config.OutputBlock(f.base, slot, f.kind, f.byteOffset, value);
}

// ---- outcomes ----

void CEbcChannel::OnOutcome(const EbcOutcome& outcome) {
  // Tested before m_record, which is null during a generation; the reply would otherwise be
  // dropped.
  if (m_generating != nullptr) {
    CompleteGeneration(outcome);
    if (m_generating == nullptr) Pump();
    return;
  }
  if (m_record == nullptr) return;
  // True means another exchange went out for the same tag, so it stays current. Otherwise the tag
  // has been ended and the next request can be taken.
  if (Complete(outcome)) return;
  m_record = nullptr;
  Pump();
}

// Advances the current tag by one step and returns true if a further exchange was posted. A break
// from the switch leads to Fail below with the outcome's own result.
bool CEbcChannel::Complete(const EbcOutcome& outcome) {
  Device& d = *m_device;
  // Cleared for any outcome; if this one turns out a failure with no layout known, MarkStale sets
  // it again.
  d.failedAtMs = 0;
  const bool success = outcome.result == EbcResult::Success;
  if (success) d.format = outcome.format;
  switch (m_step) {
    case Step::Identify:
      // Whatever the identify gave, the base definition follows.
      return ContinueAfter(Post(Step::BaseDefinition));
    case Step::BaseDefinition: {
      if (!success) break;
      std::optional<int> actual;
      const EbcResult built =
          d.config.Build(d.model, outcome.format, outcome.data, ConfigNotes(EbcFunction::ReadBaseDefinition), &actual);
      if (built != EbcResult::Success) {
        Fail(built);
        return false;
      }
      d.actualModel = actual;
      d.imageAtMs.fill(0);
      // A newly read layout is followed by the watchdog frame before any tag data, and the flag
      // stays up until the base accepts it.
      d.watchdogPending = true;
      return ContinueAfter(Post(Step::Watchdog));
    }
    case Step::Watchdog:
      if (!success && outcome.result != EbcResult::DeviceStatus) break;
      if (outcome.status != 0) {
        const UINT id = *d.watchdogMs != 0 ? strings::kWatchdogOnFailed : strings::kWatchdogOffFailed;
        // Logged only when the status changes: 5 is kept as 6, and a second 5 in a row is silent.
        // Success erases the entry, so a later 5 is logged again.
        if (d.lastMessage[&d.watchdogMs] != outcome.status + 1u) {
          CString name;
          m_record->GetDeviceName(name);
          FwLogMessage(id, static_cast<const WCHAR*>(name), static_cast<int>(outcome.status),
                       static_cast<int>(*d.watchdogMs));
          d.lastMessage[&d.watchdogMs] = outcome.status + 1u;
        }
        // watchdogPending stays set, so the next tag on a known layout tries the watchdog again
        // before its own request.
        MarkStale();
        FailTag(EbcResult::Failed);
        return false;
      }
      d.lastMessage.erase(&d.watchdogMs);
      d.watchdogPending = false;
      // Goes to AfterKnown and not DoStep: while the device is still marked in error, DoStep would
      // identify it anew and the tag's own request would never be reached.
      return ContinueAfter(AfterKnown(m_record));
    case Step::Refresh:
      if (!success) break;
      d.refreshNeeded = false;
      return ContinueAfter(Post(Step::Watchdog));
    case Step::Image:
    case Step::Write:
    case Step::Serial:
      return CompleteTagExchange(outcome);
    case Step::ModuleStatus:
      if (!success) break;
      return CompleteModuleStatus(outcome);
  }
  Fail(outcome.result);
  return false;
}

bool CEbcChannel::CompleteTagExchange(const EbcOutcome& outcome) {
  Device& d = *m_device;
  CScanTag* const record = m_record;
  const bool serial = m_step == Step::Serial;
  const bool write = IsWrite(*record, m_readBeforeWrite);
  if (outcome.result == EbcResult::DeviceStatus && IsErrorCode(outcome.status)) {
    if (outcome.status == kRefreshStatus) d.refreshNeeded = true;
    // An image read concerns the whole device, so its message is keyed per device, while a write
    // or port request is keyed per tag.
    LogOnce(write || serial ? static_cast<const void*>(record) : &d.format,
            write ? strings::kWriteDeviceErrorCode : strings::kDeviceErrorCode, *record, outcome.status);
    // A code the filter ignores falls through, and the reply's data is then stored as after a
    // success.
    if (m_isReported(outcome.status)) {
      MarkStale();
      FailTag(EbcResult::Failed);
      return false;
    }
  } else if (outcome.result != EbcResult::Success && outcome.result != EbcResult::DeviceStatus) {
    Fail(outcome.result);
    return false;
  }
  if (serial) {
    SerialPortImage* port = PortOf(*record);
    const EbcTagFields& f = FieldsOf(*record);
    // Only a read's reply is stored into the port; a write's reply carries nothing that is kept
    // here.
    if (!write && (port == nullptr || !StoreSerialReply(*port, f.readCode, outcome.data, DataInLimit(*record)))) {
      Fail(EbcResult::FrameError);
      return false;
    }
  }
  // One reply holds the images of the present bases, for writes as well as reads, so each is
  // stored and stamped. If one fails, Fail marks them all stale, including those stored before it.
  for (int base = 0; base < BaseCount(d.model) && !serial; ++base) {
    if (!d.config.BasePresent(base)) continue;
    const EbcFunction function = write ? EbcFunction::WriteOutputs : EbcFunction::ReadImage;
    if (const EbcResult stored = d.config.StoreImage(base, outcome.data, ConfigNotes(function));
        stored != EbcResult::Success) {
      Fail(stored);
      return false;
    }
    d.imageAtMs[static_cast<std::size_t>(base)] = NowMs();
  }
  // A status word that is no error code tells of module status: it is read before the tag ends.
  if (outcome.result == EbcResult::DeviceStatus && !IsErrorCode(outcome.status)) {
    return ContinueAfter(Post(Step::ModuleStatus));
  }
  return FinishTagExchange();
}

bool CEbcChannel::FinishTagExchange() {
  CScanTag* const record = m_record;
  const EbcTagFields& f = FieldsOf(*record);
  // Judged by category and not by m_step, since a module status read may have come between and
  // changed the step.
  const bool serial = static_cast<Category>(f.category) == Category::Serial;
  if (IsWrite(*record, m_readBeforeWrite)) {
    // A flush reads false afterwards, DATAOUT what it sent.
    if (serial && f.action != 0) kit::SetNumberValue(DATATYPE_BOOLEAN, 0, record->value);
    if (serial && f.writeCode == kSerialDataOut) record->value.Copy(record->writeValue);
    FwCompleteWrite(record, true, false, kOwnWriteHandles, false);
    return false;
  }
  if (m_readBeforeWrite) {
    m_readBeforeWrite = false;
    // The image just read is in place, so with the flag lowered the same request passes through
    // the steps again, now as a write.
    return ContinueAfter(DoStep(record));
  }
  if (serial) {
    ServeSerialItem(record);
  } else {
    ServeFromImage(record);
  }
  return false;
}

SerialPortImage* CEbcChannel::PortOf(const CScanTag& record) {
  const EbcTagFields& f = FieldsOf(record);
  EbcModule* module = m_device->config.Module(f.base, SlotOf(f, m_device->config.Format()));
  return module != nullptr ? module->Port(f.element) : nullptr;
}

std::optional<std::vector<std::uint8_t>> CEbcChannel::SerialData(const CScanTag& record) {
  const EbcTagFields& f = FieldsOf(record);
  if (!IsWrite(record, m_readBeforeWrite)) return SerialReadData(f.readCode, DataInLimit(record));
  switch (f.writeCode) {
    case kSerialWriteConfig: {
      const SerialPortImage* port = PortOf(record);
      // The configuration is written as a whole around one changed setting, so without the port's
      // stored state there is nothing to build on and the write fails.
      if (port == nullptr) return std::nullopt;
      const auto value = static_cast<std::uint32_t>(kit::TruncatedToInt64(record.writeValue.GetDouble()));
      return SerialConfigWriteData(*port, f.byteOffset, f.mask, value);
    }
    case kSerialDataOut:
      return SerialDataOutData(DataOutBytes(record));
    default:
      return std::vector<std::uint8_t>{};  // a flush carries nothing
  }
}

// A port item from the port as its reply left it: DATAIN as all bytes received since the last
// clearing, the others as numbers.
void CEbcChannel::ServeSerialItem(CScanTag* record) {
  const EbcTagFields& f = FieldsOf(*record);
  SerialPortImage* port = PortOf(*record);
  if (port == nullptr) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  if (f.readCode == kSerialDataIn) {
    SetDataInValue(*record, TakeDataIn(*port));
  } else {
    const int type = ScalarType(*record);
    const auto number = SerialNumber(*port, f.byteOffset, f.mask, GetDataTypeSize(static_cast<DATATYPE>(type)));
    if (!number || !kit::SetNumberValue(type, *number, record->value)) {
      FwTagInvalidate(record, nullptr, nullptr);
      return;
    }
  }
  FwTagUpdate(record, true, nullptr, nullptr);
}

// The modules' status: a plain read hears of every slot, a write (or the read before it) of its
// own slot alone. A refresh the base asks for fails the tag and makes the next request one; an
// unlisted error fails a write, and a read of the module's image, whose status items still read.
bool CEbcChannel::CompleteModuleStatus(const EbcOutcome& outcome) {
  Device& d = *m_device;
  CScanTag* const record = m_record;
  const EbcTagFields& f = FieldsOf(*record);
  const bool statusItem = static_cast<Category>(f.category) == Category::Status;
  // A status of zero is an answer only for a status item; for other tags, which came here because
  // of a nonzero word, it is a failure.
  if (outcome.status == 0 && !statusItem) {
    MarkStale();
    FailTag(EbcResult::Failed);
    return false;
  }
  const bool write = record->flags.writeRequest;
  std::vector<IoNote> notes;
  const StatusResult result = d.config.EvaluateStatus(
      outcome.data, [this](std::uint32_t code) { return !m_isReported(code); }, f.base,
      write ? SlotOf(f, d.config.Format()) : -1, [&](const IoNote& note) { notes.push_back(note); });
  // Notes are logged after the evaluation has ended, because an extended note prints the module's
  // status block as it then stands.
  for (const IoNote& note : notes) LogStatusNote(note, write);
  if (result == StatusResult::Refresh || (write && result == StatusResult::Failure)) {
    if (result == StatusResult::Refresh) d.refreshNeeded = true;
    MarkStale();
    FailTag(EbcResult::Failed);
    return false;
  }
  if (statusItem) {
    ServeStatusItem(record);
    return false;
  }
  // A module with a standing error serves no image until a reply brings a fresh one.
  for (int slot = 0; slot < kSlots; ++slot) {
    EbcModule* module = d.config.Module(f.base, slot);
    if (module != nullptr && module->ConditionActive(f.element)) module->imageValid.fill(false);
  }
  // Takes up the tag where the status word interrupted it. Images invalidated above make
  // ServeFromImage refuse an element with an active condition.
  return FinishTagExchange();
}

// A channel's byte of the module's extended error block; 0 beyond the block.
void CEbcChannel::ServeStatusItem(CScanTag* record) {
  const Device& d = *m_device;
  const EbcTagFields& f = FieldsOf(*record);
  const EbcModule* module = d.config.Module(f.base, SlotOf(f, d.config.Format()));
  if (module == nullptr || FwGetDeviceErrorState(record->device) != FALSE) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  const auto& extended = module->status.extended;
  // With a block of 3 bytes, element 1 gives the second byte and element 5 gives 0.
  const int value = f.element < extended.size() ? extended[f.element] : 0;
  if (!kit::SetNumberValue(ScalarType(*record), value, record->value)) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  FwTagUpdate(record, true, nullptr, nullptr);
}

IoNotes CEbcChannel::ConfigNotes(EbcFunction function) {
  return [this, function](const IoNote& note) {
    Device& d = *m_device;
    // The range test covers a model of -1 or beyond the table, for which an empty name is logged.
    const WCHAR* model =
        d.model >= 0 && d.model < kModelCount ? kModelNames[static_cast<std::size_t>(d.model)].data() : u"";
    const EbcModule* module = d.config.Module(note.base, note.slot);
    if (note.kind == IoNote::Kind::Unsupported) {
      FwLogMessage(strings::kModuleNotSupported);
      FwLogMessage(strings::kModuleSlotInfo, model, static_cast<int>(note.value),
                   static_cast<int>(note.identification));
      return;
    }
    if (note.kind != IoNote::Kind::UnexpectedBlock || module == nullptr) return;
    UINT& last = d.lastMessage[module];
    // One message per module: layouts and images are stored again and again, and each pass could
    // raise the same note.
    if (last == strings::kModuleBlockInfo) return;
    last = strings::kModuleBlockInfo;
    const auto count = [&](std::uint8_t kind) { return static_cast<int>(module->counts[KindIndex(kind)]); };
    FwLogMessage(strings::kModuleNotSupported);
    // The counts are listed in the order the message text takes them, not in numeric order, so
    // text and call must change together.
    FwLogMessage(strings::kModuleBlockInfo, model, static_cast<int>(module->moduleClass),
                 static_cast<int>(note.identification), count(3), count(4), count(16), count(17), count(5), count(6),
                 count(8), count(9), count(20), count(21), count(18), count(19), static_cast<int>(function));
  };
}

// A slot's status code, or its extended error block with the data bytes as two-digit numbers.
void CEbcChannel::LogStatusNote(const IoNote& note, bool write) {
  CString name;
  m_record->GetDeviceName(name);
  const EbcModule* module = m_device->config.Module(note.base, note.slot);
  CString slot;
  if (module != nullptr && module->isEbc) {
    slot = u"EBC";
  } else {
    slot.Format(u"%d", note.slot);
  }
  const auto log = [&](UINT read, UINT written) {
    FwLogMessage(write ? written : read, static_cast<const WCHAR*>(name), note.base, static_cast<const WCHAR*>(slot),
                 static_cast<int>(note.value));
  };
  switch (note.kind) {
    case IoNote::Kind::Error:
      log(strings::kSlotError, strings::kWriteSlotError);
      return;
    case IoNote::Kind::Warning:
      log(strings::kSlotWarning, strings::kWriteSlotWarning);
      return;
    case IoNote::Kind::Information:
      log(strings::kSlotInformation, strings::kWriteSlotInformation);
      return;
    case IoNote::Kind::Internal:
      log(strings::kSlotInternalError, strings::kWriteSlotInternalError);
      return;
    case IoNote::Kind::Extended: {
      CString data;
      if (module != nullptr) {
        // Bytes 5 and 18 come out as "05 18"; the space is put before each byte but the first.
        for (const std::uint8_t byte : module->status.extended)
          data.AppendFormat(data.IsEmpty() ? u"%02d" : u" %02d", byte);
      }
      CString format;
      format.LoadString(strings::kExtendedErrorText);
      CString text;
      text.Format(format, static_cast<int>(note.value), static_cast<const WCHAR*>(data));
      FwLogMessage(write ? strings::kWriteSlotExtendedError : strings::kSlotExtendedError,
                   static_cast<const WCHAR*>(name), note.base, static_cast<const WCHAR*>(slot),
                   static_cast<const WCHAR*>(text));
      return;
    }
    default:
      return;
  }
}

// After a step: true when an exchange went; a read-before-write served from the image goes on
// with the write, and a step that could not go fails the tag.
bool CEbcChannel::ContinueAfter(Served served) {
  if (served == Served::FromImage && m_readBeforeWrite) {
    m_readBeforeWrite = false;
    // The second pass cannot come back as FromImage, since Check never serves a write from the
    // image, so one repeat is enough.
    served = DoStep(m_record);
  }
  if (served == Served::Nothing) FailTag(EbcResult::Failed);
  return served == Served::Posted;
}

// A failed exchange: the device's images are stale, the message the result calls for is logged
// and the tag ends as the result says.
void CEbcChannel::Fail(EbcResult result) {
  Device& d = *m_device;
  CScanTag* const record = m_record;
  MarkStale();
  // Worked out before FailTag, which lowers m_readBeforeWrite and would change the answer.
  const bool write = IsWrite(*record, m_readBeforeWrite);
  switch (result) {
    case EbcResult::FrameError:
      LogOnce(write ? static_cast<const void*>(record) : &d, write ? strings::kWriteFrameErrors : strings::kFrameErrors,
              *record);
      break;
    case EbcResult::WrongLayout:
      LogOnce(write ? static_cast<const void*>(record) : &d, write ? strings::kWriteWrongLayout : strings::kWrongLayout,
              *record);
      break;
    case EbcResult::UnsupportedFormat:
      LogOnce(record, write ? strings::kWriteUnsupportedFormat : strings::kUnsupportedFormat, *record);
      break;
    default:
      break;
  }
  FailTag(result);
}

// A failure on one tag makes the images of all bases stale. The failure time is noted only when no
// layout is known, so a device with a layout is asked again without the wait in DoStep.
void CEbcChannel::MarkStale() {
  Device& d = *m_device;
  for (int base = 0; base < kMaxBases; ++base) d.config.MarkStale(base);
  d.imageAtMs.fill(0);
  if (!d.config.Known()) d.failedAtMs = NowMs();
}

// The tag's end after a failure: a write fails (2012 for a silent device or an ended exchange);
// a read of a silent device puts it in error (2001 once), a frame of errors does too, and a
// format the driver does not read deactivates the tag.
void CEbcChannel::FailTag(EbcResult result) {
  CScanTag* const record = m_record;
  // The request's own flag decides, so a failed read before a write ends the write rather than a
  // read.
  if (record->flags.writeRequest) {
    // The log flag is left off for a plain write whose failure Fail has already put into words,
    // such as a frame error.
    const bool log = m_readBeforeWrite || result == EbcResult::Failed || result == EbcResult::NoReply;
    m_readBeforeWrite = false;
    FwCompleteWrite(record, false, log, kOwnWriteHandles, false);
    return;
  }
  switch (result) {
    case EbcResult::NoReply:
      FwReadFailed(record, true, true);
      return;
    case EbcResult::FrameError:
    case EbcResult::WrongLayout:
      FwSetDeviceError(record, true, false);
      FwTagInvalidate(record, nullptr, nullptr);
      return;
    case EbcResult::UnsupportedFormat:
      FwSetDeviceError(record, true, false);
      FwDeactivateTag(record);
      return;
    default:
      FwTagInvalidate(record, nullptr, nullptr);
      return;
  }
}

// Logs `id` for `key` unless it was the last message logged for it. The texts take the device's
// name and the tag's address in the order they name them.
void CEbcChannel::LogOnce(const void* key, UINT id, const CScanTag& record, std::optional<std::uint32_t> code) {
  // Only the last message per key is remembered: the sequence A, A, B, A logs three times.
  // Different keys do not silence each other.
  UINT& last = m_device->lastMessage[key];
  if (last == id) return;
  last = id;
  CString name;
  record.GetDeviceName(name);
  const WCHAR* device = name;
  // An error on an image read is not one tag's fault, so the text names the I/O block instead of
  // the address of the tag that happened to ask.
  const WCHAR* address = code && id == strings::kDeviceErrorCode && m_step == Step::Image ? kImageBlockText
                         : record.tag != nullptr                                          ? record.tag->GetAddress()
                                                                                          : u"";
  switch (id) {
    case strings::kFrameErrors:
    case strings::kWrongLayout:
    case strings::kUnsupportedFormat:
    case strings::kWrongModel:
      FwLogMessage(id, device);
      return;
    case strings::kDeviceErrorCode:
      FwLogMessage(id, device, code.value_or(0), address);
      return;
    case strings::kWriteDeviceErrorCode:
      FwLogMessage(id, address, device, code.value_or(0));
      return;
    default:
      FwLogMessage(id, address, device);
      return;
  }
}

}  // namespace nx::ebc
