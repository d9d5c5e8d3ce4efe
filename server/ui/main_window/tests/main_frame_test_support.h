// What the main window tests stand on: the editing fixture's project and editor, a registry
// store of their own for the profile, and an application double whose answers each test sets.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/sync/message_queue.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/resource_module.h"
#include "server/model/records/record_services.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_frame_host.h"
#include "tests/support/server_resources.h"
#include "tests/support/temp_folder.h"

namespace nx::ui::main_window::test {

// The questions are answered from public fields read at each call, so a test can change an answer
// while a frame is open; the actions are counted or noted down. Assigning FakeHost{} resets
// everything and keeps the object at its address.
class FakeHost final : public MainFrameHost {
 public:
  bool IsInteractiveStart() override { return interactive; }
  bool IsServiceMode() override { return service; }
  bool IsServiceStopRequested() override { return serviceStopRequested; }
  int GetEditionCode() override { return edition; }
  CString GetDisplayName() override { return displayName; }
  DWORD GetUserRights() override { return rights; }
  int GetConnectedClientCount() override { return clients; }
  bool IsAutoTagCreatePending() override { return autoTagPending; }
  bool HideOnClientStart() override { return hideOnClientStart; }
  bool HideOnMinimize() override { return hideOnMinimize; }
  // Counts each request, including a cancelled one. False means that the user cancelled, and the
  // frame must then not close.
  bool SaveModifiedProject() override {
    ++saves;
    return !saveCancelled;
  }
  void OnUserLogout() override { ++logouts; }
  // Shows up as serviceStops, the count by which the closing tests recognise a requested stop of
  // the service.
  void ShowServiceProgress() override { ++serviceStops; }
  // Only ever sets the flag; a test that closes several frames has to reset the host in between.
  void SetHiddenByClose() override { hiddenByClose = true; }
  void WinHelp(DWORD_PTR data, UINT command) override {
    helpData = data;
    helpCommand = command;
  }
  // The frame is opened without an event log, so its event pane has to cope with null.
  nx::eventlog::CEventLog* GetEventLog() override { return nullptr; }
  CString GetCurrentUserName() override { return userName; }
  int GetActiveTagCount() override { return activeTags; }
  int GetClientTagCount() override { return clientTags; }
  bool IsDataLoggerReady() override { return dataLoggerReady; }
  bool HasOracleHost() override { return oracleHost; }
  void OpenOpcDiagnosticsWindow() override { opened.push_back(u"OPC diagnostics"); }
  void ShowSettings() override { opened.push_back(u"settings"); }
  // The entry is empty when the dialog was given no parent, so comparing the list also checks that
  // the caller passed its window.
  void ShowAbout(CWnd* parent) override { opened.push_back(parent != nullptr ? u"About" : u""); }
  void ShowDriverHelp(CWnd* parent) override { opened.push_back(parent != nullptr ? u"Driver help" : u""); }
  void ShowTechSupport(CWnd* parent) override { opened.push_back(parent != nullptr ? u"Technical support" : u""); }
  void ConfigureDataLogger(HWND window) override { opened.push_back(window != nullptr ? u"data logger" : u""); }
  void ConfigureOracleConnector(HWND window) override { opened.push_back(window != nullptr ? u"Oracle" : u""); }

  bool interactive = true;
  bool service = false;
  bool serviceStopRequested = false;
  int edition = 0;
  // Every bit except bit 1, that is 0xFFFFFFFD.
  DWORD rights = 0xFFFFFFFF & ~(1u << 1);
  int clients = 0;
  bool autoTagPending = false;
  bool hideOnClientStart = false;
  bool hideOnMinimize = false;
  bool saveCancelled = false;
  int saves = 0;
  int logouts = 0;
  int serviceStops = 0;
  bool hiddenByClose = false;
  DWORD_PTR helpData = 0;
  UINT helpCommand = 0;
  CString userName;
  // The title tests expect this text in front of the bracketed project path.
  CString displayName = u"nexhost";
  int activeTags = 0;
  int clientTags = 0;
  bool dataLoggerReady = false;
  bool oracleHost = false;
  // What the commands opened, in order; a configuration asked with no window is "".
  std::vector<std::u16string> opened;
};

// The current user has no rights for the object's lifetime.
class NoRightsScope final : public model::RecordServices {
 public:
  // Installs the object under construction as the record services. The installation is a member,
  // so it ends together with the object.
  NoRightsScope() : m_installed(this) {}
  DWORD GetCurrentUserRights() override { return 0; }
  // No value at all, which a caller can tell apart from an empty list of adapters.
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0; }

 private:
  model::ScopedRecordServices m_installed;
};

// What a view answers when its list asks for a cell: the text and the image.
inline std::pair<std::u16string, int> ListCell(CListView& view, int row, int column) {
  CListCtrl& list = view.GetListCtrl();
  // Zero-filled, so a cell that nobody answers gives an empty text. The result is read from this
  // buffer, so a handler has to copy its text here; pointing pszText at a string of its own would
  // not be seen.
  WCHAR buffer[260] = {};
  NMLVDISPINFOW info{};
  info.hdr.hwndFrom = list.m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(list.GetDlgCtrlID());
  info.hdr.code = LVN_GETDISPINFOW;
  info.item.mask = LVIF_TEXT | LVIF_IMAGE;
  info.item.iItem = row;
  info.item.iSubItem = column;
  info.item.pszText = buffer;
  info.item.cchTextMax = 260;
  // Stays -1 if the handler supplies no image, which keeps that apart from image 0.
  info.item.iImage = -1;
  view.GetParent()->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  return {buffer, info.item.iImage};
}

// Each test gets its own registry file, host and resources, but no frame until it calls Open().
// Profile values and host answers that affect the start have to be set before that call.
class MainFrameTest : public nx::project::editing::test::EditingTest {
 protected:
  // The members are initialised before this body runs, so the folder already exists when the store
  // is pointed at a file in it.
  MainFrameTest() { nx::registry::UseStoreFile(registryFolder.Wide("registry.reg")); }
  ~MainFrameTest() override {
    // The frame goes first, while the host and the resources it uses still exist, and before the
    // queue is emptied, so that messages posted during its destruction are removed too. The loop
    // discards them without dispatching, and the next test starts with an empty queue.
    frame.reset();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // The returned reference is valid until the next Open() or frame.reset(). On a second call the
  // new frame is constructed before the old one is destroyed, which is why the tests that loop
  // over cases reset it first.
  CAppMainFrame& Open() {
    frame = std::make_unique<CAppMainFrame>(project, editor, host);
    return *frame;
  }
  // The frame object outlives its window, so a null handle is the sign of a completed close. Needs
  // a frame from Open(); after frame.reset() there is nothing to ask.
  bool Closed() const { return frame->m_hWnd == nullptr; }

  TempFolder registryFolder;
  ScopedResourceModule resources{nx::test::ServerResources()};
  FakeHost host;
  // Declared last, so it would be destroyed before the members above even without the explicit
  // reset.
  std::unique_ptr<CAppMainFrame> frame;
};

}  // namespace nx::ui::main_window::test
