// The entry points of "opctarvel.dll" (common/contract/opctarvel_entry.h): the client runs on
// the caller's user-interface thread, one client a process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/opctarvel_entry.h"
#include "platform/ui/ui_thread.h"
#include "tools/opctarvel/app/tarvel_app.h"

namespace {

using nx::opctarvel::CTarvelApp;

std::unique_ptr<CTarvelApp>& Client() {
  static auto* client = new std::unique_ptr<CTarvelApp>();
  return *client;
}

void EndClient() {
  std::unique_ptr<CTarvelApp> client = std::move(Client());
  if (client) client->ExitInstance();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t OpcTarvelOpen(DxClientStart* start) {
  if (start == nullptr || start->size < sizeof(DxClientStart)) return kDxClientFailed;
  if (CTarvelApp* running = CTarvelApp::Current()) {
    running->BringForward();
    return kDxClientBroughtUp;
  }
  std::vector<std::u16string> arguments;
  for (std::uint32_t i = 0; i < start->argumentCount; ++i) {
    if (start->arguments != nullptr && start->arguments[i] != nullptr) arguments.emplace_back(start->arguments[i]);
  }
  auto client = std::make_unique<CTarvelApp>();
  if (!client->InitInstance(arguments, (start->flags & kDxClientOwnsProcess) != 0)) {
    client->ExitInstance();
    return kDxClientFailed;
  }
  // The window goes first; the client ends after the message that destroyed it (a program
  // whose loop ends with the window ends it itself, with OpcTarvelClose).
  if ((start->flags & kDxClientOwnsProcess) == 0) {
    client->SetOnMainWindowGone([] { nx::ui::PostToUiThread([] { EndClient(); }); });
  }
  start->mainWindow = client->GetMainWnd()->m_hWnd;
  Client() = std::move(client);
  return kDxClientOpened;
}

extern "C" __attribute__((visibility("default"))) void OpcTarvelClose() { EndClient(); }

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
