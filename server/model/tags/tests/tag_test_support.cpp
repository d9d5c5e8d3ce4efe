#include "server/model/tags/tests/tag_test_support.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/contract/tag.h"
#include "platform/bytes/byte_writer.h"
#include "platform/files/archive_string.h"
#include "server/model/tags/tag_client_calls.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::test {
namespace {

// Tests without a TagTestEnvironment read the server's texts from the resource file too (some
// texts, such as the property tag names, are read once per process by whichever test is first).
class ServerTextsEnvironment final : public testing::Environment {
 public:
  void SetUp() override { m_installed.emplace(host::RuntimeServices{&m_application, nullptr, nullptr}); }
  void TearDown() override { m_installed.reset(); }

 private:
  nx::test::ResourceApplication m_application;
  std::optional<host::ScopedRuntimeServices> m_installed;
};
[[maybe_unused]] testing::Environment* const kServerTexts =
    testing::AddGlobalTestEnvironment(new ServerTextsEnvironment);

}  // namespace

void RecordingItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  Update update;
  update.value = value;
  if (quality != nullptr) update.quality = *quality;
  if (timestamp != nullptr) update.timestamp = win::FileTimeToTicks(*timestamp);
  updates.push_back(std::move(update));
  if (duringUpdate) duringUpdate(*this);
}

void RecordingItem::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  invalidations.push_back({quality, timestamp != nullptr});
}

void RecordingItem::OnWriteComplete(int result, DWORD transaction) { writeResults.emplace_back(result, transaction); }

void RecordingEventLog::AddEvent(int, const WCHAR* text, const WCHAR*) { texts.emplace_back(text); }

bool TestTagServices::ResolveItem(const WCHAR*, DWORD, CItem* item) {
  itemCalls.push_back("resolve");
  if (resolveTo == nullptr) return false;
  item->SetChannel(channel);
  if (resolveTo->AddClientItem(item) != 0) return true;
  item->SetChannel(nullptr);
  return false;
}

bool TestTagServices::ActivateItem(CItem* item, bool active) {
  itemCalls.push_back(active ? "activate" : "deactivate");
  return !activationFails && SetClientItemActive(item, active);
}

bool TestTagServices::ReleaseItem(CItem* item) {
  itemCalls.push_back("release");
  if (item->GetTag() == nullptr) return false;
  item->GetTag()->RemoveClientItem(item);
  item->SetChannel(nullptr);
  return true;
}

void TestTagServices::RunTagPropertySheet(CTagTable* table, CWnd*, CString* name) {
  if (propertySheet) propertySheet(*table, name);
}

CTagGroup* TestTagServices::RunTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd*) {
  return groupNameDialog ? groupNameDialog(*table, group) : nullptr;
}

TagDriverFixture::TagDriverFixture() {
  m_module = LoadLibrary(NX_TAG_FIXTURE_MODULE);
  EXPECT_NE(m_module, nullptr) << "the tag fixture module did not load";
  Export<void (*)()>("TagFixtureReset")();
  m_driver = std::make_unique<CDriver>(NX_TAG_FIXTURE_MODULE);
  // The first load reads the driver's information and lets the module go; the second binds
  // it for use, as a started channel holds it.
  m_driver->LoadDriver();
  m_driver->LoadDriver();
}

TagDriverFixture::~TagDriverFixture() {
  m_driver.reset();
  FreeLibrary(m_module);
}

std::string TagDriverFixture::TakeCalls() {
  char buffer[1024];
  Export<void (*)(char*, int)>("TagFixtureTakeCalls")(buffer, sizeof buffer);
  return buffer;
}

void TagDriverFixture::SetAddTagResult(int result) { Export<void (*)(int)>("TagFixtureSetAddTagResult")(result); }

void TagDriverFixture::SetRemoveTagRefusals(int refusals) {
  Export<void (*)(int)>("TagFixtureSetRemoveTagRefusals")(refusals);
}

void TagDriverFixture::SetReleaseOnRemove(bool release) {
  Export<void (*)(int)>("TagFixtureSetReleaseOnRemove")(release ? 1 : 0);
}

void TagDriverFixture::SetReleaseOnAdd(bool release) {
  Export<void (*)(int)>("TagFixtureSetReleaseOnAdd")(release ? 1 : 0);
}

std::pair<VARTYPE, double> TagDriverFixture::LastWrite() {
  VARTYPE type = VT_EMPTY;
  double number = 0;
  Export<void (*)(VARTYPE*, double*)>("TagFixtureLastWrite")(&type, &number);
  return {type, number};
}

bool XmlDocument::Write(const WCHAR* rootName, const std::function<bool(CXmlFile&, void* root)>& save) {
  m_rootName = rootName;
  CXmlFile xml;
  if (!xml.Open(m_folder.Wide(kFileName).c_str(), CXmlFile::modeWrite, nullptr)) return false;
  void* root = xml.WriteElement(nullptr, nullptr, rootName, false, CString());
  const bool saved = root != nullptr && save(xml, root);
  xml.ReleaseElement(root);
  return saved && xml.Save();
}

void* XmlDocument::OpenRoot(CXmlFile& xml) {
  EXPECT_TRUE(xml.Open(m_folder.Wide(kFileName).c_str(), CXmlFile::modeRead, nullptr));
  return xml.GetElement(nullptr, nullptr, m_rootName.c_str(), false);
}

std::vector<std::uint8_t> LegacyTagRecord(int version, const LegacyTag& tag) {
  std::vector<std::uint8_t> bytes;
  bytes::ByteWriter out(bytes);
  auto text = [&out](const std::u16string& t) { archive::WriteString(out, t, archive::Charset::Ansi); };
  text(tag.name);
  text(u"R12");
  if (version == 1) text(tag.typeName);
  out.u32le(tag.typeIndex);
  text(tag.scanRate);
  if (version == 1) text(u"unused");
  out.u32le(tag.access);
  text(u"from kdp");
  if (version >= 3) out.u32le(0xDEADBEEF);
  return bytes;
}

double NumberOf(const VARIANT& value) { return CValue(value).GetDouble(); }

}  // namespace nx::model::test
