// The variable import settings of a Modbus device: the file to import tags from (typed, or
// chosen with the browse button; the field takes only the characters a file path of the
// import may hold) and whether imported tags keep their descriptions. `DevicePage` is the
// driver's base of its device pages over `Settings`, which keeps the file as `FileText`
// (CString or std::u16string) and the import flags as a DWORD.
#pragma once

#include <string>

#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/vallib_3/pages/driver_page_entry.h"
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
      : DevicePage(entry, ids.wizardTemplate, ids.propertyTemplate, ids.help), ids_(ids), file_(file), flags_(flags) {
    this->TrackChanges({ids.descriptions}, {ids.file});
    this->HandleCommand(ids.browse, [this] {
      BrowseIntoField(*this, static_cast<int>(ids_.file), {ids_.browseTitle, ids_.browseFilter, u"txt", u"Tag Import"});
    });
  }

  BOOL OnInitDialog() override {
    fileEdit_.SubclassDlgItem(ids_.file, this);
    fileEdit_.LimitText(kMaxImportPath);
    return DevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CString file = ImportFileText(this->shown_.*file_);
    DDX_Text(dx, static_cast<int>(ids_.file), file);
    DDV_MaxChars(dx, file, kMaxImportPath);
    StoreImportFile(this->shown_.*file_, file);
    DWORD& flags = this->shown_.*flags_;
    bool descriptions = (flags & kImportDescriptions) != 0;
    DDX_Check(dx, static_cast<int>(ids_.descriptions), descriptions);
    flags = descriptions ? flags | kImportDescriptions : flags & ~kImportDescriptions;
  }

  void CopyFields(Settings& stored) const override {
    stored.*file_ = this->shown_.*file_;
    stored.*flags_ = this->shown_.*flags_;
  }

 private:
  ImportPageIds ids_;
  FileText Settings::*file_;
  DWORD Settings::*flags_;
  CCharSetEdit fileEdit_{IsFileFieldChar};
};

}  // namespace nx::modbus_pages
