// CExternalConfigInterface: the COM object that answers IExternalConfiguration for one
// external configuration client. The application object makes one per request of its
// server interface and hands it out with one reference; each reference is also one of the
// object that asked for it (the OPC server object), which therefore outlives it.
//
// Operations that show the server's wizards and dialogs, or that change the project through
// them, run on the user-interface thread: the call queues its own request there and waits
// until it has run. The wait has no time limit (a client's dialog may stay open as long as
// the user likes); it ends early, with E_FAIL, when there is no user-interface thread or
// that thread ends before it takes the request. Called on the user-interface thread
// itself, the request runs at once. The driver and name lists, the XML additions and the
// XML copy run on the caller's thread.
#pragma once

#include <atomic>

#include "platform/mfc/cstring.h"
#include "server/project/external/configuration_request.h"
#include "server/project/external/external_configuration.h"

namespace nx::project::external {

class ExternalConfigHost;

class CExternalConfigInterface final : public IExternalConfiguration {
 public:
  // The count starts at 0; `owner` is not counted here.
  CExternalConfigInterface(IUnknown* owner, ExternalConfigHost& host);
  CExternalConfigInterface(const CExternalConfigInterface&) = delete;
  CExternalConfigInterface& operator=(const CExternalConfigInterface&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT AddChannel(HWND window, LPCWSTR driverName, LPWSTR* channelName) override;
  HRESULT EditChannel(HWND window, LPWSTR* channelName) override;
  HRESULT DeleteChannel(LPCWSTR channelName) override;
  HRESULT RenameChannel(LPCWSTR channelName, LPCWSTR newName) override;
  HRESULT AddDevice(HWND window, LPCWSTR channelName, LPWSTR* deviceName) override;
  HRESULT EditDevice(HWND window, LPCWSTR channelName, LPWSTR* deviceName) override;
  HRESULT DeleteDevice(LPCWSTR channelName, LPCWSTR deviceName) override;
  HRESULT RenameDevice(LPCWSTR channelName, LPCWSTR deviceName, LPCWSTR newName) override;
  HRESULT GetDrivers(DWORD* count, ExternalDriverRecord** drivers) override;
  HRESULT GetChannelNames(DWORD* count, LPWSTR** names) override;
  HRESULT GetDeviceNames(LPCWSTR channelName, DWORD* count, LPWSTR** names) override;
  HRESULT ShowSettings(HWND window) override;
  HRESULT BrowseAddressHints(HWND window, LPCWSTR channelName, LPCWSTR deviceName, LPWSTR* address) override;
  HRESULT RebuildAllDevices() override;
  HRESULT AddChannelXml(LPCWSTR xml) override;
  HRESULT AddDeviceXml(LPCWSTR channelName, LPCWSTR xml) override;
  HRESULT SaveXmlCopy(LPCWSTR path) override;
  HRESULT RebuildDevice(LPCWSTR channelName, LPCWSTR deviceName) override;

 private:
  ~CExternalConfigInterface() = default;
  // Runs the request on the user-interface thread and waits for it; E_FAIL when it failed
  // or could not run.
  HRESULT SendRequest(CExternalConfigRequest& request);
  // A request of names only: channel (B), device (C) and new name (E); null is empty.
  HRESULT SendNames(RequestCode code, LPCWSTR channel, LPCWSTR device, LPCWSTR newName);
  // The edit operations' common part: the in/out name in the request's string `name`.
  HRESULT EditNamed(CExternalConfigRequest& request, CString& name, LPWSTR* inOut);

  IUnknown* m_owner;
  ExternalConfigHost& m_host;
  std::atomic<ULONG> m_references{0};
};

}  // namespace nx::project::external
