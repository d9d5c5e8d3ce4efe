// What the editing tests stand on: the project files' fixture (the simulator and memory-tag
// drivers, the server's services) with the project's editor, and a headless main window that
// keeps the messages it receives and, as the application's main window does, hands every
// added, changed and deleted object to the editor's open undo record.
#pragma once

#include <mutex>
#include <vector>

#include "server/composition/server_hooks.h"
#include "server/project/editing/project_editor.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::editing::test {

// A window of the thread that makes it, standing in for the main frame.
class HeadlessFrame {
 public:
  struct Received {
    UINT message;
    WPARAM wParam;
    CTableObj* object;
  };

  // With an editor, the added, changed and deleted objects go to its open undo record.
  explicit HeadlessFrame(CProjectEditor* editor);
  ~HeadlessFrame();
  HeadlessFrame(const HeadlessFrame&) = delete;
  HeadlessFrame& operator=(const HeadlessFrame&) = delete;

  HWND Handle() const { return m_window; }
  // The messages received since the last call.
  std::vector<Received> Take();
  // The messages of that kind received since the last Take, without taking them.
  int Count(UINT message);

 private:
  LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);

  CProjectEditor* m_editor;
  HWND m_window = nullptr;
  std::mutex m_lock;
  std::vector<Received> m_received;
};

// An application double whose main window is the headless frame; the rest is the base's.
class FrameApplication final : public model::host::Application {
 public:
  FrameApplication(model::host::Application& base, HWND mainWindow) : m_base(base), m_mainWindow(mainWindow) {}
  HINSTANCE GetInstanceHandle() override { return m_base.GetInstanceHandle(); }
  HWND GetMainWindow() override { return m_mainWindow; }
  HMODULE GetResourceModule() override { return m_base.GetResourceModule(); }
  CString GetHelpFileExtension() override { return m_base.GetHelpFileExtension(); }
  CString GetProfilePath() override { return m_base.GetProfilePath(); }
  CHelpwrapBinding* GetHelpwrap() override { return m_base.GetHelpwrap(); }
  CDriverTable* GetDriverTable() override { return m_base.GetDriverTable(); }
  CTable* GetChannelTable() override { return m_base.GetChannelTable(); }
  CHostResolver* GetHostResolver() override { return m_base.GetHostResolver(); }
  void BeginWaitCursor() override { m_base.BeginWaitCursor(); }
  void EndWaitCursor() override { m_base.EndWaitCursor(); }

 private:
  model::host::Application& m_base;
  HWND m_mainWindow;
};

class EditingTest : public files::test::FilesTest {
 protected:
  // The sample: "Channel1" (simulator) with "Device1" (tags Counter and Ramp, group "G1"
  // with tag "Inner"), and "Channel2" (memory tags) with "Device2". No aliases.
  void BuildProject();
  // The project as a binary copy writes it.
  std::vector<BYTE> ProjectBytes();
  // The project as an XML copy writes it: what an edit and its undo must agree on (the
  // binary form also keeps which record of each table the views had selected).
  std::vector<BYTE> ProjectXml();
  // The object at the path, or a test failure.
  CTableObj* Find(const WCHAR* path, short type);

  CProjectEditor editor{project};
  HeadlessFrame frame{&editor};
  FrameApplication frameApplication{application, frame.Handle()};
  composition::ScopedServerHooks frameHooks{{.runtime = {&frameApplication, &events, &settings},
                                             .channelDirectory = &project.GetChannelTable(),
                                             .records = &records,
                                             .tags = &tagServices}};
};

}  // namespace nx::project::editing::test
