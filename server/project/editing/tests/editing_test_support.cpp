/*
 * Stands in for the application's main window and builds the sample project of the editing tests.
 * Messages arrive in Receive, are stored under a lock, and the added, changed and deleted objects
 * go on to the editor, which writes them down if an undo record is open. ProjectBytes and
 * ProjectXml turn the project into bytes that tests compare before and after an operation.
 */
#include "server/project/editing/tests/editing_test_support.h"

#include "common/contract/tag_group.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "platform/sync/message_window.h"
#include "platform/text/utf.h"
#include "server/model/records/object_messages.h"
#include "server/project/editing/main_window_messages.h"

namespace nx::project::editing::test {

HeadlessFrame::HeadlessFrame(CProjectEditor* editor) : m_editor(editor) {
  m_window = sync::CreateMessageWindow(
      [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) { return Receive(message, wParam, lParam); });
}

HeadlessFrame::~HeadlessFrame() { sync::DestroyMessageWindow(m_window); }

LRESULT HeadlessFrame::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<CTableObj*>(lParam);
  {
    // The lock covers just the push. It is free again before RecordUndoObject runs, so a message
    // sent to this window from there can take the non-recursive mutex.
    std::lock_guard lock(m_lock);
    // The bare address is stored, so after a destroying delete it may point at a dead object:
    // compare it, but do not follow it.
    m_received.push_back({message, wParam, object});
  }
  const bool recorded = message == model::kObjectAddedMessage || message == model::kObjectChangedMessage ||
                        message == kObjectDeletedMessage;
  if (recorded && m_editor != nullptr) m_editor->RecordUndoObject(object);
  return 1;
}

std::vector<HeadlessFrame::Received> HeadlessFrame::Take() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_received, {});
}

int HeadlessFrame::Count(UINT message) {
  std::lock_guard lock(m_lock);
  int count = 0;
  for (const auto& received : m_received) count += received.message == message ? 1 : 0;
  return count;
}

void EditingTest::BuildProject() {
  CChannel* channel1 = AddChannel(u"Channel1", files::test::kSimulator);
  CDevice* device1 = AddDevice(*channel1, u"Device1");
  AddTag(*device1, u"Counter", u"R0001", DATATYPE_WORD);
  AddTag(*device1, u"Ramp", u"R0002", DATATYPE_WORD);
  auto* group = new CTagGroup();
  group->SetName(u"G1");
  device1->AddTagGroup(group, nullptr, nullptr);
  auto* inner = new CTag(true);
  inner->SetName(u"Inner");
  inner->SetAddress(u"R0003");
  group->AddTag(inner, false);
  CChannel* channel2 = AddChannel(u"Channel2", files::test::kMemoryTags);
  AddDevice(*channel2, u"Device2");
  // Building the sample sends messages too; dropping them lets a test count from zero.
  frame.Take();
  events.Take();
}

std::vector<BYTE> EditingTest::ProjectBytes() {
  CMemFile file;
  // Saving with true writes a copy, which leaves the undo history alone; saving with false empties
  // it.
  EXPECT_TRUE(project.Save(file, true));
  return file.Detach();
}

std::vector<BYTE> EditingTest::ProjectXml() {
  CXmlFile xml;
  EXPECT_TRUE(xml.Open(Path("copy.xml").c_str(), CXmlFile::modeWrite, nullptr));
  EXPECT_TRUE(project.SaveXml(xml, true, false));
  EXPECT_TRUE(xml.Save());
  xml.Close();
  return ReadBytes("copy.xml");
}

CTableObj* EditingTest::Find(const WCHAR* path, short type) {
  CTableObj* object = project.FindObject(path, type);
  // A miss is reported but null is still returned, so a caller that follows the pointer does not
  // stop cleanly.
  EXPECT_NE(object, nullptr) << text::Utf16ToUtf8(path);
  return object;
}

}  // namespace nx::project::editing::test
