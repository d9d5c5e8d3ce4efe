// The application's operations on project files: open (binary or XML by the path's
// extension), replace the running project while the server keeps running, save with an
// optional backup copy, and save a copy without changing the project's identity. Each
// outcome is reported as an event and, unless in quiet mode, a message box. The application
// object owns one and calls it from its commands, from the external configuration interface
// and from the project-control object.
//
// Open and replace run on the main thread. SaveProjectCopy (and SaveProject through it) also
// runs on a COM caller's thread; the project's own lock serialises the document work, and
// what a save changes besides the file (the last folder, the recent-file list, the main
// window) is handed to the user-interface thread.
//
// A save replaces the target file as a whole: when it fails, the target keeps its former
// content (a binary file is written under a staging name first, an XML document is written
// whole or not at all) and the project keeps its path and marks.
#pragma once

#include <atomic>
#include <string>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/project/files/project_file_host.h"

class CProject;
class CXmlFile;

namespace nx::project::files {

class CProjectFileOperations {
 public:
  CProjectFileOperations(CProject& project, ProjectFileHost& host);

  // True when the project was loaded. An empty path: false. ".xml": OpenXmlProject.
  bool OpenProject(const WCHAR* path);
  bool OpenXmlProject(const WCHAR* path);
  // Closes the running project and opens the file without message boxes; true when loaded.
  // A failed replace leaves an empty project.
  bool ReplaceProject(const WCHAR* path);
  // Saves to the path, or to the project's own path when null; true on success.
  bool SaveProject(const WCHAR* path);
  bool SaveXmlProject(const WCHAR* path);
  // Always quiet. With a null path or asCurrent it is SaveProject; otherwise writes a copy
  // and leaves the project's path and marks alone (channelsOnly leaves the aliases out of
  // an XML copy).
  bool SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly);

  // The deployment lists of the current project (see runtime_file_lists.h).
  void WriteDriverList();
  void WriteCeFileList();
  void WriteFileList();

  // ---- members the operations use ----
  // The program folder, ending with a separator; the schema folder is "schemas" under it.
  void SetProgramFolder(const std::u16string& folder);
  const std::u16string& GetProgramFolder() const { return m_programFolder; }
  const std::u16string& GetSchemaFolder() const { return m_schemaFolder; }
  // The folder of the last project opened or saved; emptied by a replace.
  const CString& GetLastProjectFolder() const { return m_lastProjectFolder; }
  bool IsQuiet() const { return m_quiet.load(); }
  void SetQuiet(bool quiet) { m_quiet = quiet; }
  // The "General" setting that enables project backups.
  void SetBackupEnabled(bool enabled) { m_backup = enabled; }

 private:
  // The two opens without restarting the services; `replacing` shows no message box and
  // no wait cursor.
  bool OpenBinary(const WCHAR* path, bool replacing);
  bool OpenXml(const WCHAR* path, bool replacing, bool& loadStarted);
  // The end of a load that succeeded (true) or threw (false: the project is cleared).
  bool Loaded(const WCHAR* path);
  bool LoadFailed(bool replacing);
  // Starts the project's runtime again, then the serving modules, then the views.
  void RestartServices();
  // Copies the target into the backup folder; false (event logged) when that fails.
  bool BackUp(const CString& target);
  // Deployment lists, then folder, recent files and the main frame (on the user-interface
  // thread) after a save that is not a copy.
  void CompleteSave(const CString& path);
  void RememberFolder(const CString& path);
  bool ShowsMessages(bool replacing) const { return !replacing && !m_quiet.load(); }

  CProject& m_project;
  ProjectFileHost& m_host;
  std::u16string m_programFolder;
  std::u16string m_schemaFolder;
  CString m_lastProjectFolder;
  std::atomic<bool> m_quiet{false};
  bool m_backup = false;
};

}  // namespace nx::project::files
