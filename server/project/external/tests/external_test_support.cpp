#include "server/project/external/tests/external_test_support.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/xml/xml_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/project/external/external_config_interface.h"

namespace nx::project::external::test {

// The frame is made and destroyed on the thread that runs its message loop. The constructor
// returns only once the window handle is published, so work can be sent to the thread at once.
UiThread::UiThread(editing::CProjectEditor& editor) {
  m_thread = std::thread([this, &editor] {
    ui::RegisterUiThread();
    m_frame = std::make_unique<editing::test::HeadlessFrame>(&editor);
    m_frameWindow = m_frame->Handle();
    ui::RunMessageLoop([this] { return m_stop.load(); });
    m_frame.reset();
    ui::UnregisterUiThread();
  });
  while (m_frameWindow.load() == nullptr) std::this_thread::yield();
}

UiThread::~UiThread() {
  m_stop = true;
  // The flag alone would not wake a loop that is waiting for messages; the empty task does, the
  // loop then sees the flag, and join can return.
  ui::PostToUiThread([] {});
  m_thread.join();
}

void UiThread::Run(const std::function<void()>& work) {
  ui::SendToUiThread(
      [work] {
        work();
        return LRESULT{0};
      },
      10000);
}

CChannel* RenamingSheets::RunNewChannelWizard(CChannelTable* table, CWnd*, CDriver* driver) {
  ++sheetsShown;
  auto* channel = new CChannel();
  CString name(u"NewChannel");
  // Made unique before the channel is added, or the channel would collide with its own name.
  table->MakeUniqueName(name);
  channel->SetName(name);
  table->Add(channel);
  channel->SetDriver(driver);
  return channel;
}

void RenamingSheets::EditChannel(CChannelTable*, CChannel* channel, CWnd*) {
  ++sheetsShown;
  channel->SetName(CString(channel->GetName()) + u"Edited");
}

// Behaves like a user who cancels, and leaves the device pointer untouched.
int RenamingSheets::RunNewDeviceWizard(CDeviceTable*, CWnd*, CDevice*&) {
  ++sheetsShown;
  return IDCANCEL;
}

int RenamingSheets::RunDevicePropertySheet(CDeviceTable*, CDevice* device, bool newDevice, CWnd*) {
  ++sheetsShown;
  if (!newDevice) device->SetName(CString(device->GetName()) + u"Edited");
  return 1;
}

bool TestConfigHost::SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly) {
  // Noted before saving, so a failed attempt is listed too.
  savedPaths.emplace_back(path);
  return m_files.SaveProjectCopy(path, asCurrent, channelsOnly);
}

BOOL TestConfigHost::IsWindowsCeSupported(const WCHAR* driverName) {
  return CString(driverName) == CString(files::test::kSimulator) ? TRUE : FALSE;
}

ExternalTest::ExternalTest() {
  configuration = new CExternalConfigInterface(nullptr, host);
  // A new object starts without references, so this one is the fixture's own, given back in the
  // destructor.
  configuration->AddRef();
}

ExternalTest::~ExternalTest() { configuration->Release(); }

void ExternalTest::BuildProject() {
  CChannel* channel1 = AddChannel(u"Channel1", files::test::kSimulator);
  AddDevice(*channel1, u"Device1");
  AddTag(*channel1->FindDevice(u"Device1"), u"Counter", u"R0001", DATATYPE_WORD);
  CChannel* channel2 = AddChannel(u"Channel2", files::test::kMemoryTags);
  AddDevice(*channel2, u"Device2");
}

std::u16string ExternalTest::Fragment(const std::u16string& element, const std::u16string& name) {
  CXmlFile xml;
  EXPECT_TRUE(xml.Open(Path("fragments.xml").c_str(), CXmlFile::modeWrite, nullptr));
  EXPECT_TRUE(project.SaveXml(xml, true, false));
  EXPECT_TRUE(xml.Save());
  xml.Close();
  const auto bytes = ReadBytes("fragments.xml");
  // Widens byte by byte, which is right for ASCII text only, so names used in these tests must be
  // ASCII.
  const std::u16string document(bytes.begin(), bytes.end());
  const std::u16string open = u"<nexhost:" + element + u">";
  // Matches only an element whose name follows its opening tag directly, so a device can't be
  // taken for a channel of the same name.
  const std::size_t start = document.find(open + u"<nexhost:Name>" + name + u"</nexhost:Name>");
  const std::u16string close = u"</nexhost:" + element + u">";
  const std::size_t end = document.find(close, start);
  if (start == std::u16string::npos || end == std::u16string::npos) {
    ADD_FAILURE() << "no such element";
    return {};
  }
  std::u16string fragment = document.substr(start, end + close.size() - start);
  // The cut-out element has lost the namespace declared further up in the document, so it is
  // declared again just before the closing bracket of the opening tag: for the 17 characters of
  // <nexhost:Channel> that is position 16.
  fragment.insert(open.size() - 1, u" xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\"");
  return fragment;
}

}  // namespace nx::project::external::test
