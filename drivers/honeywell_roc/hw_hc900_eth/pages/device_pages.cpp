#include "drivers/honeywell_roc/hw_hc900_eth/pages/device_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/honeywell_roc/hc900_common/pages/port_pages.h"
#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_hc900_eth/pages/import_dialogs.h"
#include "drivers/honeywell_roc/hw_hc900_eth/pages/page_ids.h"
#include "drivers/honeywell_roc/hw_hc900_eth/pages/programmer_dialogs.h"
#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::hc900::pages {
namespace {

using kit::pages::LimitEdit;

constexpr UINT kWizardOrder[] = {kTcpIpWizard, kSettingsWizard, kBlocksWizard, kGenerationWizard, kImportWizard};
constexpr int kBlockSizeDigits = 3;

using CHc900DevicePage = pages::CDevicePageBase<CHc900DeviceSettings, Hc900Settings, kWizardOrder>;
using CTcpIpPage = pages::CPortPage<CHc900DevicePage, Hc900Settings>;
using CSettingsPage = pages::CWordOrderPage<CHc900DevicePage, Hc900Settings>;

// Coils 8 to 800, stored rounded down to a multiple of 8, registers 1 to 120; a value outside
// is stored as the nearest in range.
class CBlocksPage final : public kit::pages::CBlockSizesPage<CHc900DevicePage, Hc900Settings, 4> {
 public:
  explicit CBlocksPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlocksWizard, kBlocksProperty, kBlocksHelp},
               {{{kOutputCoilsEdit, kOutputCoilsSpin, &Hc900Settings::outputBlock, kMinCoilBlock, kMaxCoilBlock, 8},
                 {kInputCoilsEdit, kInputCoilsSpin, &Hc900Settings::inputBlock, kMinCoilBlock, kMaxCoilBlock, 8},
                 {kInternalRegistersEdit, kInternalRegistersSpin, &Hc900Settings::internalBlock, kMinRegisterBlock,
                  kMaxRegisterBlock},
                 {kHoldingRegistersEdit, kHoldingRegistersSpin, &Hc900Settings::holdingBlock, kMinRegisterBlock,
                  kMaxRegisterBlock}}},
               8, kit::pages::OutOfRange::Clamp) {}

  BOOL OnInitDialog() override {
    for (const UINT edit : {kOutputCoilsEdit, kInputCoilsEdit, kInternalRegistersEdit, kHoldingRegistersEdit}) {
      LimitEdit(*this, edit, kBlockSizeDigits);
    }
    return Shared::OnInitDialog();
  }

 private:
  using Shared = kit::pages::CBlockSizesPage<CHc900DevicePage, Hc900Settings, 4>;
};

// Opens the device's generation or import settings for editing while it lives: no automatic
// regeneration starts meanwhile.
class PageEdit {
 public:
  explicit PageEdit(CHc900DeviceSettings& settings) : m_settings(settings) { m_settings.BeginPageEdit(); }
  ~PageEdit() { m_settings.EndPageEdit(); }
  PageEdit(const PageEdit&) = delete;
  PageEdit& operator=(const PageEdit&) = delete;

 private:
  CHc900DeviceSettings& m_settings;
};

bool SameGeneration(const Hc900Settings& a, const Hc900Settings& b) {
  return a.loops == b.loops && a.variables == b.variables && a.signalTags == b.signalTags &&
         a.programmers == b.programmers && a.segments == b.segments;
}

class CTagGenerationPage final : public CHc900DevicePage {
 public:
  explicit CTagGenerationPage(CDriverPageEntry* entry)
      : CHc900DevicePage(entry, kGenerationWizard, kGenerationProperty, kGenerationHelp), m_edit(prop_) {
    TrackChanges({}, {kLoops, kVariables, kSignalTags, kProgrammers});
    HandleCommand(kDetails, [this] { ShowDetails(); });
  }
  BOOL OnInitDialog() override {
    LimitEdit(*this, kLoops, 2);
    LimitEdit(*this, kVariables, 3);
    LimitEdit(*this, kSignalTags, 4);
    LimitEdit(*this, kProgrammers, 1);
    return CHc900DevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kLoops, shown_.loops);
    DDV_MinMaxInt(dx, shown_.loops, 0, kMaxLoops);
    DDX_Text(dx, kVariables, shown_.variables);
    DDV_MinMaxInt(dx, shown_.variables, 0, kMaxVariables);
    DDX_Text(dx, kSignalTags, shown_.signalTags);
    DDV_MinMaxInt(dx, shown_.signalTags, 0, kMaxSignalTags);
    DDX_Text(dx, kProgrammers, shown_.programmers);
    DDV_MinMaxInt(dx, shown_.programmers, 0, kMaxProgrammers);
  }
  void CopyFields(Hc900Settings& stored) const override {
    stored.loops = shown_.loops;
    stored.variables = shown_.variables;
    stored.signalTags = shown_.signalTags;
    stored.programmers = shown_.programmers;
    stored.segments = shown_.segments;
  }
  void StoreSettings() override {
    if (!SameGeneration(prop_.Get(), shown_)) prop_.SetRegenerationPending(true);
    CHc900DevicePage::StoreSettings();
  }

 private:
  // The programmers typed so far, each with the page's segment count.
  void ShowDetails() {
    int typed = 0;
    BOOL read = FALSE;
    typed = static_cast<int>(GetDlgItemInt(static_cast<int>(kProgrammers), &read, FALSE));
    const int programmers = read ? std::clamp(typed, 0, kMaxProgrammers) : 0;
    const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
    CProgrammerDetailsDlg dialog(this, shown_.segments, programmers);
    if (dialog.DoModal() == IDOK) SetModifiedFlag(TRUE);
  }

  PageEdit m_edit;
};

// The page works on its own copy of the file list and options, taken when it is made.
class CTagImportPage final : public CHc900DevicePage {
 public:
  explicit CTagImportPage(CDriverPageEntry* entry)
      : CHc900DevicePage(entry, kImportWizard, kImportProperty, kImportHelp, true), m_edit(prop_) {
    m_options = {.displayDescriptions = shown_.DisplayDescriptions(),
                 .regenerate = !shown_.importFiles.empty(),
                 .namingStyle = shown_.namingStyle};
    m_original = shown_;
    HandleCommand(kAddFile, [this] { AddFile(); });
    HandleCommand(kRemoveFile, [this] { RemoveFile(); });
    HandleCommand(kImportOptions, [this] { EditOptions(); });
    HandleNotification(LBN_SELCHANGE, kImportFiles, [this] { UpdateRemove(); });
  }
  BOOL OnInitDialog() override {
    const BOOL result = CHc900DevicePage::OnInitDialog();
    FillFiles();
    return result;
  }

 protected:
  // The list is the page's own; nothing to exchange with the controls but the list box.
  void DoDataExchange(CDataExchange*) override {}
  void ReloadSettings() override {}
  void CopyFields(Hc900Settings& stored) const override {
    stored.importFiles = shown_.importFiles;
    stored.importFlags = m_options.displayDescriptions ? stored.importFlags | nx::hc900::kDisplayDescriptions
                                                       : stored.importFlags & ~nx::hc900::kDisplayDescriptions;
  }
  void StoreSettings() override {
    const bool listChanged = shown_.importFiles != m_original.importFiles;
    const bool descriptionsChanged = m_options.displayDescriptions != m_original.DisplayDescriptions();
    if (listChanged || (!shown_.importFiles.empty() && descriptionsChanged) ||
        (m_options.regenerate && !IsWizardPage())) {
      prop_.SetRegenerationPending(true);
    }
    CHc900DevicePage::StoreSettings();
    prop_.SetNamingStyle(m_options.namingStyle);
    m_original = prop_.Get();
  }

 private:
  CListBox* Files() { return GetDlgItemAs<CListBox>(static_cast<int>(kImportFiles)); }

  void FillFiles() {
    if (CListBox* files = Files()) {
      files->ResetContent();
      for (const std::u16string& path : shown_.importFiles) files->AddString(path.c_str());
    }
    UpdateRemove();
  }
  void UpdateRemove() {
    CListBox* files = Files();
    EnableControl(kRemoveFile, files != nullptr && files->GetCurSel() >= 0);
  }
  void AddFile() {
    const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
    CAddImportFileDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.Path().empty()) return;
    if (!shown_.AddImportFile(dialog.Path())) return;
    FillFiles();
    SetModifiedFlag(TRUE);
  }
  void RemoveFile() {
    CListBox* files = Files();
    const int selected = files != nullptr ? files->GetCurSel() : -1;
    if (selected < 0 || selected >= static_cast<int>(shown_.importFiles.size())) return;
    shown_.importFiles.erase(shown_.importFiles.begin() + selected);
    FillFiles();
    SetModifiedFlag(TRUE);
  }
  void EditOptions() {
    const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
    CImportOptionsDlg dialog(this, m_options, IsWizardPage());
    if (dialog.DoModal() == IDOK) SetModifiedFlag(TRUE);
  }

  PageEdit m_edit;
  ImportOptions m_options;
  Hc900Settings m_original;  // the settings the page's copy started from
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CHc900DeviceSettings*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CTcpIpPage(entry, {kTcpIpWizard, kTcpIpProperty, kTcpIpHelp}, kPort);
      return 1;
    case 1:
      new CSettingsPage(entry, {kSettingsWizard, kSettingsProperty, kSettingsHelp}, kFirstWordLow);
      return 1;
    case 2:
      new CBlocksPage(entry);
      return 1;
    case 3:
      new CTagGenerationPage(entry);
      return 1;
    case 4:
      new CTagImportPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::hc900::pages
