// The variable import settings of a Modbus device: the file to import tags from (typed, or
// chosen with the browse button; the field takes only the characters a file path of the
// import may hold) and whether imported tags keep their descriptions. `DevicePage` is the
// driver's base of its device pages over `Settings`, which keeps the file as `FileText`
// (CString or std::u16string) and the import flags as a DWORD.
#pragma once

#include <string>

#include "common/contract/driver_page_entry.h"
#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/filter_edit.h"

namespace nx::modbus_pages {

// Bit 0 of the import flags: imported tags keep their descriptions.
inline constexpr DWORD kImportDescriptions = 1;
inline constexpr int kMaxImportPath = 260;

inline CString ImportFileText(const CString& file) { return file; }
inline CString ImportFileText(const std::u16string& file) { return CString(file.c_str()); }
inline void StoreImportFile(CString& file, const CString& text) { file = text; }
inline void StoreImportFile(std::u16string& file, const CString& text) { file = static_cast<const WCHAR*>(text); }

template <class DevicePage, class Settings, class FileText>
class CImportPage : public DevicePage {
 public:
  CImportPage(CDriverPageEntry* entry, const ImportPageIds& ids, FileText Settings::*file, DWORD Settings::*flags)
      : DevicePage(entry, ids.wizardTemplate, ids.propertyTemplate, ids.help),
        m_ids(ids),
        m_file(file),
        m_flags(flags) {
    this->TrackChanges({ids.descriptions}, {ids.file});
    this->HandleCommand(ids.browse, [this] {
      BrowseIntoField(*this, static_cast<int>(m_ids.file),
                      {m_ids.browseTitle, m_ids.browseFilter, u"txt", u"Tag Import"});
    });
  }

  BOOL OnInitDialog() override {
    m_fileEdit.SubclassDlgItem(m_ids.file, this);
    m_fileEdit.LimitText(kMaxImportPath);
    return DevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CString file = ImportFileText(this->shown_.*m_file);
    DDX_Text(dx, static_cast<int>(m_ids.file), file);
    DDV_MaxChars(dx, file, kMaxImportPath);
    StoreImportFile(this->shown_.*m_file, file);
    DWORD& flags = this->shown_.*m_flags;
    bool descriptions = (flags & kImportDescriptions) != 0;
    DDX_Check(dx, static_cast<int>(m_ids.descriptions), descriptions);
    flags = descriptions ? flags | kImportDescriptions : flags & ~kImportDescriptions;
  }

  void CopyFields(Settings& stored) const override {
    stored.*m_file = this->shown_.*m_file;
    stored.*m_flags = this->shown_.*m_flags;
  }

 private:
  ImportPageIds m_ids;
  FileText Settings::*m_file;
  DWORD Settings::*m_flags;
  CCharSetEdit m_fileEdit{IsFileFieldChar};
};

}  // namespace nx::modbus_pages
