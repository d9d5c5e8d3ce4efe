// The main window's CSV export and import of the tags of the selected device or tag group:
// a file dialog that starts in the folder last used (profile "Paths"), the file opened as
// text, and the project's export, or its import inside an undo record. A file that cannot be
// opened is reported with the system's reason; an export that fails leaves no file behind.
#include <cwctype>
#include <filesystem>
#include <string>

#include "platform/files/file_exception.h"
#include "platform/files/text_file.h"
#include "platform/paths/paths.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "server/model/driver_host/server_strings.h"
#include "server/project/editing/project_editor.h"
#include "server/project/project.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {
namespace {

constexpr UINT kTextCsvFilter = 5190;
constexpr UINT kTextExportTitle = 5197;
constexpr UINT kTextImportTitle = 5198;

}  // namespace

CString ProposedCsvFileName(const CString& objectName) {
  const WCHAR* name = objectName;
  for (int i = 0; i < objectName.GetLength(); ++i) {
    const auto c = static_cast<wint_t>(name[i]);
    if (!std::iswalpha(c) && !std::iswdigit(c) && name[i] != u'_') return CString();
  }
  return objectName;
}

void CAppMainFrame::TransferCsv(bool exporting) {
  CTableObj* object = GetSelectedObject();
  if (object == nullptr || (object->GetType() != kTypeDevice && object->GetType() != kTypeTagGroup)) return;
  const std::u16string_view key = exporting ? u"CSV Export" : u"CSV Import";
  const CString projectPath = m_project.GetPath();
  const std::u16string folder =
      GetAppProfileString(u"Paths", key, nx::paths::Folder(static_cast<const WCHAR*>(projectPath)));
  const CString title = nx::model::host::ServerText(exporting ? kTextExportTitle : kTextImportTitle);
  const CString filter = nx::model::host::ServerText(kTextCsvFilter);
  const CString proposed = ProposedCsvFileName(object->GetName());
  CFileDialog dialog(exporting ? FALSE : TRUE, u"csv", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  WriteAppProfileString(u"Paths", key, static_cast<const WCHAR*>(dialog.GetFolderPath()));

  CStdioFile file;
  CFileException error;
  const UINT mode = exporting ? CFile::modeCreate | CFile::modeReadWrite | CFile::typeText
                              : CFile::modeRead | CFile::shareDenyWrite | CFile::typeText;
  if (!file.Open(path, mode, &error)) {
    AfxMessageBox(CString(error.GetErrorMessage().c_str()), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CWaitCursor wait;
  if (!exporting) {
    m_editor.BeginUndoImport();
    m_editor.RecordUndoObject(object);
    m_project.ImportCSV(file, object);
    m_editor.CommitUndo();
    return;
  }
  try {
    m_project.ExportCSV(file, object);
  } catch (...) {
    file.Close();
    std::error_code ignored;
    std::filesystem::remove(nx::paths::ToOs(static_cast<const WCHAR*>(path)), ignored);
  }
}

}  // namespace nx::ui::main_window
