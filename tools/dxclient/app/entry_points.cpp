// The entry points of "dxclient.dll" (common/contract/dxclient_entry.h): the client runs on
// the caller's user-interface thread, one client a process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/dxclient_entry.h"
#include "platform/resources/library.h"
#include "platform/resources/version.h"
#include "platform/ui/ui_thread.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/main_wnd.h"

namespace {

using nx::dxclient::CClientApp;

// The module's version, which the about box shows.
constexpr nx::resources::ModuleVersionRecord kVersion{.fileVersion = {1, 0, 0, 31},
                                                      .productVersion = {1, 0, 0, 0},
                                                      .companyName = u"Valdora",
                                                      .productName = u"Data Exchange Client",
                                                      .fileDescription = u"Data exchange client",
                                                      .internalName = u"dxclient"};
// The registrar keeps a reference to a record that sits in static storage and is defined just
// above it, so the record is ready before the registrar is constructed.
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

HINSTANCE g_module = nullptr;

// The holder is allocated once and never deleted, so no client destructor runs during static
// teardown; a running client is ended by EndClient alone.
std::unique_ptr<CClientApp>& Client() {
  static auto* client = new std::unique_ptr<CClientApp>();
  return *client;
}

// Empties the holder before ExitInstance runs, so a second call, such as DxClientClose after the
// posted one, finds null and does nothing. The client itself is destroyed on return.
void EndClient() {
  std::unique_ptr<CClientApp> client = std::move(Client());
  if (client) client->ExitInstance();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DxClientOpen(DxClientStart* start) {
  // The size is checked before programPath is read, so a caller with a shorter structure is
  // refused without reading past its end.
  if (start == nullptr || start->size < sizeof(DxClientStart) || start->programPath == nullptr) return kDxClientFailed;
  if (CClientApp* running = CClientApp::Current()) {
    running->BringForward();
    return kDxClientBroughtUp;
  }
  std::vector<std::u16string> arguments;
  // Null entries are skipped and later ones move up: "a", null, "b" gives two arguments. A null
  // array gives none, whatever the count says.
  for (std::uint32_t i = 0; i < start->argumentCount; ++i) {
    if (start->arguments != nullptr && start->arguments[i] != nullptr) arguments.emplace_back(start->arguments[i]);
  }
  auto client = std::make_unique<CClientApp>();
  client->SetVersionModule(g_module);
  if (!client->InitInstance(start->programPath, arguments, (start->flags & kDxClientOwnsProcess) != 0)) {
    // Read before ExitInstance, so the answer is the one InitInstance left behind.
    const bool other = client->IsOtherInstance();
    client->ExitInstance();
    return other ? kDxClientBroughtUp : kDxClientFailed;
  }
  // The window goes first; the client ends after the message that destroyed it (a program
  // whose loop ends with the window ends it itself, with DxClientClose).
  if ((start->flags & kDxClientOwnsProcess) == 0) {
    client->SetOnMainWindowGone([] { nx::ui::PostToUiThread([] { EndClient(); }); });
  }
  // The window handle is filled in on this path alone; with the other two results the caller's
  // mainWindow stays as it was.
  start->mainWindow = client->GetMainWnd()->m_hWnd;
  Client() = std::move(client);
  return kDxClientOpened;
}

extern "C" __attribute__((visibility("default"))) void DxClientClose() { EndClient(); }

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}
