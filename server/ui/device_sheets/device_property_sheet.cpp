#include "server/ui/device_sheets/device_property_sheet.h"

#include <stdexcept>

#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "platform/files/memory_file.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/project_editor.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/device_sheets/device_sheet_ids.h"

namespace nx::ui::devices {
namespace {

constexpr UINT kBackupGrowBytes = 1024;

}  // namespace

CDevicePropertySheet::CDevicePropertySheet(CDeviceTable* table, CDevice* device, bool newDevice, CWnd* parent,
                                           CProjectEditor* editor)
    : CDriverPropertySheet(table, channels::LoadText(kCaptionDeviceSheet), parent),
      m_editor(editor),
      m_newDevice(newDevice) {
  SetDevice(device);
  AddPages();
  m_psh.dwFlags |= PSH_HASHELP;
  if (m_newDevice) m_psh.dwFlags |= PSH_NOAPPLYNOW;
  HandleCommand(ID_APPLY_NOW, [this] { OnApplyNow(); });
  HandleCommand(IDOK, [this] { OnOkButton(); });
}

CDevicePropertySheet::~CDevicePropertySheet() = default;

void CDevicePropertySheet::AddPages() {
  CDriver* driver = GetDriver();
  const CModelInfo* model = driver != nullptr ? driver->FindModel(GetDevice()->GetModel()) : nullptr;
  m_numericId = model != nullptr && model->GetIDType() == CModelInfo::IDTYPE_NUMERIC;
  AddPage(m_numericId ? static_cast<CPropertyPage*>(&m_idPage) : &m_generalPage);
  if (OffersEncapsulation()) AddPage(&m_encapsulationPage);
  if (HasDriverFlag(kDriverFlagTiming)) AddPage(&m_timingPage);
  if (HasDriverFlag(kDriverFlagAutoDemotion)) AddPage(&m_autoDemotionPage);
  if (HasDriverFlag(kDriverFlagAutoTagGeneration)) AddPage(&m_databasePage);
  AddDriverPages(false, 0, 0);
}

CString CDevicePropertySheet::GetModelName() {
  return m_numericId ? m_idPage.GetModelName() : m_generalPage.GetModelName();
}

void CDevicePropertySheet::WriteServerPages() {
  m_idPage.OnOK();
  m_generalPage.OnOK();
  m_encapsulationPage.OnOK();
  m_timingPage.OnOK();
  m_autoDemotionPage.OnOK();
  m_databasePage.OnOK();
}

void CDevicePropertySheet::WriteDriverPages() {
  if (!HasDriverFlag(kDriverFlagDeviceProperties)) return;
  CDevice& device = *GetDevice();
  CCustomProp* prop = device.GetCustomProp();
  if (prop != nullptr) prop->SetModified(false);
  for (CDriverPageEntry* entry : DriverPages()) {
    if (entry->page->m_hWnd != nullptr && !entry->page->OnApply()) throw std::runtime_error("driver page refused");
  }
  if (prop != nullptr && prop->IsModified() && device.IsInTable()) {
    device.GetTagTable()->ValidateTags();
    device.GetTagGroupTable()->ValidateTags();
  }
}

void CDevicePropertySheet::OnApplyNow() {
  const bool edit = !m_newDevice;
  if (edit) {
    CPropertyPage* active = GetActivePage();
    if (active != nullptr && !active->UpdateData(TRUE)) return;
    if (m_editor != nullptr) {
      m_editor->BeginUndoEdit();
      m_editor->RecordUndoObject(GetDevice());
    }
  }
  CDevice& device = *GetDevice();
  CMemFile backup(kBackupGrowBytes);
  device.Save(&backup, true);
  try {
    WriteServerPages();
  } catch (...) {
    // The device keeps what the pages wrote before the one that failed.
    if (!edit) throw;
    if (m_editor != nullptr) m_editor->CancelUndo();
    return;
  }
  try {
    WriteDriverPages();
  } catch (...) {
    backup.SeekToBegin();
    device.Load(&backup, true);
    if (!edit) throw;
    EnableApply(true);
    if (m_editor != nullptr) m_editor->CancelUndo();
    return;
  }
  if (edit) {
    model::NotifyObjectChanged(&device);
    if (m_editor != nullptr) m_editor->CommitUndo();
  }
  if (CPropertyPage* active = GetActivePage()) {
    active->SetFocus();
    active->CancelToClose();
  }
  if (CMenu* menu = GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EnableApply(false);
}

void CDevicePropertySheet::EnableApply(bool enable) {
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(enable ? TRUE : FALSE);
}

void CDevicePropertySheet::OnOkButton() {
  if (m_newDevice) {
    // Each page that was shown checks its data as it is left; the one shown now has not been
    // left, so it checks first.
    CPropertyPage* active = GetActivePage();
    if (active != nullptr && !active->UpdateData(TRUE)) return;
    SetRedraw(FALSE);
    for (int i = GetPageCount() - 1; i >= 0; --i) {
      if (!SetActivePage(i)) {
        SetRedraw(TRUE);
        return;
      }
    }
    SetRedraw(TRUE);
    try {
      OnApplyNow();
    } catch (...) {
      return;
    }
    EndDialog(IDOK);
    return;
  }
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  if (apply != nullptr && apply->IsWindowEnabled()) OnApplyNow();
  if (apply == nullptr || !apply->IsWindowEnabled()) EndDialog(IDOK);
}

}  // namespace nx::ui::devices
