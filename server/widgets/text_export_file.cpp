#include "server/widgets/text_export_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/paths/paths.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace nx::widgets {

std::optional<TextExportFile> ChooseTextExportFile(CWnd* owner, std::u16string_view lastFolder,
                                                   std::u16string_view exportFolder, const CString& extension,
                                                   const CString& filter) {
  std::u16string folder(lastFolder);
  if (folder.empty()) {
    folder = nx::paths::Join(nx::paths::ProgramFolder(), exportFolder);
    std::error_code ignored;
    std::filesystem::create_directories(nx::paths::ToOs(folder), ignored);
  }
  CFileDialog dialog(FALSE, extension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, owner);
  const CString initialFolder(folder.c_str());
  dialog.m_ofn.lpstrInitialDir = initialFolder;
  if (dialog.DoModal() != IDOK) return std::nullopt;
  const CString path = dialog.GetPathName();
  std::u16string_view chosenFolder = nx::paths::Folder(static_cast<const WCHAR*>(path));
  if (!chosenFolder.empty()) chosenFolder.remove_suffix(1);
  return TextExportFile{path, CString(std::u16string(chosenFolder).c_str())};
}

}  // namespace nx::widgets
