#include "server/project/external/external_config_interface.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/com/task_memory.h"
#include "platform/mfc/cstring_array.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/compare.h"
#include "platform/ui/ui_thread.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/project/editing/project_editor.h"
#include "server/project/external/configuration_request.h"
#include "server/project/external/external_config_host.h"
#include "server/project/external/xml_objects.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace nx::project::external {

namespace {

const WCHAR* OrEmpty(LPCWSTR text) { return text != nullptr ? text : u""; }

// A copy in task memory, or null when memory runs out.
LPWSTR TaskString(const WCHAR* text) {
  const std::size_t units = std::char_traits<WCHAR>::length(text) + 1;
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(units * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text, units * sizeof(WCHAR));
  return copy;
}

// The names as a task-memory array of task-memory strings; S_FALSE for none.
HRESULT HandOutNames(const std::vector<CString>& names, DWORD* count, LPWSTR** array) {
  *count = 0;
  *array = nullptr;
  if (names.empty()) return S_FALSE;
  auto* strings = static_cast<LPWSTR*>(CoTaskMemAlloc(names.size() * sizeof(LPWSTR)));
  if (strings == nullptr) return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < names.size(); ++i) {
    strings[i] = TaskString(names[i]);
    if (strings[i] == nullptr) {
      for (std::size_t j = 0; j < i; ++j) CoTaskMemFree(strings[j]);
      CoTaskMemFree(strings);
      return E_OUTOFMEMORY;
    }
  }
  *count = static_cast<DWORD>(names.size());
  *array = strings;
  return S_OK;
}

// A result string of a request: the copy, S_FALSE for an empty one.
HRESULT HandOutResult(HRESULT sent, const CString& text, LPWSTR* out) {
  if (FAILED(sent)) return sent;
  if (text.IsEmpty()) return S_FALSE;
  *out = TaskString(text);
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The request and its completion, shared by the waiting caller and the queued work.
struct PendingRequest {
  CExternalConfigRequest request;
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any finished;
  bool done = false;

  void Finish() {
    {
      std::lock_guard guard(lock);
      done = true;
    }
    finished.notify_all();
  }
};

// Finishes the request when the queued work goes: after it ran, or without running when the
// user-interface thread ended before it.
class Completion {
 public:
  explicit Completion(std::shared_ptr<PendingRequest> pending) : m_pending(std::move(pending)) {}
  ~Completion() { m_pending->Finish(); }
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;
  CExternalConfigRequest& Request() { return m_pending->request; }

 private:
  std::shared_ptr<PendingRequest> m_pending;
};

CExternalConfigRequest RequestOf(RequestCode code, HWND window = nullptr) {
  CExternalConfigRequest request;
  request.operation = code;
  request.window = window;
  return request;
}

}  // namespace

CExternalConfigInterface::CExternalConfigInterface(IUnknown* owner, ExternalConfigHost& host)
    : m_owner(owner), m_host(host) {}

HRESULT CExternalConfigInterface::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IExternalConfiguration) return E_NOINTERFACE;
  AddRef();
  *object = static_cast<IExternalConfiguration*>(this);
  return S_OK;
}

ULONG CExternalConfigInterface::AddRef() {
  if (m_owner != nullptr) {
    try {
      m_owner->AddRef();
    } catch (...) {
      // The owner's count does not decide this one.
    }
  }
  return ++m_references;
}

ULONG CExternalConfigInterface::Release() {
  if (m_owner != nullptr) {
    try {
      m_owner->Release();
    } catch (...) {
      // As in AddRef.
    }
  }
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT CExternalConfigInterface::SendRequest(CExternalConfigRequest& request) {
  if (ui::IsUiThread()) {
    OnConfigurationRequest(request, m_host);
    return request.success ? S_OK : E_FAIL;
  }
  auto pending = std::make_shared<PendingRequest>();
  pending->request = request;
  auto completion = std::make_shared<Completion>(pending);
  ExternalConfigHost* host = &m_host;
  const bool queued = ui::PostToUiThread([completion, host] { OnConfigurationRequest(completion->Request(), *host); });
  completion.reset();
  if (!queued) return E_FAIL;
  std::unique_lock lock(pending->lock);
  pending->finished.wait(lock, [&] { return pending->done; });
  request = pending->request;
  return request.success ? S_OK : E_FAIL;
}

HRESULT CExternalConfigInterface::AddChannel(HWND window, LPCWSTR driverName, LPWSTR* channelName) {
  if (channelName == nullptr) return E_POINTER;
  *channelName = nullptr;
  CExternalConfigRequest request = RequestOf(RequestCode::kAddChannel, window);
  request.a = OrEmpty(driverName);
  return HandOutResult(SendRequest(request), request.b, channelName);
}

HRESULT CExternalConfigInterface::EditNamed(CExternalConfigRequest& request, CString& name, LPWSTR* inOut) {
  const HRESULT sent = SendRequest(request);
  if (FAILED(sent) || name.IsEmpty()) return sent;
  LPWSTR copy = TaskString(name);
  if (copy == nullptr) return E_OUTOFMEMORY;
  CoTaskMemFree(*inOut);
  *inOut = copy;
  return S_OK;
}

HRESULT CExternalConfigInterface::EditChannel(HWND window, LPWSTR* channelName) {
  if (channelName == nullptr) return E_POINTER;
  CExternalConfigRequest request = RequestOf(RequestCode::kEditChannel, window);
  request.b = OrEmpty(*channelName);
  return EditNamed(request, request.b, channelName);
}

HRESULT CExternalConfigInterface::SendNames(RequestCode code, LPCWSTR channel, LPCWSTR device, LPCWSTR newName) {
  CExternalConfigRequest request = RequestOf(code);
  request.b = OrEmpty(channel);
  request.c = OrEmpty(device);
  request.e = OrEmpty(newName);
  return SendRequest(request);
}

HRESULT CExternalConfigInterface::DeleteChannel(LPCWSTR channelName) {
  if (channelName == nullptr) return E_POINTER;
  return SendNames(RequestCode::kDeleteChannel, channelName, nullptr, nullptr);
}

HRESULT CExternalConfigInterface::RenameChannel(LPCWSTR channelName, LPCWSTR newName) {
  if (channelName == nullptr || newName == nullptr) return E_POINTER;
  return SendNames(RequestCode::kRenameChannel, channelName, nullptr, newName);
}

HRESULT CExternalConfigInterface::AddDevice(HWND window, LPCWSTR channelName, LPWSTR* deviceName) {
  if (deviceName == nullptr) return E_POINTER;
  *deviceName = nullptr;
  CExternalConfigRequest request = RequestOf(RequestCode::kAddDevice, window);
  request.b = OrEmpty(channelName);
  return HandOutResult(SendRequest(request), request.c, deviceName);
}

HRESULT CExternalConfigInterface::EditDevice(HWND window, LPCWSTR channelName, LPWSTR* deviceName) {
  if (channelName == nullptr || deviceName == nullptr) return E_POINTER;
  CExternalConfigRequest request = RequestOf(RequestCode::kEditDevice, window);
  request.b = channelName;
  request.c = OrEmpty(*deviceName);
  return EditNamed(request, request.c, deviceName);
}

HRESULT CExternalConfigInterface::DeleteDevice(LPCWSTR channelName, LPCWSTR deviceName) {
  if (channelName == nullptr || deviceName == nullptr) return E_POINTER;
  return SendNames(RequestCode::kDeleteDevice, channelName, deviceName, nullptr);
}

HRESULT CExternalConfigInterface::RenameDevice(LPCWSTR channelName, LPCWSTR deviceName, LPCWSTR newName) {
  if (channelName == nullptr || deviceName == nullptr || newName == nullptr) return E_POINTER;
  return SendNames(RequestCode::kRenameDevice, channelName, deviceName, newName);
}

HRESULT CExternalConfigInterface::GetDrivers(DWORD* count, ExternalDriverRecord** drivers) {
  if (count == nullptr || drivers == nullptr) return E_POINTER;
  *count = 0;
  *drivers = nullptr;
  CDriverTable& table = m_host.GetDriverTable();
  const int total = table.GetCount();
  if (total <= 0) return S_FALSE;
  auto* records = static_cast<ExternalDriverRecord*>(CoTaskMemAlloc(total * sizeof(ExternalDriverRecord)));
  if (records == nullptr) return E_OUTOFMEMORY;
  std::memset(records, 0, total * sizeof(ExternalDriverRecord));
  for (int i = 0; i < total; ++i) {
    CDriver* driver = table.GetAt(i);
    records[i].name = TaskString(driver->GetDriverName());
    if (records[i].name == nullptr) {
      for (int j = 0; j < i; ++j) CoTaskMemFree(records[j].name);
      CoTaskMemFree(records);
      return E_OUTOFMEMORY;
    }
    records[i].interfaceType = driver->GetDriverInfo().dwInterfaceType;
    records[i].windowsCeSupported = m_host.IsWindowsCeSupported(driver->GetDriverName()) ? 1 : 0;
  }
  *count = static_cast<DWORD>(total);
  *drivers = records;
  return S_OK;
}

HRESULT CExternalConfigInterface::GetChannelNames(DWORD* count, LPWSTR** names) {
  if (count == nullptr || names == nullptr) return E_POINTER;
  CStringArray channels;
  m_host.GetEditor().GetProject().GetChannelNames(channels, false);
  std::vector<CString> list;
  for (int i = 0; i < channels.GetSize(); ++i) list.push_back(channels[i]);
  return HandOutNames(list, count, names);
}

HRESULT CExternalConfigInterface::GetDeviceNames(LPCWSTR channelName, DWORD* count, LPWSTR** names) {
  if (channelName == nullptr || count == nullptr || names == nullptr) return E_POINTER;
  *count = 0;
  *names = nullptr;
  CProject& project = m_host.GetEditor().GetProject();
  std::vector<CString> list;
  {
    ProjectLock lock(project);
    auto* channel = static_cast<CChannel*>(project.FindObject(channelName, kRecordChannel));
    if (channel == nullptr) return E_INVALIDARG;
    for (int i = 0; i < channel->GetDeviceCount(); ++i) list.emplace_back(channel->GetDevice(i)->GetName());
  }
  return HandOutNames(list, count, names);
}

HRESULT CExternalConfigInterface::ShowSettings(HWND window) {
  CExternalConfigRequest request = RequestOf(RequestCode::kShowSettings, window);
  return SendRequest(request);
}

HRESULT CExternalConfigInterface::BrowseAddressHints(HWND window, LPCWSTR channelName, LPCWSTR deviceName,
                                                     LPWSTR* address) {
  if (address == nullptr) return E_POINTER;
  *address = nullptr;
  if (channelName == nullptr || deviceName == nullptr) return E_POINTER;
  CExternalConfigRequest request = RequestOf(RequestCode::kBrowseAddressHints, window);
  request.b = channelName;
  request.c = deviceName;
  return HandOutResult(SendRequest(request), request.d, address);
}

HRESULT CExternalConfigInterface::RebuildAllDevices() {
  CExternalConfigRequest request = RequestOf(RequestCode::kRebuildAllDevices);
  return SendRequest(request);
}

HRESULT CExternalConfigInterface::AddChannelXml(LPCWSTR xml) {
  if (xml == nullptr) return E_POINTER;
  return AddChannelFromXml(m_host, xml);
}

HRESULT CExternalConfigInterface::AddDeviceXml(LPCWSTR channelName, LPCWSTR xml) {
  if (channelName == nullptr || xml == nullptr) return E_POINTER;
  return AddDeviceFromXml(m_host, channelName, xml);
}

HRESULT CExternalConfigInterface::SaveXmlCopy(LPCWSTR path) {
  static constexpr std::u16string_view kExtension = u".xml";
  std::u16string target = OrEmpty(path);
  const bool hasExtension =
      target.size() >= kExtension.size() &&
      text::CompareNoCase(std::u16string_view(target).substr(target.size() - kExtension.size()), kExtension) == 0;
  if (!hasExtension) target += kExtension;
  return m_host.SaveProjectCopy(target.c_str(), false, true) ? S_OK : E_FAIL;
}

HRESULT CExternalConfigInterface::RebuildDevice(LPCWSTR channelName, LPCWSTR deviceName) {
  return SendNames(RequestCode::kRebuildDevice, channelName, deviceName, nullptr);
}

}  // namespace nx::project::external
