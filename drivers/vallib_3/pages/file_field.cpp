#include "drivers/vallib_3/pages/file_field.h"

#include <string>
#include <string_view>

#include "drivers/vallib_3/services.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace {

constexpr std::u16string_view kFileFieldMarks = u" _:\\.!#$%^()'&@}{~-";
constexpr const WCHAR* kPathsSection = u"Paths";
constexpr const WCHAR* kProjectOpenEntry = u"Project Open";
constexpr const WCHAR* kFallbackFolder = u"C:\\";

bool IsAsciiLetterOrDigit(WCHAR ch) {
  return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
}

}  // namespace

bool IsFileFieldChar(WCHAR ch) {
  return IsAsciiLetterOrDigit(ch) || kFileFieldMarks.find(ch) != std::u16string_view::npos;
}

bool BrowseIntoField(CWnd& page, int editId, const FileFieldBrowse& browse) {
  CString filter;
  CString title;
  filter.LoadString(FwGetResourceHandle(), browse.filterId);
  title.LoadString(FwGetResourceHandle(), browse.titleId);
  const std::u16string projectFolder = nx::ui::GetAppProfileString(kPathsSection, kProjectOpenEntry, kFallbackFolder);
  const std::u16string folder = nx::ui::GetAppProfileString(kPathsSection, browse.folderEntry, projectFolder);
  CFileDialog dialog(TRUE, browse.defaultExtension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, &page);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return false;
  page.SetDlgItemText(editId, dialog.GetPathName());
  nx::ui::WriteAppProfileString(kPathsSection, browse.folderEntry, std::u16string_view(dialog.GetFolderPath()));
  return true;
}
