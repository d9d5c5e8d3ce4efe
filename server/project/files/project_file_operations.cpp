/*
 * Moves the project between memory and disk, and keeps the runtime, the serving modules and the
 * views in step with it. Binary and XML opens take separate paths but meet in Loaded or
 * LoadFailed, and their callers then decide whether to call RestartServices. Saves that keep the
 * project's identity end in CompleteSave, while true copies skip it and touch neither the recent
 * files nor the window. The quiet flag is shared by all of them and silences message boxes, not
 * events.
 */
#include "server/project/files/project_file_operations.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/xml/xml_file.h"
#include "platform/files/file_exception.h"
#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_thread.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/persistence/buffered_file.h"
#include "server/project/files/binary_format.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/runtime_file_lists.h"
#include "server/project/files/schema_registration.h"
#include "server/project/files/xml_format.h"
#include "server/project/project.h"

namespace nx::project::files {
namespace {

constexpr int kMaxFileErrorText = 512;
constexpr UINT kCopyBlock = 1024;

class WaitCursor {
 public:
  // The choice is stored so that the destructor ends only a wait cursor that this object began.
  explicit WaitCursor(bool show) : m_shown(show) {
    if (m_shown) model::host::App().BeginWaitCursor();
  }
  ~WaitCursor() {
    if (m_shown) model::host::App().EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool m_shown;
};

CString ErrorText(const CFileException& error) {
  return CString(error.GetErrorMessage().c_str()).Left(kMaxFileErrorText);
}

bool FileExists(const WCHAR* path) {
  std::error_code ignored;
  // The error code overload keeps a bad path from throwing: a folder, a missing file or an
  // unreadable location all count as no file.
  return std::filesystem::is_regular_file(paths::ToOs(path), ignored);
}

const WCHAR* Text(const CString& text) { return static_cast<const WCHAR*>(text); }

// The path and the marks a save not made as a copy changes, given back when the save fails.
class ProjectIdentity {
 public:
  // Takes its snapshot on construction, so it has to be created before the save call that may
  // change the path and flags.
  explicit ProjectIdentity(CProject& project)
      : m_project(project), m_path(project.GetPath()), m_flags(project.GetFlags()) {}
  void Restore() {
    m_project.SetPath(m_path);
    m_project.SetFlags(m_flags);
  }

 private:
  CProject& m_project;
  CString m_path;
  DWORD m_flags;
};

}  // namespace

CProjectFileOperations::CProjectFileOperations(CProject& project, ProjectFileHost& host)
    : m_project(project), m_host(host) {}

void CProjectFileOperations::SetProgramFolder(const std::u16string& folder) {
  m_programFolder = folder;
  // Later code appends names directly to this folder, so it must end with a separator. "C:/srv"
  // becomes "C:/srv/" and the schema folder "C:/srv/schemas/"; an empty folder stays empty.
  if (!m_programFolder.empty() && !paths::IsSeparator(m_programFolder.back())) m_programFolder += u'/';
  m_schemaFolder = m_programFolder + u"schemas/";
}

// ---- open ----

bool CProjectFileOperations::OpenProject(const WCHAR* path) {
  if (path == nullptr || *path == u'\0') return false;
  if (IsXmlPath(path)) return OpenXmlProject(path);
  if (!OpenBinary(path, false)) return false;
  RestartServices();
  return true;
}

bool CProjectFileOperations::OpenXmlProject(const WCHAR* path) {
  bool loadStarted = false;
  const bool loaded = OpenXml(path, false, loadStarted);
  // The flag is also set when the load began and then threw. The project has been reset by then,
  // so the services restart on the empty project. A failure before that point leaves the running
  // project alone and needs no restart.
  if (loadStarted) RestartServices();
  return loaded;
}

bool CProjectFileOperations::OpenBinary(const WCHAR* path, bool replacing) {
  WaitCursor cursor(!replacing);
  CBufferedFile file;
  CFileException error;
  // The file is opened before the project is touched, so a missing or locked file leaves the
  // current project as it was.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    const CString text = ErrorText(error);
    LogFileEvent(kMsgCannotOpenProject, Text(text));
    if (ShowsMessages(replacing)) ShowFileMessage(kMsgCannotOpenProject, Text(text));
    return false;
  }
  LogFileEvent(kEvtLoadingProject, path);
  try {
    m_project.Load(file);
  } catch (...) {
    LogFileEvent(kMsgProjectLoadFailed);
    return LoadFailed(replacing);
  }
  return Loaded(path);
}

// Checks the file, the schema and the parse in turn before the project changes. Each of these
// failures returns with loadStarted still false, which tells the caller that the current project
// is intact.
bool CProjectFileOperations::OpenXml(const WCHAR* path, bool replacing, bool& loadStarted) {
  loadStarted = false;
  WaitCursor cursor(!replacing);
  if (path == nullptr || *path == u'\0') return false;
  if (!FileExists(path)) {
    LogFileEvent(kMsgXmlNotFound, path);
    if (ShowsMessages(replacing)) ShowFileMessage(kMsgXmlNotFound, path);
    return false;
  }
  const std::u16string schema = m_schemaFolder + kServerSchemaFile;
  if (!FileExists(schema.c_str())) {
    LogFileEvent(kEvtSchemaMissing, schema.c_str());
    LogFileEvent(kEvtXmlNotOpened, path);
    return false;
  }
  CXmlFile xml;
  // The schemas are registered on the same document object that Open then parses with, so this has
  // to come first.
  if (!RegisterSchemas(xml, m_schemaFolder)) return false;
  CString parseError;
  if (!xml.Open(path, CXmlFile::modeRead, &parseError)) {
    LogFileEvent(kEvtXmlParseError, Text(parseError));
    LogFileEvent(kEvtXmlNotOpened, path);
    return false;
  }
  LogFileEvent(kEvtLoadingProject, path);
  // Set before the call, since LoadXml may throw halfway and the caller must still learn that the
  // project was touched.
  loadStarted = true;
  try {
    m_project.LoadXml(xml);
  } catch (...) {
    if (!xml.GetErrorText().IsEmpty())
      LogFileEvent(kEvtXmlLoadFailed, path, Text(xml.GetErrorText()));
    else
      LogFileEvent(kEvtXmlNotOpened, path);
    return LoadFailed(replacing);
  }
  return Loaded(path);
}

bool CProjectFileOperations::Loaded(const WCHAR* path) {
  RememberFolder(path);
  m_host.AddToRecentFiles(path);
  return true;
}

bool CProjectFileOperations::LoadFailed(bool replacing) {
  // A load that threw may have filled the project in part; the reset keeps that remainder from
  // being run or saved.
  m_project.Reset();
  if (ShowsMessages(replacing)) ShowFileMessage(kMsgProjectLoadFailed);
  return false;
}

// Takes everything that uses the project down before emptying it: views first, then the serving
// modules, then the runtime. The restart at the end runs whether or not the load worked, so a null
// or empty path simply closes the project and returns false with the server running on an empty
// one.
bool CProjectFileOperations::ReplaceProject(const WCHAR* path) {
  m_host.CloseProjectViews();
  m_host.StopServingModules();
  m_project.Stop();
  if (m_project.GetFlags() & CProject::kFlagHasFile) {
    // The path is read before the reset below, as it is needed for the event and for the next
    // service start.
    CString closed = m_project.GetPath();
    if (closed.IsEmpty()) closed = model::host::ServerText(kTextUntitled);
    LogFileEvent(kEvtClosingProject, Text(closed));
    m_host.SetServiceDefaultProject(Text(closed));
  }
  m_project.Reset();
  // A successful load fills this in again through Loaded; after a failed one it stays empty.
  m_lastProjectFolder.Empty();
  bool loaded = false;
  if (path != nullptr && *path != u'\0') {
    bool loadStarted = false;
    loaded = IsXmlPath(path) ? OpenXml(path, true, loadStarted) : OpenBinary(path, true);
  }
  RestartServices();
  m_host.RepaintMainWindow();
  return loaded;
}

void CProjectFileOperations::RestartServices() {
  // The plain opens arrive here with the runtime still running, so it is stopped before the start.
  // After ReplaceProject this is a second stop.
  m_project.Stop();
  m_project.Start();
  m_host.StartServingModules();
  m_host.ReloadProjectViews();
}

// ---- save ----

bool CProjectFileOperations::SaveProject(const WCHAR* path) {
  WaitCursor cursor(true);
  const CString target = path != nullptr ? CString(path) : m_project.GetPath();
  // The backup is made while the target still has its old content. If it fails, the save is given
  // up before the target is opened; a target that does not exist yet has nothing to back up.
  if (m_backup && FileExists(target) && !BackUp(target)) return false;
  if (IsXmlPath(target)) return SaveXmlProject(target);
  CBufferedFile file;
  CFileException error;
  if (!file.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
    const CString text = ErrorText(error);
    LogFileEvent(kMsgCannotWriteProject, Text(text));
    if (!m_quiet) ShowFileMessage(kMsgCannotWriteProject, Text(text));
    return false;
  }
  ProjectIdentity before(m_project);
  bool saved = false;
  try {
    // The false argument marks this as a save that is not a copy, so it may change the project's
    // path and marks. Close sits inside the try because it can fail too, and then the save has
    // failed.
    saved = m_project.Save(file, false);
    if (saved) file.Close();  // the file takes the target's name only now
  } catch (const CFileException&) {
    saved = false;
  }
  if (!saved) {
    // Abort discards the staged content and leaves the old target in place; Restore then undoes
    // what Save changed in the project.
    file.Abort();
    before.Restore();
    LogFileEvent(kMsgCannotWriteProject, Text(target));
    return false;
  }
  CompleteSave(target);
  return true;
}

bool CProjectFileOperations::SaveXmlProject(const WCHAR* path) {
  WaitCursor cursor(true);
  CXmlFile xml;
  CString error;
  if (!xml.Open(path, CXmlFile::modeWrite, &error)) {
    if (!error.IsEmpty())
      LogFileEvent(kEvtXmlCannotCreate, path, Text(error));
    else
      LogFileEvent(kMsgCannotWriteProject, path);
    return false;
  }
  ProjectIdentity before(m_project);
  // The document goes to disk only when the project was written into it completely, because &&
  // skips xml.Save after a failed SaveXml.
  const bool saved = m_project.SaveXml(xml, false, false) && xml.Save();
  xml.Abandon();  // written by Save or not at all
  if (!saved) {
    before.Restore();
    LogFileEvent(kMsgCannotWriteProject, path);
    return false;
  }
  CompleteSave(path);
  return true;
}

bool CProjectFileOperations::SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly) {
  // The former value is kept and put back at the end, so a caller that was already quiet stays
  // quiet.
  const bool wasQuiet = m_quiet.exchange(true);
  bool saved = false;
  if (path == nullptr || asCurrent) {
    saved = SaveProject(path);
  } else if (IsXmlPath(path)) {
    CXmlFile xml;
    saved = xml.Open(path, CXmlFile::modeWrite, nullptr) && m_project.SaveXml(xml, true, channelsOnly) && xml.Save();
    xml.Abandon();
  } else {
    CMemFile memory(kCopyBlock);
    CBufferedFile file;
    // The whole project is first written to memory, and the target is opened only when that
    // worked. A project that cannot be serialised therefore never reaches the file.
    if (m_project.Save(memory, true) &&
        file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, nullptr)) {
      try {
        const std::vector<BYTE> bytes = memory.Detach();
        // Writes in blocks of at most 1024 bytes: 2500 bytes go out as 1024, 1024 and 452.
        for (std::size_t at = 0; at < bytes.size(); at += kCopyBlock)
          file.Write(bytes.data() + at, static_cast<UINT>(std::min<std::size_t>(kCopyBlock, bytes.size() - at)));
        file.Close();
        saved = true;
      } catch (const CFileException&) {
        file.Abort();
      }
    }
  }
  m_quiet = wasQuiet;
  return saved;
}

// Keeps one backup per file name: "C:/p/line1.opf" is copied to "Project Backups/line1.opf.bak"
// under the program folder, and the next backup of that name replaces it.
bool CProjectFileOperations::BackUp(const CString& target) {
  const std::u16string folder = m_programFolder + u"Project Backups";
  const std::u16string backup = paths::Join(folder, std::u16string(paths::FileName(Text(target))) + u".bak");
  std::error_code ignored;
  // An error here is not examined, since a folder that could not be made shows up as a failed open
  // of the copy below.
  std::filesystem::create_directories(paths::ToOs(folder), ignored);
  try {
    CFile source(target, CFile::modeRead | CFile::shareDenyWrite);
    CBufferedFile copy;
    CFileException openError;
    // Thrown so that a failed open of the copy ends in the same handler as a failed read or write.
    if (!copy.Open(backup.c_str(), CFile::modeCreate | CFile::modeWrite, &openError)) throw openError;
    BYTE block[kCopyBlock];
    for (UINT read; (read = source.Read(block, sizeof block)) > 0;) copy.Write(block, read);
    copy.Close();
  } catch (const CFileException& error) {
    CString text(error.GetErrorMessage().c_str());
    // Line breaks are taken out so that the error text fits into a single event line.
    text.Replace(u"\r\n", u"");
    if (text.IsEmpty())
      LogFileEvent(kEvtBackupFailed, backup.c_str());
    else
      LogFileEvent(kEvtBackupFailedWithText, backup.c_str(), Text(text));
    return false;
  }
  return true;
}

void CProjectFileOperations::CompleteSave(const CString& path) {
  // The lists are written at once on the saving thread; only the lambda below is handed over. It
  // holds its own copy of the path because it may run after this method has returned.
  WriteFileListsOfEdition(m_host.GetEditionCode(),
                          {static_cast<const WCHAR*>(path), m_programFolder, &m_project.GetChannelTable()});
  // The folder, the recent-file list and the main window belong to the user-interface
  // thread: a save on a client's thread hands them over to it.
  auto remember = [this, path] {
    RememberFolder(path);
    m_host.AddToRecentFiles(path);
    m_host.OnProjectSaved();
  };
  // The work runs directly when this already is the user-interface thread, and also when posting
  // fails, so that it is not lost.
  if (ui::IsUiThread() || !ui::PostToUiThread(remember)) remember();
}

void CProjectFileOperations::RememberFolder(const CString& path) {
  std::u16string_view folder = paths::Folder(Text(path));
  // "C:/proj/a.opf" gives the folder "C:/proj/", which is stored as "C:/proj". The check keeps a
  // path without a folder from shortening an empty view.
  if (!folder.empty()) folder.remove_suffix(1);  // up to, not including, the last separator
  m_lastProjectFolder = CString(std::u16string(folder).c_str());
}

void CProjectFileOperations::WriteDriverList() {
  // The qualifier selects the free function of the same name; without it the name would refer to
  // this member. The two methods below do the same.
  files::WriteDriverList(
      {static_cast<const WCHAR*>(m_project.GetPath()), m_programFolder, &m_project.GetChannelTable()});
}

void CProjectFileOperations::WriteCeFileList() {
  files::WriteCeFileList(
      {static_cast<const WCHAR*>(m_project.GetPath()), m_programFolder, &m_project.GetChannelTable()});
}

void CProjectFileOperations::WriteFileList() {
  files::WriteFileList({static_cast<const WCHAR*>(m_project.GetPath()), m_programFolder, &m_project.GetChannelTable()});
}

}  // namespace nx::project::files
