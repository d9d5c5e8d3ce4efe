// CBufferView: the context menu and its commands, copy and save as text.
#include <optional>
#include <string>

#include "platform/files/file_exception.h"
#include "platform/files/text_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/diagnostics_ids.h"
#include "server/ui/diagnostics/diagnostics_profile.h"
#include "server/widgets/text_export_file.h"

namespace nx::diagnostics {
namespace {

constexpr const WCHAR* kSaveAsFolderKey = u"SaveAs Text File Path";
constexpr const WCHAR* kExportFolder = u"Diagnostic Logs";
constexpr const WCHAR* kExportHeading = u"*** Best viewed with word wrap disabled ***\r\n\r\n";

void AppendCommand(CMenu& menu, UINT command, bool checked) {
  menu.AppendMenu(MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), command, nx::model::host::ServerText(command));
}

// The heading and the text in 8-bit characters; false when the file cannot be made or written.
bool WriteExport(const CString& path, const std::u16string& text) {
  CStdioFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  try {
    file.WriteString(kExportHeading);
    file.WriteString(text.c_str());
    file.Close();
  } catch (const CFileException&) {
    return false;
  }
  return true;
}

}  // namespace

CFrameWnd* CBufferView::OwningFrame() const {
  for (CWnd* window = GetParent(); window != nullptr; window = window->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(window)) return frame;
  }
  return nullptr;
}

void CBufferView::OnContextMenu(POINT point) {
  CFrameWnd* frame = OwningFrame();
  if (frame == nullptr) return;
  // The view that was clicked receives the menu's commands through the frame.
  frame->SetActiveView(this);
  CMenu menu;
  menu.CreatePopupMenu();
  if (GetTotalBytes() > 0) {
    AppendCommand(menu, kCommandCopy, false);
    AppendCommand(menu, kCommandSaveAsText, false);
    menu.AppendMenu(MF_SEPARATOR);
    AppendCommand(menu, kCommandAutoScroll, IsAutoScroll());
  }
  AppendCommand(menu, kCommandAlwaysOnTop, (frame->GetExStyle() & WS_EX_TOPMOST) != 0);
  menu.AppendMenu(MF_SEPARATOR);
  AppendCommand(menu, kCommandDisplaySettings, false);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, frame);
}

void CBufferView::OnCopy() { nx::ui::WriteClipboardText(m_hWnd, BufferText()); }

void CBufferView::OnSaveAsText() {
  const std::optional<nx::widgets::TextExportFile> file = nx::widgets::ChooseTextExportFile(
      this, static_cast<const WCHAR*>(ReadProfileString(kSaveAsFolderKey, u"")), kExportFolder,
      nx::model::host::ServerText(kTextSaveAsExtension), nx::model::host::ServerText(kTextSaveAsFilter));
  if (!file) return;
  const CString& path = file->path;
  WriteProfileString(kSaveAsFolderKey, file->folder);
  bool saved = false;
  {
    CWaitCursor wait;
    saved = WriteExport(path, BufferText());
  }
  if (!saved) {
    CString text;
    text.Format(nx::model::host::ServerText(kTextFileNotCreated), static_cast<const WCHAR*>(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace nx::diagnostics
