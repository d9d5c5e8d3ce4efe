#include "drivers/ab_pccc/cipnet/channel/logix_channel.h"

#include <algorithm>
#include <mutex>

#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/channel/tag_error_reports.h"
#include "drivers/ab_pccc/cipnet/channel/tag_reply.h"
#include "drivers/ab_pccc/cipnet/channel/tag_request.h"
#include "drivers/ab_pccc/cipnet/channel/tag_services.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_clock_writes.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_completion.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_function_files.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_request.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/statistics.h"
#include "drivers/ab_pccc/cipnet/tags/cip_values.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_values.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

// The channel queue holds at most this many tags taken from the framework.
constexpr std::size_t kChannelQueueSize = 80;
// The Multiple Service Packet's own bytes either way beside its services and offsets: service,
// path and count, the project check and its reply.
constexpr std::size_t kPacketRequestBytes = 8 + 10;
constexpr std::size_t kPacketReplyBytes = 6 + 14;
// A physical read's reply head, and the unit of the memory it asks for.
constexpr std::size_t kPhysicalReplyHead = 4;
constexpr std::uint32_t kPhysicalUnitBytes = 4;
// The most plain reads of a device in error one pass releases without traffic.
constexpr std::size_t kReleasedWhileInError = 13;

bool IsWrite(const CScanTag& tag) { return tag.flags.writeRequest; }

CLogixDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CLogixDeviceProp*>(device->GetCustomProp()) : nullptr;
}

bool BlockWritesFunctionFiles(CDevice* device) {
  CLogixDeviceProp* prop = PropOf(device);
  return prop != nullptr && prop->GetBlockWriteFunctionFiles();
}

// A device's attempts: the sends each of its requests may take.
int AttemptsOf(CDevice& device) { return kit::RequestAttempts::Of(device).Allowed(); }

DWORD RequestTimeoutOf(CDevice& device) { return static_cast<DWORD>(std::max(device.GetRequestTimeout(), 1)); }

}  // namespace

CLogixChannel::CLogixChannel(kit::ChannelSlot slot, const DriverServices& services)
    : ChannelObject(std::move(slot)),
      m_tagDatabase(Context(), services),
      m_connections(Channel(), services),
      m_completion(FrameworkTagReports(), *this) {}

CLogixChannel::~CLogixChannel() = default;

void CLogixChannel::Tick(DWORD) {
  if (m_busy.load()) return;
  std::lock_guard lock(m_lock);
  if (m_tagDatabase.Tick(m_connections)) return;
  StartNextRequestLocked();
}

// Takes from the framework once: a tag given back because its request could not start may be
// due again at once, and waits for the next tick.
void CLogixChannel::StartNextRequestLocked() {
  bool refilled = false;
  for (;;) {
    if (m_queue.empty() && !refilled) {
      RefillLocked();
      refilled = true;
    }
    if (m_queue.empty()) break;
    if (StartRequestLocked()) return;
  }
  m_busy = false;
}

// A write that went as a read first and failed before it was sent is a write again, so that it
// completes as a write.
void CLogixChannel::UndoReadBeforeWrite(CScanTag& tag) {
  LogixTagArea& area = AreaOf(tag);
  if (!area.Has(kTagReadBeforeWrite)) return;
  area.Set(kTagReadBeforeWrite, false);
  tag.flags.writeRequest = true;
}

// The framework's due writes and reads. A write whose tag never told its CIP type goes as a
// read first; the write follows once the read made the value known.
void CLogixChannel::RefillLocked() {
  if (m_tagDatabase.Holding()) return;
  int kind = 0;
  while (m_queue.size() < kChannelQueueSize) {
    CScanTag* tag = FwGetNextRequest(Context(), kind);
    if (tag == nullptr) break;
    if (IsPcccTag(*tag)) {
      kind = IsWrite(*tag) ? 2 : 1;
      if (!ServeClockWrite(*tag, BlockWritesFunctionFiles(tag->device), FrameworkTagReports())) m_queue.push_back(tag);
      continue;
    }
    LogixTagArea& area = AreaOf(*tag);
    if (ServeStatistic(*tag)) {
      kind = 1;
      continue;
    }
    if (IsWrite(*tag) && !area.Has(kTagValueKnown)) {
      tag->flags.writeRequest = false;
      area.Set(kTagReadBeforeWrite, true);
    }
    kind = IsWrite(*tag) ? 2 : 1;
    if (CLogixDeviceProp* prop = PropOf(tag->device); prop != nullptr && prop->Fallback().Demoted()) {
      area.Set(kTagForceSymbolic, true);
    }
    area.Set(kTagQueued, true);
    m_queue.push_back(tag);
  }
}

// A statistics tag is served from the device's statistics, without traffic: a read gives the
// statistic's value, a write of the reset tag resets them.
bool CLogixChannel::ServeStatistic(CScanTag& tag) {
  const auto id = static_cast<int>(AreaOf(tag).statisticId);
  if (id == 0 || tag.flags.blockRecord) return false;
  CLogixDeviceProp* prop = PropOf(tag.device);
  if (IsWrite(tag)) {
    if (prop != nullptr && id == kStatReset) prop->WriteStatisticReset(tag.writeValue.GetBool() != 0);
    m_completion.CompleteTagWrite(tag, id == kStatReset, true, false, false);
    return true;
  }
  const std::optional<double> value = prop != nullptr ? prop->ReadStatistic(id) : std::nullopt;
  if (!value) {
    m_completion.InvalidateTag(tag);
    return true;
  }
  switch (tag.dataType) {
    case DATATYPE_BOOLEAN:
      tag.value.SetBool(*value != 0 ? TRUE : FALSE);
      break;
    case DATATYPE_DWORD:
      tag.value.SetDWord(static_cast<DWORD>(*value));
      break;
    case DATATYPE_LONG:
      tag.value.SetLong(static_cast<LONG>(*value));
      break;
    case DATATYPE_FLOAT:
      tag.value.SetFloat(static_cast<float>(*value));
      break;
    default:
      tag.value.SetDouble(*value);
      break;
  }
  m_completion.UpdateTagValue(tag, false);
  return true;
}

// Packs the first tag's request: tags of its device in queue order while the request and its
// reply stay within the limit; a block read goes alone, and so does a tag too large for any
// company. False when no request started (its tags are completed or failed by then).
bool CLogixChannel::StartRequestLocked() {
  if (IsPcccTag(*m_queue.front())) return StartPcccRequestLocked();
  CDevice* device = m_queue.front()->device;
  std::vector<CScanTag*> tags;
  std::vector<std::vector<std::uint8_t>> services;
  std::size_t requestBytes = kPacketRequestBytes + 2;
  std::size_t replyBytes = kPacketReplyBytes + 2;
  const bool inError = device != nullptr && device->GetErrorState();
  std::size_t releasedInError = 0;
  const DeviceProject project = ProjectOf(device);
  bool physicalRequest = false;
  for (auto it = m_queue.begin(); it != m_queue.end() && tags.size() < kMaxRequestTags;) {
    CScanTag& tag = **it;
    if (tag.device != device) {
      ++it;
      continue;
    }
    // The server demoted the device: its reads go without traffic, and its writes too when the
    // server discards them.
    if (device != nullptr && device->IsDemoted() && (!IsWrite(tag) || device->GetAutoDemotionDiscardWrites())) {
      ForgetTag(tag);
      ReleaseForThisPass(tag, m_completion, false);
      it = m_queue.erase(it);
      continue;
    }
    if (inError && ReleaseWhileInError(tag, releasedInError)) {
      it = m_queue.erase(it);
      continue;
    }
    std::optional<BlockRead> block;
    if (!IsWrite(tag) && tag.flags.blockRecord) {
      if (!tags.empty()) break;
      block = StartBlockRead(tag, m_completion);
      if (!block) {
        it = m_queue.erase(it);
        continue;
      }
    }
    const auto reading = m_physicalReads.find(&tag);
    const PhysicalRoute route =
        reading != m_physicalReads.end() ? reading->second.route : RouteOf(tag, project, block ? &*block : nullptr);
    if (JoinSymbolRead(tag, route, tags)) {
      it = m_queue.erase(it);
      continue;
    }
    // Physical and symbolic addressing never share a request.
    const bool physical = route.addressing != Addressing::Symbolic;
    if (!tags.empty() && physical != physicalRequest) break;
    const auto fragments = m_fragments.find(&tag);
    const std::uint32_t offset = fragments != m_fragments.end() ? fragments->second.NextOffset() : 0;
    const auto pieces = m_writes.find(&tag);
    std::optional<TagService> service;
    if (pieces != m_writes.end()) {
      service = BuildWriteFragment(*pieces->second.value, pieces->second.next);
    } else if (IsWrite(tag)) {
      service = BuildTagWrite(
          tag, physical ? PhysicalWritePath(*project.project, route.address) : std::vector<std::uint8_t>{});
    } else if (physical) {
      service = BuildPhysicalRead(tag, route);
    } else {
      service = BuildTagRead(tag, block ? &*block : nullptr, offset);
    }
    if (!service) {
      it = m_queue.erase(it);
      ForgetTag(tag);
      FailTag(tag, true);
      continue;
    }
    if (service->fragmented) m_writes[&tag] = WritePieces{service->fragmented, 0};
    const std::size_t request = requestBytes + 2 + service->request.size();
    const std::size_t reply = replyBytes + 2 + service->replySize;
    if (!tags.empty() && (request >= kRequestLimit || reply >= kRequestLimit)) break;
    requestBytes = request;
    replyBytes = reply;
    physicalRequest = physical;
    tags.push_back(&tag);
    services.push_back(service->request);
    it = m_queue.erase(it);
    if (block) break;
  }
  if (tags.empty()) return false;
  // While the controller's project does not match, the tags fail and the project check goes
  // alone, at most once per throttle time.
  CLogixDeviceProp* prop = PropOf(device);
  const bool resumeBlocked = prop != nullptr && prop->Fallback().ResumeBlocked();
  if (resumeBlocked) {
    FailProjectCorrelation(tags, *device);
    tags.clear();
    services.clear();
    if (!prop->Fallback().IsThrottleElapsed(GetTickCount())) return false;
  }

  CVALSock* connection = device != nullptr ? m_connections.For(*device) : nullptr;
  // A device switched to physical addressing, or whose fallback to symbolic is over, uploads
  // its controller's project before this request.
  if (connection != nullptr && prop != nullptr && prop->GetProtocolType() != kSymbolic) {
    const bool asked = prop->IsUploadRequested();
    if (asked) prop->ClearUploadRequest();
    if (prop->Fallback().IsPhysicalResumeDue(GetTickCount()) || asked) {
      connection->RequestUpload();
      // What is queued for the device goes by name while the project is uploaded.
      for (CScanTag* queued : m_queue) {
        if (queued->device == device) AreaOf(*queued).Set(kTagForceSymbolic, true);
      }
    }
  }
  auto request = std::make_shared<TagRequest>(std::move(tags), services,
                                              [finish = InSlot(&CLogixChannel::Finish), device](TagRequest& done) {
                                                std::shared_ptr<TagRequest> keep = done.shared_from_this();
                                                finish(*keep, device);
                                              });
  if (resumeBlocked) request->PauseWhenProjectPasses();
  m_busy = true;
  if (connection != nullptr) {
    if (connection->ProcessRequest(request, RequestTimeoutOf(*device), AttemptsOf(*device))) return true;
  }
  m_busy = false;
  FwUpdateDeviceErrorState(device, true, true);
  for (CScanTag* tag : request->Tags()) {
    UndoReadBeforeWrite(*tag);
    m_completion.EndTagRequest(*tag);
  }
  return false;
}

bool CLogixChannel::StartPcccRequestLocked() {
  CScanTag& tag = *m_queue.front();
  m_queue.pop_front();
  CDevice& device = *tag.device;
  const TagReports& reports = FrameworkTagReports();
  CVALSock* connection = m_connections.For(device);
  if (connection == nullptr) {
    FwUpdateDeviceErrorState(&device, true, true);
    reports.releaseRequest(&tag);
    return false;
  }
  const std::uint16_t tns = m_tns.Next();
  auto sent = std::make_shared<PcccTagCommand>(BuildPcccTagCommand(tag, tns, BlockWritesFunctionFiles(&device)));
  const std::optional<enip::PcccRoute> route = PcccRouteOf(device, connection->OriginatorSerial());
  if (!route || (sent->command.bytes.empty() && !sent->command.bare)) {
    FailUnbuiltPcccTag(tag, reports);
    return false;
  }
  auto request = std::make_shared<PcccTagRequest>(
      tag, *route, sent->command, tns, [finish = InSlot(&CLogixChannel::FinishPccc), sent](PcccTagRequest& done) {
        std::shared_ptr<PcccTagRequest> keep = done.shared_from_this();
        finish(*keep, *sent);
      });
  m_busy = true;
  if (connection->ProcessRequest(request, RequestTimeoutOf(device), AttemptsOf(device))) return true;
  m_busy = false;
  FwUpdateDeviceErrorState(&device, true, true);
  reports.releaseRequest(&tag);
  return false;
}

// A read made before a clock write gives the clock's bytes, and the write goes on: merged, or
// queued first when it sends the clock; a failed one fails the write. The block write of
// "_SET" clears the clock's pending image, whatever its outcome.
void CLogixChannel::FinishPccc(PcccTagRequest& request, const PcccTagCommand& sent) {
  std::lock_guard lock(m_lock);
  CScanTag& tag = request.Tag();
  const TagReports& reports = FrameworkTagReports();
  const bool blockWrite = BlockWritesFunctionFiles(tag.device);
  // A device without its settings object logs the local node's error each time.
  bool unrecorded = false;
  CLogixDeviceProp* prop = PropOf(tag.device);
  bool& localNodeLogged = prop != nullptr ? prop->LocalNodeLogged() : unrecorded;
  PcccTagArea& area = PcccAreaOf(tag);
  const bool readBeforeWrite = area.Has(kTagReadBeforeWrite);
  if (readBeforeWrite) {
    area.Set(kTagReadBeforeWrite, false);
    tag.flags.writeRequest = true;
  }
  if (readBeforeWrite && request.Succeeded()) {
    localNodeLogged = false;
    reports.setDeviceError(&tag, false, false);
    if (!StoreClockRead(tag, request.Data())) {
      FailUnbuiltPcccTag(tag, reports);
    } else if (!ServeClockWrite(tag, blockWrite, reports)) {
      m_queue.push_front(&tag);
    }
  } else {
    if (!readBeforeWrite && IsWrite(tag) && IsClockSet(area) && WritesClockAsBlock(tag, blockWrite)) {
      EndClockSet(tag, reports);
    }
    CompletePcccRequest(request, sent, localNodeLogged, reports);
  }
  StartNextRequestLocked();
}

// A device in error sends only some of its plain reads: each pass releases up to
// kReleasedWhileInError of them without traffic, each tag once until it reads again; the others
// and every tag already released once go, so that the device is found when it answers.
bool CLogixChannel::ReleaseWhileInError(CScanTag& tag, std::size_t& released) {
  LogixTagArea& area = AreaOf(tag);
  if (IsWrite(tag) || tag.flags.blockRecord || area.block || area.Has(kTagReadBeforeWrite)) return false;
  if (released >= kReleasedWhileInError || area.Has(kTagSkippedWhileInError)) return false;
  ++released;
  area.Set(kTagSkippedWhileInError, true);
  ForgetTag(tag);
  ReleaseForThisPass(tag, m_completion, false);
  return true;
}

void CLogixChannel::Finish(TagRequest& request, CDevice* device) {
  std::lock_guard lock(m_lock);
  if (request.Succeeded()) {
    const auto& replies = request.Replies();
    if (TakeProjectCheck(device, replies[0], request.Tags())) {
      StartNextRequestLocked();
      return;
    }
    for (std::size_t i = 0; i < request.Tags().size(); ++i) {
      CompleteTag(*request.Tags()[i], request.ServiceOf(i), replies[i + 1]);
    }
  } else if (request.Requeued()) {
    // Back to the front in their order, each spending an attempt.
    for (auto tag = request.Tags().rbegin(); tag != request.Tags().rend(); ++tag) RequeueTag(**tag);
  } else {
    FailTags(request);
  }
  StartNextRequestLocked();
}

void CLogixChannel::CompleteTag(CScanTag& tag, std::uint8_t service, std::span<const std::uint8_t> reply) {
  LogixTagArea& area = AreaOf(tag);
  area.Set(kTagQueued, false);
  if (service == enip::kServiceReadTag) {
    CompletePhysicalRead(tag, reply);
    return;
  }
  TagReplyRequest asked;
  asked.service = service;
  asked.write = IsWrite(tag);
  asked.many = tag.dataType == DATATYPE_STRING || tag.flags.isArray || tag.flags.blockRecord;
  const std::optional<BlockRead> block = tag.flags.blockRecord ? BlockReadOf(tag) : std::nullopt;
  asked.elements = block ? block->elementCount : ElementCountOf(tag);
  std::optional<enip::FragmentedRead> pieces;
  if (const auto kept = m_fragments.find(&tag); kept != m_fragments.end()) {
    pieces = std::move(kept->second);
    m_fragments.erase(kept);
  }
  const TagReply answer = ReadTagReply(reply, asked, pieces);
  switch (answer.kind) {
    case TagReply::Kind::MoreFragments:
      m_fragments.emplace(&tag, std::move(*pieces));
      area.Set(kTagQueued, true);
      m_queue.push_front(&tag);
      return;
    case TagReply::Kind::Unreadable:
      m_writes.erase(&tag);
      FailTag(tag, false);
      return;
    case TagReply::Kind::WrongService:
    case TagReply::Kind::WrongSize:
      // Not the answer to this request: it goes again, on its attempts.
      RequeueTag(tag);
      return;
    case TagReply::Kind::CipError:
      m_writes.erase(&tag);
      UndoReadBeforeWrite(tag);
      ReportTagCipError(tag, answer.generalStatus, answer.extendedStatus, m_completion);
      return;
    case TagReply::Kind::Written:
      if (NextWritePiece(tag)) return;
      m_completion.CompleteTagWrite(tag, true, false, false, false);
      return;
    case TagReply::Kind::Value:
      CompleteRead(tag, answer.cipType, answer.values);
      return;
  }
}

void CLogixChannel::CompleteRead(CScanTag& tag, std::uint8_t cipType, std::span<const std::uint8_t> values) {
  SetTagCipType(tag, cipType);
  if (tag.flags.blockRecord) {
    StoreRawByCipType(tag, static_cast<BYTE*>(FwGetTagData(&tag)), values, cipType);
    m_completion.SucceedTagRead(tag, true);
    return;
  }
  const CipTagShape shape = ShapeOf(tag);
  const bool many = tag.dataType == DATATYPE_STRING || tag.flags.isArray;
  const std::size_t width = enip::CipTypeWidth(cipType);
  TakeReadValue(tag,
                many ? DecodeCipBlock(shape, cipType, values, tag.value)
                     : width != 0 && DecodeCipValue(shape, cipType, values, tag.value),
                true);
}

void CLogixChannel::TakeReadValue(CScanTag& tag, bool good, bool fromDevice) {
  LogixTagArea& area = AreaOf(tag);
  if (!good) {
    area.Set(kTagIllegalType, true);
    ReportBadTagMemory(tag);
    if (area.Has(kTagReadBeforeWrite)) {
      FailTag(tag, false);
    } else {
      m_completion.InvalidateTag(tag);
    }
    return;
  }
  area.Set(kTagValueKnown, true);
  area.Set(kTagErrorLogged, false);
  area.Set(kTagSkippedWhileInError, false);
  if (area.Has(kTagReadBeforeWrite)) {
    area.Set(kTagReadBeforeWrite, false);
    tag.flags.writeRequest = true;
    m_queue.push_front(&tag);
    return;
  }
  m_completion.UpdateTagValue(tag, fromDevice);
}

DeviceProject CLogixChannel::ProjectOf(CDevice* device) {
  DeviceProject project;
  CLogixDeviceProp* prop = PropOf(device);
  if (prop == nullptr) return project;
  project.protocol = prop->GetProtocolType();
  const DeviceSocketHost::UploadedProject uploaded = m_connections.UploadedFor(*device);
  project.project = uploaded.project;
  project.version = uploaded.version;
  return project;
}

TagService CLogixChannel::BuildPhysicalRead(CScanTag& tag, const PhysicalRoute& route) {
  const auto [reading, started] = m_physicalReads.try_emplace(&tag);
  if (started) {
    reading->second.route = route;
    reading->second.left = PhysicalRangeOf(tag, route);
  }
  const PhysicalRange& left = reading->second.left;
  const std::uint32_t units = std::min<std::uint32_t>(left.units, enip::kMaxPhysicalReadUnits);
  TagService service;
  enip::AppendPhysicalRead(service.request, left.address, static_cast<std::uint16_t>(units));
  service.replySize = kPhysicalReplyHead + std::size_t{units} * kPhysicalUnitBytes;
  return service;
}

bool CLogixChannel::JoinSymbolRead(CScanTag& tag, const PhysicalRoute& route, const std::vector<CScanTag*>& request) {
  if (route.addressing != Addressing::Blocking || m_physicalReads.contains(&tag)) return false;
  const std::span<const std::uint8_t> cached =
      m_symbolCache.Fresh(tag.device, route.address.symbol, GetTickCount(), tag.scanRate);
  if (!cached.empty()) {
    AreaOf(tag).Set(kTagQueued, false);
    TakeReadValue(tag, DecodePhysicalValue(tag, route, cached), false);
    return true;
  }
  for (CScanTag* carrier : request) {
    const auto reading = m_physicalReads.find(carrier);
    if (reading == m_physicalReads.end() || reading->second.route.addressing != Addressing::Blocking ||
        !(reading->second.route.address.symbol == route.address.symbol)) {
      continue;
    }
    reading->second.served.emplace_back(&tag, route);
    return true;
  }
  return false;
}

// The reply of a physical read: a page of the memory asked for (the read goes on while some is
// left), the tag's own error, or a reply that does not answer it (the tag goes again).
void CLogixChannel::CompletePhysicalRead(CScanTag& tag, std::span<const std::uint8_t> reply) {
  const auto reading = m_physicalReads.find(&tag);
  const PhysicalReply answer = ReadPhysicalReply(reply);
  if (reading == m_physicalReads.end() || answer.kind == PhysicalReply::Kind::Unreadable) {
    ForgetTag(tag);
    FailTag(tag, false);
    return;
  }
  if (answer.kind == PhysicalReply::Kind::CipError) {
    // A symbol that could not be read serves nothing more from its last data.
    if (reading->second.route.addressing == Addressing::Blocking) {
      m_symbolCache.Forget(tag.device, reading->second.route.address.symbol);
    }
    ForgetTag(tag);
    UndoReadBeforeWrite(tag);
    ReportTagCipError(tag, answer.generalStatus, answer.extendedStatus, m_completion);
    return;
  }
  PhysicalRead& read = reading->second;
  const std::uint32_t units = std::min<std::uint32_t>(read.left.units, enip::kMaxPhysicalReadUnits);
  if (answer.kind == PhysicalReply::Kind::WrongService ||
      answer.data.size() != std::size_t{units} * kPhysicalUnitBytes) {
    RequeueTag(tag);
    return;
  }
  read.data.insert(read.data.end(), answer.data.begin(), answer.data.end());
  read.left.address += units * kPhysicalUnitBytes;
  read.left.units -= units;
  if (read.left.units > 0) {
    AreaOf(tag).Set(kTagQueued, true);
    m_queue.push_front(&tag);
    return;
  }
  const PhysicalRead done = std::move(read);
  m_physicalReads.erase(reading);
  if (tag.flags.blockRecord) {
    if (StorePhysicalBlock(tag, done.route, done.data)) {
      m_completion.SucceedTagRead(tag, true);
    } else {
      FailTag(tag, false);
    }
    return;
  }
  if (done.route.addressing == Addressing::Blocking) {
    m_symbolCache.Store(tag.device, done.route.address.symbol, GetTickCount(), done.data);
  }
  TakeReadValue(tag, DecodePhysicalValue(tag, done.route, done.data), true);
  for (const auto& [served, route] : done.served) {
    AreaOf(*served).Set(kTagQueued, false);
    TakeReadValue(*served, DecodePhysicalValue(*served, route, done.data), true);
  }
}

void CLogixChannel::ForgetTag(CScanTag& tag) {
  m_fragments.erase(&tag);
  m_writes.erase(&tag);
  const auto reading = m_physicalReads.find(&tag);
  if (reading == m_physicalReads.end()) return;
  const std::vector<std::pair<CScanTag*, PhysicalRoute>> served = std::move(reading->second.served);
  m_physicalReads.erase(reading);
  for (const auto& one : served) {
    AreaOf(*one.first).Set(kTagQueued, false);
    m_completion.InvalidateTag(*one.first);
  }
}

// The project check's reply: status 5 blocks the device (its project no longer matches), any
// other ends a block. True when the device is blocked: the request's tags failed, and the
// device is demoted to symbolic addressing unless it is addressed symbolically already.
bool CLogixChannel::TakeProjectCheck(CDevice* device, std::span<const std::uint8_t> reply,
                                     const std::vector<CScanTag*>& tags) {
  CLogixDeviceProp* prop = PropOf(device);
  if (prop == nullptr) return false;
  SymbolicFallback& fallback = prop->Fallback();
  enip::CipReply head;
  if (enip::DecodeCipReply(reply, head) && head.generalStatus == enip::kStatusProjectChanged) {
    fallback.BlockResume(GetTickCount());
  } else if (fallback.ResumeBlocked()) {
    fallback.ClearResumeBlock();
  }
  if (!fallback.ResumeBlocked()) return false;
  FailProjectCorrelation(tags, *device);
  if (prop->GetProtocolType() != kSymbolic) fallback.Demote(GetTickCount());
  return true;
}

// Tags of a device whose project does not match: the error logged once per episode, then every
// write fails (with the generic message) and every read is invalidated.
void CLogixChannel::FailProjectCorrelation(const std::vector<CScanTag*>& tags, CDevice& device) {
  CLogixDeviceProp* prop = PropOf(&device);
  if (!tags.empty() && prop != nullptr && prop->Fallback().TakeReport()) {
    CString name;
    device.GetQualifiedName(name);
    if (prop->GetProtocolType() == kSymbolic) {
      FwLogMessage(kMessageProjectCorrelationSymbolic, static_cast<const WCHAR*>(name));
    } else {
      FwLogMessage(kMessageProjectCorrelation, static_cast<const WCHAR*>(name), kSymbolicResumeSeconds);
    }
  }
  for (CScanTag* tag : tags) {
    ForgetTag(*tag);
    if (!IsWrite(*tag)) AreaOf(*tag).Set(kTagValueKnown, false);
    ReleaseForThisPass(*tag, m_completion, true);
  }
}

// A tag goes again on one of its attempts: the device's attempts but the one made already; with
// none left (or no room in the channel queue) it fails with the framing-error message of its kind.
void CLogixChannel::RequeueTag(CScanTag& tag) {
  LogixTagArea& area = AreaOf(tag);
  if (area.attemptsLeft == -1) {
    const int attempts = tag.device != nullptr ? kit::RequestAttempts::Of(*tag.device).Setting() : 1;
    area.attemptsLeft = attempts < 2 ? attempts : attempts - 1;
  }
  const std::int32_t left = area.attemptsLeft--;
  if (left < 1 || m_queue.size() >= kChannelQueueSize) {
    ForgetTag(tag);
    ReportTagOutOfAttempts(tag, m_completion);
    return;
  }
  area.Set(kTagQueued, true);
  m_queue.push_front(&tag);
}

// A tag whose service could not be built (`unbuilt`: its address serves no request) or whose
// reply could not be read; the device stays as it is.
void CLogixChannel::FailTag(CScanTag& tag, bool unbuilt) {
  UndoReadBeforeWrite(tag);
  if (IsWrite(tag)) {
    m_completion.CompleteTagWrite(tag, false, true, false, false);
  } else {
    m_completion.ReportTagFailure(tag, unbuilt, false, false);
  }
}

// A piece of a long write went: the next one goes at once, ahead of the queue. False once the
// last piece went (or for a write in one piece).
bool CLogixChannel::NextWritePiece(CScanTag& tag) {
  const auto pieces = m_writes.find(&tag);
  if (pieces == m_writes.end()) return false;
  if (++pieces->second.next >= pieces->second.value->fragments.size()) {
    m_writes.erase(pieces);
    return false;
  }
  AreaOf(tag).Set(kTagQueued, true);
  m_queue.push_front(&tag);
  return true;
}

// A request without an accepted reply: a time-out puts the device in error; every tag fails.
void CLogixChannel::FailTags(const TagRequest& request) {
  const bool timedOut = request.TimedOut();
  for (CScanTag* tag : request.Tags()) {
    AreaOf(*tag).Set(kTagQueued, false);
    ForgetTag(*tag);
    UndoReadBeforeWrite(*tag);
    if (IsWrite(*tag)) {
      m_completion.CompleteTagWrite(*tag, false, true, timedOut, timedOut);
    } else {
      m_completion.FailTagRead(*tag, timedOut, timedOut);
    }
  }
}

void CLogixChannel::DecodeTagValue(CScanTag* record) {
  if (record == nullptr) return;
  try {
    if (IsPcccTag(*record)) {
      DecodePcccMember(*record, BlockWritesFunctionFiles(record->device));
      return;
    }
    if (!DecodeByCipType(*record, static_cast<const BYTE*>(FwGetTagData(record)))) {
      ReportBadTagMemory(*record);
      return;
    }
    AreaOf(*record).Set(kTagValueKnown, true);
  } catch (...) {  // a failed decode leaves the tag as it was; the next tag goes on
  }
}

}  // namespace nx::cipnet
