/*
 * Finds or creates the desktop entry that starts the server program. Construction settles the
 * folder and then scans its entries for one whose program matches, so CreateShortcut already knows
 * which path to write. That path is the entry found, or else a new file named after the link.
 * Reading is lenient, since an unreadable entry merely fails to match, while a failed write is
 * reported to the caller as false.
 */
#include "server/ui/shell/shortcut_manager.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/file.h"
#include "platform/files/file_replacement.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/shell/desktop_entry.h"

namespace nx::shell {
namespace {

constexpr UINT kTextProgramName = 20003;
constexpr const char16_t* kExtension = u".desktop";
// A desktop entry is a few lines; anything larger is not one of ours.
constexpr DWORD kMaxEntryBytes = 64 * 1024;

// Only an absolute XDG_DATA_HOME counts; a relative one is ignored as the base directory
// rules say.
std::u16string ApplicationsFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return nx::paths::FromOs(dataHome) + u"/applications/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return nx::paths::FromOs(home) + u"/.local/share/applications/";
  return std::u16string();
}

std::string ReadSmallFile(const std::u16string& path) {
  CFile file;
  // Failing to open, an oversized file and a read error all give an empty string, in which
  // ReadExecProgram finds no program, so the scan moves on.
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) return std::string();
  try {
    const DWORD length = file.GetLength();
    if (length > kMaxEntryBytes) return std::string();
    std::string content(length, '\0');
    // Read may deliver fewer bytes than asked for, and the resize drops the unused zero bytes.
    content.resize(file.Read(content.data(), length));
    return content;
  } catch (const CFileException&) {
    return std::string();
  }
}

// The name is appended to the folder, so a separator or a dot name could lead to a path outside
// it.
bool IsPlainFileName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." && name.find(u'/') == std::u16string_view::npos &&
         name.find(u'\\') == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

bool WriteWhole(const std::u16string& path, const std::string& content) {
  nx::files::FileReplacement replacement;
  CFileException error;
  if (!replacement.Prepare(path, CFile::modeWrite, error)) return false;
  try {
    CFile file(replacement.StagingPath().c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(content.data(), static_cast<UINT>(content.size()));
    // Closing before the commit lets a failure to finish the file reach the handler while the
    // replacement can still be discarded.
    file.Close();
    replacement.Commit();
    return true;
  } catch (const CFileException&) {
    replacement.Discard();
    return false;
  }
}

std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

CShortcutManager::CShortcutManager() : m_folder(ApplicationsFolder()) {
  if (m_folder.empty()) throw ShortcutFolderError("no applications folder: neither XDG_DATA_HOME nor HOME is set");
  FindExistingShortcut();
}

void CShortcutManager::FindExistingShortcut() {
  const std::u16string program(std::u16string_view(nx::model::host::ServerText(kTextProgramName)));
  // An empty name is contained in every path, so without this check the first entry with a
  // readable program would be taken for ours and overwritten.
  if (program.empty()) return;
  for (const std::u16string& name : nx::paths::ListFiles(m_folder, std::u16string(u"*") + kExtension)) {
    const std::u16string path = m_folder + name;
    const auto target = ReadExecProgram(ReadSmallFile(path));
    // The name may stand anywhere in the program's path, so an entry for an older install folder
    // matches too. The first match wins.
    if (target && target->find(program) != std::u16string::npos) {
      m_existing = path;
      return;
    }
  }
}

bool CShortcutManager::CreateShortcut(const WCHAR* linkName, const WCHAR* target, const WCHAR* argument,
                                      const WCHAR* workingFolder, const WCHAR* description) {
  const std::u16string name = Text(linkName);
  if (!IsPlainFileName(name) || !target || !*target) return false;
  // An existing entry keeps its file name even when the link name differs; only the Name key
  // inside it changes.
  std::u16string path = m_existing;
  if (path.empty()) {
    std::error_code error;
    std::filesystem::create_directories(nx::paths::ToOs(m_folder), error);
    // The error code is tested because create_directories also returns false when the folder is
    // already there.
    if (error) return false;
    path = m_folder + name + kExtension;
  }
  DesktopEntry entry;
  entry.name = name;
  entry.program = target;
  // An empty string added here would be written as "" and passed to the program as a real, empty
  // argument.
  if (argument && *argument) entry.arguments.emplace_back(argument);
  entry.workingFolder = Text(workingFolder);
  entry.comment = Text(description);
  return WriteWhole(path, FormatDesktopEntry(entry));
}

}  // namespace nx::shell
