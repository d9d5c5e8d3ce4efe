/*
 * Collects the files that a project's drivers need at run time and writes them as lists beside the
 * project. The edition number selects the writers, and each of them asks for the loaded drivers
 * that the channels use. The driver list is built as one text and written as raw UTF-16, while the
 * CE and desktop lists start from fixed program files, add the drivers and share one ini writer.
 * No writer returns a result, so a caller learns nothing of a list that failed.
 */
#include "server/project/files/runtime_file_lists.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/file_exception.h"
#include "platform/mfc/cstring_array.h"
#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "server/model/driver_host/driver.h"
#include "server/project/files/used_drivers.h"

namespace nx::project::files {
namespace {

constexpr std::u16string_view kDriversFolder = u"drivers\\";
constexpr const WCHAR* kSocketShim = u"socket_shim.edl";

// Driver and dependency entries are built from the name alone and rely on these defaults, so they
// are written with Register=0 and Shared=0.
struct FileEntry {
  std::u16string name;
  bool registerIt = false;
  bool shared = false;
};

std::u16string ListPath(const FileListSource& source, std::u16string_view extension) {
  return std::u16string(paths::WithoutExtension(source.projectPath)) + std::u16string(extension);
}

std::vector<std::u16string> Dependencies(CDriver& driver) {
  CStringArray files;
  driver.GetRuntimeFileDependencies(files);
  std::vector<std::u16string> names;
  for (int i = 0; i < files.GetSize(); ++i) names.emplace_back(static_cast<const WCHAR*>(files[i]));
  return names;
}

std::u16string FileNameOf(const CDriver& driver) { return static_cast<const WCHAR*>(driver.GetFileName()); }

// Writes the ini list: "General" with the version, the folder key and the count, then one
// section per file.
void WriteIniList(const std::u16string& path, const WCHAR* folderKey, const std::u16string& folder,
                  const std::vector<FileEntry>& entries) {
  // The profile functions change single keys and keep the rest of an existing file. Without the
  // removal, a list that shrinks from nine files to seven would keep its old sections File8 and
  // File9. That there is no old file is no error.
  std::error_code ignored;
  std::filesystem::remove(paths::ToOs(path), ignored);
  const WCHAR* file = path.c_str();
  WritePrivateProfileString(u"General", u"Version", u"1", file);
  WritePrivateProfileString(u"General", folderKey, folder.c_str(), file);
  registry::WriteProfileInt(u"General", u"FileCount", static_cast<int>(entries.size()), file);
  int number = 0;
  for (const FileEntry& entry : entries) {
    // Sections count from 1, so the last section's number equals FileCount.
    const std::u16string section = text::Format(u"File%d", ++number);
    WritePrivateProfileString(section.c_str(), u"Name", entry.name.c_str(), file);
    WritePrivateProfileString(section.c_str(), u"Register", entry.registerIt ? u"1" : u"0", file);
    WritePrivateProfileString(section.c_str(), u"Shared", entry.shared ? u"1" : u"0", file);
  }
}

}  // namespace

// Each line holds a driver's name, its file and then its dependencies, separated by a comma and a
// space, after a version line and an empty line.
void WriteDriverList(const FileListSource& source) {
  std::u16string text = u"1.0\r\n\r\n";
  for (CDriver* driver : LoadedDriversInUse(*source.channels)) {
    text += std::u16string(driver->GetDriverName()) + u", " + FileNameOf(*driver);
    for (const auto& dependency : Dependencies(*driver)) text += u", " + dependency;
    text += u"\r\n";
  }
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() * 2);
  // Every UTF-16 unit is stored low byte first, with no byte order mark in front: 0x20AC becomes
  // AC 20.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  try {
    CFile file(ListPath(source, u".opd").c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
  } catch (const CFileException&) {
    // The list stays missing or incomplete; the save itself succeeded.
  }
}

// Lists the driver files but not their dependencies, unlike the desktop list.
void WriteCeFileList(const FileListSource& source) {
  std::vector<FileEntry> entries = {
      {u"nexhost.exe", true, false},       {u"nexres.dll", false, false},
      {u"opctarvel_ce.exe", false, false}, {u"tarvelresourcedll_ce.dll", false, false},
      {u"opcproxy.dll", true, true},       {u"drivers\\socket_shim_ce.edl", false, false}};
  for (CDriver* driver : LoadedDriversInUse(*source.channels)) {
    std::u16string name = FileNameOf(*driver);
    // Only a name that ends in the six characters "_u.dll" is changed. For "modbus_u.dll" the
    // match is at 6 and 6 + 6 is the length 12, which gives "modbus_ce.dll". The comparison is
    // case-sensitive, and other names are listed as they are.
    const auto suffix = name.rfind(u"_u.dll");
    if (suffix != std::u16string::npos && suffix + 6 == name.size()) name.replace(suffix, 6, u"_ce.dll");
    entries.push_back({std::u16string(kDriversFolder) + name});
  }
  WriteIniList(ListPath(source, u".wcefiles"), u"CEPlatformsInstallDir", source.programFolder + u"CE Platforms",
               entries);
}

void WriteFileList(const FileListSource& source) {
  std::vector<FileEntry> entries = {{u"nexhost.exe", true, false},    {u"nexres.dll", false, false},
                                    {u"opctarvel.exe", false, false}, {u"tarvelres.dll", false, false},
                                    {u"resolver.dll", false, false},  {u"drivers\\socket_shim.edl", false, false}};
  for (CDriver* driver : LoadedDriversInUse(*source.channels)) {
    entries.push_back({std::u16string(kDriversFolder) + FileNameOf(*driver)});
    for (const auto& dependency : Dependencies(*driver)) {
      // The shim is already among the fixed entries above, so a driver that names it, in whatever
      // case, must not add it again.
      if (text::CompareNoCase(dependency, kSocketShim) != 0)
        entries.push_back({std::u16string(kDriversFolder) + dependency});
    }
  }
  // The program folder comes with a trailing separator, which this list's InstallDir is written
  // without.
  std::u16string folder = source.programFolder;
  if (!folder.empty() && paths::IsSeparator(folder.back())) folder.pop_back();
  WriteIniList(ListPath(source, u".files"), u"InstallDir", folder, entries);
}

void WriteFileListsOfEdition(int edition, const FileListSource& source) {
  switch (edition) {
    case kEditionDriverList:
      WriteDriverList(source);
      break;
    case kEditionCeAndDesktop:
      WriteCeFileList(source);
      WriteFileList(source);
      break;
    case kEditionCeOnly:
      WriteCeFileList(source);
      break;
    default:
      break;
  }
}

}  // namespace nx::project::files
