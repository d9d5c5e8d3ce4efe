/*
 * Builds the input of the persistence tests and captures what the records write. The byte builders
 * append each field to a vector of their own and return themselves, so a chain of calls reads in
 * file order; SavedBytes goes the other way and gives the bytes to compare with. TempXml keeps the
 * root's name and prefix from Write, which must therefore run before OpenRoot.
 */
#include "server/model/persistence/tests/persistence_test_support.h"

#include "platform/bytes/byte_writer.h"
#include "platform/files/archive_string.h"
#include "platform/files/memory_file.h"
#include "platform/ui/property_sheet.h"

namespace nx::model::records_test {

int ScriptedDeviceUi::RunNewDeviceWizard(CDeviceTable* table, CWnd*, CDevice*& device) {
  // Cleared first, so any answer but ID_WIZFINISH leaves the caller with null and the table
  // unchanged.
  device = nullptr;
  if (wizardAnswer != ID_WIZFINISH) return wizardAnswer;
  device = static_cast<CDevice*>(table->CreateRecord());
  CString name(wizardName);
  table->MakeUniqueName(name);
  device->SetName(name);
  device->SetAutoTagCreateOnStart(wizardStartup);
  table->Add(device);
  return wizardAnswer;
}

int ScriptedDeviceUi::RunDevicePropertySheet(CDeviceTable*, CDevice*, bool newDevice, CWnd*) {
  sheetsShown.push_back(newDevice);
  return sheetAnswer;
}

// The services are already installed when the body runs, because `installed` is declared before
// the driver and the channel.
ChannelOnDriver::ChannelOnDriver(DriverSpec spec) : driver(std::move(spec)) {
  channel.SetName(u"Channel1");
  channel.SetDriver(&driver.Driver());
}

// The device is created but not added to the table, so the caller must own it or add it.
CDevice* ChannelOnDriver::NewDevice(const WCHAR* name) {
  auto* device = static_cast<CDevice*>(Devices().CreateRecord());
  device->SetName(name);
  return device;
}

RecordBytes& RecordBytes::U8(std::uint8_t value) {
  bytes::ByteWriter(m_bytes).u8(value);
  return *this;
}

RecordBytes& RecordBytes::U16(std::uint16_t value) {
  bytes::ByteWriter(m_bytes).u16le(value);
  return *this;
}

RecordBytes& RecordBytes::U32(std::uint32_t value) {
  bytes::ByteWriter(m_bytes).u32le(value);
  return *this;
}

// The count is in UTF-16 units, not bytes: u"RTU" gives 3 and then six bytes, ten in all. An empty
// text is just the four bytes of a zero count.
RecordBytes& RecordBytes::Text(const std::u16string& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  for (char16_t unit : text) U16(unit);
  return *this;
}

RecordBytes& RecordBytes::Zeros(std::size_t count) {
  m_bytes.insert(m_bytes.end(), count, 0);
  return *this;
}

RecordBytes& RecordBytes::Head(short type, std::uint16_t version, const std::u16string& name) {
  return U16(0).U16(static_cast<std::uint16_t>(type)).U16(version).U8(0).Text(name);
}

RecordBytes& RecordBytes::EmptyTable() { return U16(0).U16(0).U32(0).I32(-1); }

RecordBytes& RecordBytes::Append(const std::vector<std::uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

ArchiveBytes& ArchiveBytes::U32(std::uint32_t value) {
  bytes::ByteWriter(m_bytes).u32le(value);
  return *this;
}

ArchiveBytes& ArchiveBytes::Text(const std::u16string& text) {
  bytes::ByteWriter out(m_bytes);
  archive::WriteString(out, text, archive::Charset::Ansi);
  return *this;
}

// Version 3, for example, is written as 0x80000003.
ArchiveBytes& ArchiveBytes::ListHead(std::uint32_t version, std::uint32_t count) {
  return U32(0x80000000u | version).U32(count);
}

bool TempXml::Write(const WCHAR* rootName, const std::function<bool(CXmlFile&, void* root)>& save,
                    const WCHAR* prefix) {
  m_rootName = rootName;
  m_prefix = prefix != nullptr ? prefix : u"";
  CXmlFile xml;
  if (!xml.Open(m_folder.Wide(kFileName).c_str(), CXmlFile::modeWrite, nullptr)) return false;
  void* root = xml.WriteElement(nullptr, prefix, rootName, false, CString());
  // A null root or a false from `save` skips xml.Save, but the root is released either way.
  const bool saved = root != nullptr && save(xml, root);
  xml.ReleaseElement(root);
  return saved && xml.Save();
}

void* TempXml::OpenRoot(CXmlFile& xml) {
  EXPECT_TRUE(xml.Open(m_folder.Wide(kFileName).c_str(), CXmlFile::modeRead, nullptr));
  // An empty prefix is turned back into null, the value Write got when no prefix was given.
  return xml.GetElement(nullptr, m_prefix.empty() ? nullptr : m_prefix.c_str(), m_rootName.c_str(), false);
}

std::vector<std::uint8_t> SavedBytes(CTableObj& record, bool settingsOnly) {
  CMemFile file;
  record.Save(&file, settingsOnly);
  return file.Detach();
}

std::vector<std::uint8_t> SavedBytes(CTable& table) {
  CMemFile file;
  table.Save(&file);
  return file.Detach();
}

}  // namespace nx::model::records_test
