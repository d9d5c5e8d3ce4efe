// CDriver: construction, binding and the driver's information block and models.
#include "server/model/driver_host/driver.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/bytes/byte_reader.h"
#include "platform/mfc/cstring_array.h"
#include "platform/paths/paths.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"

namespace {

// A block of kDriverInfoSize bytes, zero but for its size word.
std::vector<std::uint8_t> EmptyDriverInfoBlock() {
  std::vector<std::uint8_t> block(kDriverInfoSize, 0);
  // The size word goes in low byte first, whatever the host's byte order: 1308 (0x51C) becomes 1C
  // 05 00 00.
  for (std::size_t i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(kDriverInfoSize >> (8 * i));
  return block;
}

bool ReadBlock(const std::vector<std::uint8_t>& block, _tagDRIVERINFO& info) {
  nx::bytes::ByteReader reader{block};
  return ReadDriverInfo(reader, info);
}

// "drivers/x_y_u.dll" gives "x_y".
CString NameBeforeLastUnderscore(const CString& fileName) { return fileName.Left(fileName.ReverseFind(u'_')); }

// The folder holding the DLL's folder, with its trailing separator.
std::u16string FolderAboveDllFolder(std::u16string_view dllPath) {
  std::u16string_view folder = nx::paths::Folder(dllPath);
  // Without its trailing separator the folder reads as a file name, so the second Folder call
  // climbs one level: "app/drivers/" becomes "app/drivers", then "app/".
  if (!folder.empty()) folder.remove_suffix(1);
  return std::u16string(nx::paths::Folder(folder));
}

const char16_t kSocketWrapperFile[] = u"socket_shim.edl";

}  // namespace

CDriver::CDriver(const WCHAR* dllPath) : m_path(dllPath) {
  // Gives the information block defined contents before any load, so its getters can be used on a
  // driver that was never loaded.
  ReadBlock(EmptyDriverInfoBlock(), m_info);

  const CString baseName = NameBeforeLastUnderscore(GetFileName());
  const CString helpFile = baseName + nx::model::host::App().GetHelpFileExtension();
  const std::u16string helpFolder = nx::paths::Join(FolderAboveDllFolder(std::u16string_view(m_path)), u"Help");
  m_helpPath = nx::paths::Join(helpFolder, std::u16string_view(helpFile)).c_str();

  m_shortName = baseName;
  m_shortName.MakeLower();
  m_shortName.Remove(u' ');
}

CDriver::~CDriver() {
  // The driver's own code filled these records, so they are destroyed while its module may still
  // be loaded.
  m_models.reset();
  UnloadDriver();
}

void CDriver::LoadDriver() {
  // Resets the count of started channels, so this must not run while a channel uses the driver;
  // EnsureLoaded calls it only when the module is not loaded. A throw can leave the module loaded
  // and partly bound, which the caller undoes with UnloadDriver.
  m_useCount = 0;
  if (!Load(m_path)) throw -1;
  BindEntryPoints();
  if (m_firstLoad) {
    ReadDriverInfoAndModels();
    UnloadDriver();
    // Cleared last: if reading the block or the models throws, the next load counts as the first
    // again.
    m_firstLoad = false;
  } else {
    LogEventById(nx::model::host::kMsgDriverLoaded, GetDriverName());
  }
}

void CDriver::UnloadDriver() {
  // The table is emptied before the module goes, so no pointer into released code remains and the
  // null tests on entries also cover an unloaded driver.
  m_entry = nx::model::host::DriverEntryPoints{};
  Free();
}

void CDriver::ReadDriverInfoAndModels() {
  std::vector<std::uint8_t> block = EmptyDriverInfoBlock();
  if (m_entry.GetDriverInfo(block.data()) == 0) throw -1;
  if (!ReadBlock(block, m_info)) throw -1;

  const int count = GetModelCount();
  // The array is sized by the count just read from the block, which is why the block must be read
  // first.
  m_models = std::make_unique<CModelInfo[]>(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) m_entry.GetModelInfo(index, &m_models[index]);
}

bool CDriver::EnsureLoaded() {
  if (IsLoaded()) return true;
  try {
    LoadDriver();
    return true;
  } catch (...) {
    UnloadDriver();
    return false;
  }
}

CString CDriver::GetFileName() const {
  return CString(std::u16string(nx::paths::FileName(std::u16string_view(m_path))).c_str());
}

bool CDriver::GetRuntimeFileDependencies(CStringArray& files) {
  if ((m_info.dwFlags & (kDriverFlagEncapsulation | kDriverFlagUnsolicitedListener)) != 0) {
    files.Add(kSocketWrapperFile);
  }
  if (m_entry.GetRuntimeFileDependencies != nullptr) m_entry.GetRuntimeFileDependencies(&files);
  // Entries the caller's list already held count too.
  return files.GetSize() > 0;
}

CModelInfo* CDriver::FindModel(const WCHAR* name) {
  // The count is used only once the records exist. With models "A" and "B", "b" finds the second
  // and "C" falls back to the first.
  const int count = m_models ? GetModelCount() : 0;
  if (count == 0) return nullptr;
  for (int index = 0; index < count; ++index) {
    if (CString(m_models[index].GetName()).CompareNoCase(name) == 0) return &m_models[index];
  }
  return &m_models[0];
}

CString CDriver::GetNewModelName(const WCHAR* name) {
  if (m_entry.GetNewModelName == nullptr) return CString(name);
  return CString(m_entry.GetNewModelName(name));
}
