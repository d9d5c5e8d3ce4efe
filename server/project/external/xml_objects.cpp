#include "server/project/external/xml_objects.h"

#include <memory>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/xml/xml_file.h"
#include "server/model/channels/channel_table.h"
#include "server/model/records/user_record_name.h"
#include "server/project/editing/project_editor.h"
#include "server/project/external/external_config_host.h"
#include "server/project/files/schema_registration.h"
#include "server/project/files/xml_format.h"
#include "server/project/project.h"

namespace nx::project::external {

namespace {

constexpr const WCHAR* kPrefix = files::kServerSchema;

// A device that knows its channel before it is added to it, so that its XML load can ask
// the channel's driver about its settings.
class CXmlDevice final : public CDevice {
 public:
  explicit CXmlDevice(CChannel* channel) : CDevice(channel->GetDriver()), m_channel(channel) {}
  CTableObj* GetParent() override { return IsInTable() ? CDevice::GetParent() : m_channel; }

 private:
  CChannel* m_channel;
};

// The fragment opened with the namespaces of the schema folder, and its element of that
// name in the server's namespace; null (E_INVALIDARG) when there is none.
void* OpenElement(CXmlFile& xml, const WCHAR* text, const WCHAR* elementName) {
  if (text == nullptr || !xml.OpenFragment(text)) return nullptr;
  return xml.GetElement(nullptr, kPrefix, elementName, false);
}

// The object's XML load; a load that fails or throws is refused.
bool Loads(CTableObj& object, CXmlFile& xml, void* element) {
  try {
    return object.Load(&xml, element, kPrefix) != 0;
  } catch (...) {
    return false;
  }
}

bool DeclareNamespaces(CXmlFile& xml, ExternalConfigHost& host) {
  return files::RegisterSchemas(xml, host.GetSchemaFolder(), false);
}

HRESULT AddLoaded(ExternalConfigHost& host, CTableObj* parent, CTableObj* object) {
  // Not checked by a schema: a name a user could not give (empty, reserved) is refused.
  if (model::CheckUserRecordName(object->GetName()) != 0) {
    delete object;
    return E_INVALIDARG;
  }
  return host.GetEditor().AddObject(parent, object, true) != 0 ? S_OK : E_FAIL;
}

}  // namespace

HRESULT AddChannelFromXml(ExternalConfigHost& host, const WCHAR* text) {
  CXmlFile xml;
  if (!DeclareNamespaces(xml, host)) return E_FAIL;
  void* element = OpenElement(xml, text, u"Channel");
  if (element == nullptr) return E_INVALIDARG;
  auto channel = std::make_unique<CChannel>();
  if (!Loads(*channel, xml, element)) return E_INVALIDARG;
  CProject& project = host.GetEditor().GetProject();
  if (project.FindObject(channel->GetName(), kRecordChannel) != nullptr) return E_INVALIDARG;
  return AddLoaded(host, nullptr, channel.release());
}

HRESULT AddDeviceFromXml(ExternalConfigHost& host, const WCHAR* channelName, const WCHAR* text) {
  CXmlFile xml;
  if (!DeclareNamespaces(xml, host)) return E_FAIL;
  auto* channel = static_cast<CChannel*>(
      host.GetEditor().GetProject().FindObject(channelName != nullptr ? channelName : u"", kRecordChannel));
  if (channel == nullptr) return E_INVALIDARG;
  void* element = OpenElement(xml, text, u"Device");
  if (element == nullptr) return E_INVALIDARG;
  std::unique_ptr<CXmlDevice> device;
  try {
    device = std::make_unique<CXmlDevice>(channel);
  } catch (...) {
    return E_INVALIDARG;  // the channel's driver makes no device
  }
  if (!Loads(*device, xml, element)) return E_INVALIDARG;
  return AddLoaded(host, channel, device.release());
}

}  // namespace nx::project::external
