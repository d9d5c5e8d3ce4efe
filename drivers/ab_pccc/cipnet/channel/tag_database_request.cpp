/*
 * Serves one tag database request at a time, by two routes that end in the same generation job.
 * Tick passes the recorded device to Begin, which refuses it, starts a file import on the job, or
 * asks the device's connection for an upload. For an upload, the first of Generate and
 * RetrievalEnded to find `m_retrieving` set gives the job its result and clears the flag; the
 * other then does nothing. Refusals and failures go through the job too, so the server gets each
 * answer by the same way.
 */
#include "drivers/ab_pccc/cipnet/channel/tag_database_request.h"

#include <memory>
#include <string>
#include <utility>

#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/generation/l5k_import.h"
#include "drivers/ab_pccc/cipnet/generation/project_tags.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/protocols/enip/tag_services.h"

namespace nx::cipnet {
namespace {

constexpr int kInformation = 0;
constexpr int kError = 2;

// Null when the device has no properties or they are of another type.
CLogixDeviceProp* PropOf(CDevice& device) { return dynamic_cast<CLogixDeviceProp*>(device.GetCustomProp()); }

TagGenerationSettings GenerationSettingsOf(CLogixDeviceProp& prop, bool fromFile) {
  TagGenerationSettings settings;
  settings.maxNameLength = static_cast<std::uint32_t>(prop.GetMaxNameLength());
  // With no limit imposed, `elementLimit` keeps its default.
  if (prop.IsArrayLimitImposed()) settings.elementLimit = static_cast<std::uint32_t>(prop.GetArrayElementCountLimit());
  settings.expanded = prop.GetTagHierarchy() == kExpanded;
  settings.fromFile = fromFile;
  return settings;
}

// A failure with its text (0: none).
bool Failed(CTagDatabaseContainer& tags, UINT message) {
  if (message != 0) tags.SetMessageText(strings::Loaded(message));
  // False with or without a text, so that a job's function can return it as its own result.
  return false;
}

}  // namespace

// The online retrieval's request on the device's connection: it waits through the connection's
// set-up and the upload the connection runs first, then goes as a project check. Its end, either
// way, tells that the upload is over.
class TagDatabaseRequest::Retrieval final : public DataRequest {
 public:
  Retrieval(TagDatabaseRequest& owner, CDevice& device, DeviceSocketHost& host)
      : m_owner(owner), m_device(device), m_host(host) {}

  std::vector<std::uint8_t> BuildMessage() override {
    std::vector<std::uint8_t> message;
    enip::AppendProjectCheck(message);
    return message;
  }
  // Any reply will do, as the request serves only to mark the end of the upload.
  bool CheckReply(std::span<const std::uint8_t>) override { return true; }
  // The failure text takes effect only if the upload brought no result: after Generate has run,
  // `m_retrieving` is false and RetrievalEnded reports nothing.
  void Complete() override { m_owner.RetrievalEnded(m_device, m_host, strings::kRetrievalFailed); }
  void Fail(FailureClass, bool) override { m_owner.RetrievalEnded(m_device, m_host, strings::kRetrievalFailed); }
  void Requeue() override { m_owner.RetrievalEnded(m_device, m_host, strings::kRetrievalFailed); }
  bool ServesTagDatabase() const override { return true; }
  void FailTagDatabase(UINT text) override { m_owner.RetrievalEnded(m_device, m_host, text); }

 private:
  TagDatabaseRequest& m_owner;
  CDevice& m_device;
  DeviceSocketHost& m_host;
};

TagDatabaseRequest::TagDatabaseRequest(CChannelContext* context, const DriverServices& services)
    : m_services(services), m_job(kit::HandToServer(context), strings::Loaded(strings::kLowMemoryResources)) {}

bool TagDatabaseRequest::Tick(DeviceConnections& connections) {
  // Polled first, so that a generation handed over now can make room for a recorded request in the
  // same tick.
  m_job.Poll();
  // One request at a time: the next one waits for the hand-over of the last.
  const bool free = !m_retrieving.load() && !m_job.Busy();
  // The device stays recorded while Begin returns false, and is tried again on the next tick.
  if (m_device != nullptr && free && Begin(*m_device, connections)) m_device = nullptr;
  return Holding();
}

bool TagDatabaseRequest::Begin(CDevice& device, DeviceConnections& connections) {
  const int model = device.GetModel() != nullptr ? ModelIndex(device.GetModel()) : -1;
  CLogixDeviceProp* prop = PropOf(device);
  if (!IsLogixModel(model)) {
    Fail(device, strings::kPcccDatabaseRefused);
  } else if (prop == nullptr) {
    Fail(device, strings::kInternalError);
  } else if (prop->GetImportMethod() == kImportFromFile) {
    const L5kImportSettings settings{GenerationSettingsOf(*prop, true), prop->GetDisplayDescriptions(),
                                     prop->GetDefaultDataType()};
    const CString file = prop->GetImportFileName();
    const std::u16string path(static_cast<const WCHAR*>(file));
    // This runs on the job's thread after Begin has returned, so settings, path and services are
    // captured by value. `prop` is captured as a pointer: the device's properties must last until
    // the import ends.
    m_job.Start(&device, [prop, settings, path, services = m_services](CTagDatabaseContainer& tags) {
      kit::TagBuilder builder(tags, settings.descriptions);
      const L5kResult result = ImportL5kFile(path, settings, builder, prop->RenameSequence(), services);
      if (result == L5kResult::Done) return true;
      // A file that cannot be read or is invalid is logged as well as reported.
      services.Log(strings::Loaded(L5kResultMessage(result)), kError);
      return Failed(tags, L5kResultMessage(result));
    });
  } else {
    return BeginRetrieval(device, connections);
  }
  return true;
}

// True means that the recorded request is dealt with, failures included; only a busy connection
// gives false.
bool TagDatabaseRequest::BeginRetrieval(CDevice& device, DeviceConnections& connections) {
  CVALSock* connection = connections.For(device);
  DeviceSocketHost* host = connections.HostFor(device);
  if (connection == nullptr || host == nullptr || !connection->Ready()) {
    Fail(device, strings::kInternalError);
    return true;
  }
  if (connection->Busy()) return false;
  // Set before anything is asked of the connection, because Generate and RetrievalEnded, on the
  // socket thread, ignore what comes while it is false. The watcher is likewise in place before
  // the upload is requested, so that its end is not missed.
  m_retrieving = true;
  host->WatchNextUpload([this, &device](UploadState* project) { Generate(device, project); });
  connection->RequestUpload(true);
  m_services.Log(strings::Loaded(strings::kRetrievingProject), kInformation);
  if (!connection->ProcessRequest(std::make_shared<Retrieval>(*this, device, *host), device.GetRequestTimeout(),
                                  kit::RequestAttempts::Of(device).Allowed())) {
    // No request was taken on that could end the retrieval, so it is ended here. Fail comes before
    // the flag is cleared, which keeps Holding true throughout.
    host->WatchNextUpload(nullptr);
    Fail(device, strings::kInternalError);
    m_retrieving = false;
  }
  return true;
}

void TagDatabaseRequest::Fail(CDevice& device, UINT message) {
  m_job.Run(&device, [message](CTagDatabaseContainer& tags) { return Failed(tags, message); });
}

// The upload's end and the retrieval's end come one after the other on the socket thread. The
// job is claimed before the retrieval ends, so that the channel never sees the request gone
// before its result is there.
void TagDatabaseRequest::Generate(CDevice& device, UploadState* project) {
  // Without a retrieval under way there is nobody to generate tags for.
  if (!m_retrieving.load()) return;
  CLogixDeviceProp* prop = PropOf(device);
  if (project == nullptr || prop == nullptr) {
    Fail(device, strings::kRetrievalFailed);
  } else {
    // Generated within this call on the socket thread, unlike a file import, so the lambda may
    // refer to `project` and `prop`.
    m_job.Run(&device, [&](CTagDatabaseContainer& tags) {
      kit::TagBuilder builder(tags);
      GenerateProjectTags(*project, GenerationSettingsOf(*prop, false), prop->GetDefaultDataType(), builder,
                          prop->RenameSequence(), m_services);
      return true;
    });
  }
  m_retrieving = false;
}

void TagDatabaseRequest::RetrievalEnded(CDevice& device, DeviceSocketHost& host, UINT text) {
  // The watcher goes whatever the outcome, since it refers to this device. If the connection fails
  // before the upload ends, the flag is still set and `text` is reported; after a normal upload it
  // is already clear.
  host.WatchNextUpload(nullptr);
  if (!m_retrieving.load()) return;
  Fail(device, text);
  m_retrieving = false;
}

}  // namespace nx::cipnet
