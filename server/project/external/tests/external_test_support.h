// What the external configuration tests stand on: the project files' fixture with the
// project's editor, a user-interface thread of its own that runs the headless main window
// (the tests' thread plays the external client), the property sheets of channels and devices
// as doubles that rename what they edit, and the application's part of the interface as a
// double that saves copies through the real file operations.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/devices/device_table_ui.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/project/external/external_config_host.h"
#include "server/project/external/external_configuration.h"
#include "server/project/files/project_file_operations.h"

namespace nx::project::external::test {

// A user-interface thread with the headless main window; runs until destroyed.
class UiThread {
 public:
  explicit UiThread(editing::CProjectEditor& editor);
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  HWND Frame() const { return m_frameWindow.load(); }
  editing::test::HeadlessFrame& FrameObject() { return *m_frame; }
  // Runs the work on the thread and waits for it.
  void Run(const std::function<void()>& work);

 private:
  std::unique_ptr<editing::test::HeadlessFrame> m_frame;
  std::atomic<HWND> m_frameWindow{nullptr};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The property sheets: editing a channel or device appends "Edited" to its name; the
// new-channel wizard makes "NewChannel", the new-device wizard is cancelled.
class RenamingSheets final : public model::ChannelServices, public model::DeviceTableUi {
 public:
  model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver* driver) override;
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return true; }
  void EditChannel(CChannelTable* table, CChannel* channel, CWnd* parent) override;
  void Pause(DWORD) override {}
  int RunNewDeviceWizard(CDeviceTable*, CWnd*, CDevice*& device) override;
  int RunDevicePropertySheet(CDeviceTable*, CDevice* device, bool newDevice, CWnd*) override;

  std::atomic<int> sheetsShown{0};
};

class TestConfigHost final : public ExternalConfigHost {
 public:
  TestConfigHost(editing::CProjectEditor& editor, CDriverTable& drivers, files::CProjectFileOperations& files,
                 std::u16string schemaFolder)
      : driverTable(&drivers), m_editor(editor), m_files(files), m_schemaFolder(std::move(schemaFolder)) {}
  editing::CProjectEditor& GetEditor() override { return m_editor; }
  CDriverTable& GetDriverTable() override { return *driverTable; }
  std::u16string GetSchemaFolder() override { return m_schemaFolder; }
  bool SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly) override;
  void ShowSettings(CWnd*) override { ++settingsShown; }
  BOOL IsWindowsCeSupported(const WCHAR* driverName) override;
  void BeginClientDialogs(CWnd*) override { ++clientDialogs; }
  void EndClientDialogs() override { --clientDialogs; }

  CDriverTable* driverTable;
  std::vector<std::u16string> savedPaths;
  int settingsShown = 0;
  int clientDialogs = 0;

 private:
  editing::CProjectEditor& m_editor;
  files::CProjectFileOperations& m_files;
  std::u16string m_schemaFolder;
};

class ExternalTest : public files::test::FilesTest {
 protected:
  ExternalTest();
  ~ExternalTest() override;

  // The sample of the editing tests.
  void BuildProject();
  // The element of the named record in the project's XML form, as a fragment of its own.
  std::u16string Fragment(const std::u16string& element, const std::u16string& name);

  editing::CProjectEditor editor{project};
  UiThread ui{editor};
  editing::test::FrameApplication frameApplication{application, ui.Frame()};
  RenamingSheets sheets;
  composition::ScopedServerHooks frameHooks{{.runtime = {&frameApplication, &events, &settings},
                                             .records = &records,
                                             .channels = &sheets,
                                             .deviceTableUi = &sheets,
                                             .tags = &tagServices}};
  files::test::NoFileHost fileHost;
  files::CProjectFileOperations fileOperations{project, fileHost};
  TestConfigHost host{editor, drivers, fileOperations, SchemaFolder()};
  IExternalConfiguration* configuration = nullptr;
};

}  // namespace nx::project::external::test
