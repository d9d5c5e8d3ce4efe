#include "server/runtime/plugin_hosts/plugin_manager.h"

#include "common/tables/file_string.h"
#include "common/xml/xml_file.h"
#include "platform/bytes/byte_order.h"
#include "platform/files/file.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_namespace.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace {

constexpr WORD kSectionVersion = 1;

// Reads exactly `size` bytes; false when the file ends first.
bool ReadExactly(CFile* file, void* data, UINT size) { return file->Read(data, size) == size; }

template <typename T>
bool ReadLittleEndian(CFile* file, T& value) {
  BYTE bytes[sizeof(T)];
  if (!ReadExactly(file, bytes, sizeof(T))) return false;
  value = nx::bytes::LoadUnsigned<nx::bytes::ByteOrder::Little, T>(bytes);
  return true;
}

template <typename T>
void WriteLittleEndian(CFile* file, T value) {
  BYTE bytes[sizeof(T)];
  nx::bytes::StoreUnsigned<nx::bytes::ByteOrder::Little, T>(value, bytes);
  file->Write(bytes, sizeof(T));
}

// Reads one entry's name and hands the rest to its host; false when either fails.
bool LoadBinaryEntry(const CPlugInManager& manager, CFile* file) {
  CString name;
  try {
    ReadArchiveString(file, name);
  } catch (int) {
    return false;
  }
  CPlugInHost* host = manager.Find(name);
  return host != nullptr && host->LoadBinary(file, 0);
}

}  // namespace

void CPlugInManager::Add(CPlugInHost* host) { m_hosts.push_back(host); }

CPlugInHost* CPlugInManager::Find(const WCHAR* name) const {
  for (CPlugInHost* host : m_hosts) {
    if (CString(host->GetDisplayName()).CompareNoCase(name) == 0) return host;
  }
  return nullptr;
}

BOOL CPlugInManager::IsModified() const {
  for (CPlugInHost* host : m_hosts) {
    int modified = 0;
    host->HasData(&modified);
    if (modified != 0) return TRUE;
  }
  return FALSE;
}

BOOL CPlugInManager::LoadBinary(CFile* file) {
  WORD version = 0;
  DWORD count = 0;
  if (!ReadLittleEndian(file, version) || !ReadLittleEndian(file, m_projectWord) || !ReadLittleEndian(file, count))
    return FALSE;
  for (DWORD entry = 0; entry < count; ++entry) {
    if (!LoadBinaryEntry(*this, file)) return FALSE;
  }
  return TRUE;
}

BOOL CPlugInManager::SaveBinary(CFile* file) {
  // Each host is asked once, so that the count always matches the entries written.
  std::vector<CPlugInHost*> withData;
  for (CPlugInHost* host : m_hosts) {
    int modified = 0;
    if (host->HasData(&modified))
      withData.push_back(host);
    else
      host->DiscardData(0);
  }
  WriteLittleEndian<WORD>(file, kSectionVersion);
  WriteLittleEndian<WORD>(file, m_projectWord);
  WriteLittleEndian<DWORD>(file, static_cast<DWORD>(withData.size()));
  for (CPlugInHost* host : withData) {
    WriteArchiveString(file, CString(host->GetDisplayName()));
    if (!host->SaveBinary(file, 0)) return FALSE;
  }
  return TRUE;
}

BOOL CPlugInManager::LoadXml(CXmlFile* xml, void* parent) {
  void* list = xml->GetElement(parent, nx::plugins::kServerPrefix, u"PlugInList", false);
  if (list == nullptr) throw -1;
  for (void* entry = xml->GetElement(list, nx::plugins::kServerPrefix, u"PlugIn", false); entry != nullptr;
       entry = xml->GetNextElement(entry, false)) {
    CString name;
    xml->ReadElement(entry, nx::plugins::kServerPrefix, u"FriendlyName", true, name);
    CPlugInHost* host = Find(name);
    if (host == nullptr) {
      LogEventById(nx::plugins::kMsgUnknownPlugIn, static_cast<const WCHAR*>(name));
      return FALSE;
    }
    void* properties = xml->GetElement(entry, nx::plugins::kServerPrefix, u"CustomPlugInProperties", false);
    if (properties != nullptr && !host->LoadXml(xml, properties, host->GetName())) return FALSE;
  }
  return TRUE;
}

BOOL CPlugInManager::SaveXml(CXmlFile* xml, void* parent) {
  void* list = xml->WriteElement(parent, nx::plugins::kServerPrefix, u"PlugInList", false, u"");
  if (list == nullptr) return FALSE;
  for (CPlugInHost* host : m_hosts) {
    int modified = 0;
    if (!host->HasData(&modified)) {
      host->DiscardData(0);
      continue;
    }
    void* entry = xml->WriteElement(list, nx::plugins::kServerPrefix, u"PlugIn", false, u"");
    if (entry == nullptr) return FALSE;
    if (xml->WriteElement(entry, nx::plugins::kServerPrefix, u"FriendlyName", true, host->GetDisplayName()) == nullptr)
      return FALSE;
    const CString name(host->GetName());
    if (name.IsEmpty()) continue;
    void* properties = xml->WriteElement(entry, nx::plugins::kServerPrefix, u"CustomPlugInProperties", false, u"");
    if (properties == nullptr || !nx::plugins::DeclarePlugInNamespace(xml, properties, name)) return FALSE;
    host->SaveXml(xml, properties, name);
  }
  return TRUE;
}
