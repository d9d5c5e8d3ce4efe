// A module with a property page of its own, as a driver makes its pages: the page is
// constructed while the module is the resource module, so its template comes from here.
#include "platform/ui/tests/page_probe.h"

#include "platform/resources/library.h"
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/property_page.h"
#include "platform/ui/resource_module.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr nx::ui::ControlTemplate kBlockControls[] = {
    {WC_EDIT, kProbeBlockEdit, u"", ES_NUMBER | WS_TABSTOP, {10, 10, 60, 30}},
    {UPDOWN_CLASS, kProbeBlockSpin, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {60, 10, 76, 30}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kProbePageTemplate, u"Block Sizes", {250, 150}, kBlockControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};
constexpr nx::resources::StringEntry kStrings[] = {{kProbeCommand, u"Probe the devices\nProbe"}};
const nx::resources::StringTableRegistrar kStringTable{kStrings};
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{kProbeToolBarBitmap, {16, 16}}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

HINSTANCE g_module = nullptr;

class BlockSizePage : public CPropertyPage {
 public:
  explicit BlockSizePage(int& blockSize)
      : CPropertyPage(kProbePageTemplate), m_blockSize(blockSize), m_shown(blockSize) {}

  BOOL OnInitDialog() override {
    auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kProbeBlockSpin);
    spin->SetRange32(8, 2000);
    UDACCEL step{0, 8};
    spin->SetAccel(1, &step);
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kProbeBlockEdit, m_shown);
    DDV_MinMaxInt(dx, m_shown, 8, 2000);
  }
  void OnOK() override { m_blockSize = m_shown; }

 private:
  int& m_blockSize;
  int m_shown;
};

}  // namespace

PROBE_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}

PROBE_EXPORT CPropertyPage* make_probe_page(int* blockSize) {
  nx::ui::ScopedResourceModule ownResources(g_module);
  return new BlockSizePage(*blockSize);
}

PROBE_EXPORT void delete_probe_page(CPropertyPage* page) { delete page; }
