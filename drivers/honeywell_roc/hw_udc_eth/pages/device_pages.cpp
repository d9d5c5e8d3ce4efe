#include "drivers/honeywell_roc/hw_udc_eth/pages/device_pages.h"

#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_eth/pages/page_ids.h"
#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::udc::pages {
namespace {

using kit::pages::LimitEdit;

constexpr UINT kWizardOrder[] = {kTcpIpWizard, kSettingsWizard, kBlocksWizard};
constexpr std::int32_t kMaxPort = 65535;
constexpr int kPortDigits = 5;
constexpr int kBlockSizeDigits = 3;
constexpr UINT kBlockSpinStep = 2;

// The base of the pages: a working copy of the device's settings, the wizard in the driver's
// order. `editsInUse`: the page's values may change while the device is in use (the port).
class CUdcDevicePage : public CSettingsObjectPage<CUdcEthDeviceSettings, UdcEthSettings> {
 public:
  CUdcDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help,
                 bool editsInUse = false)
      : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, help), m_editsInUse(editsInUse) {}

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  bool IsInUse() const override { return !m_editsInUse && prop_.IsInUse(); }

 private:
  const bool m_editsInUse;
};

class CTcpIpPage final : public CUdcDevicePage {
 public:
  explicit CTcpIpPage(CDriverPageEntry* entry) : CUdcDevicePage(entry, kTcpIpWizard, kTcpIpProperty, kTcpIpHelp, true) {
    TrackChanges({}, {kPort});
  }
  BOOL OnInitDialog() override {
    LimitEdit(*this, kPort, kPortDigits);
    return CUdcDevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kPort, shown_.port);
    DDV_MinMaxInt(dx, shown_.port, 0, kMaxPort);
  }
  void CopyFields(UdcEthSettings& stored) const override { stored.port = shown_.port; }
};

class CSettingsPage final : public CUdcDevicePage {
 public:
  explicit CSettingsPage(CDriverPageEntry* entry)
      : CUdcDevicePage(entry, kSettingsWizard, kSettingsProperty, kSettingsHelp) {
    TrackChanges({kFirstWordLow});
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, kFirstWordLow, shown_.firstWordLow); }
  void CopyFields(UdcEthSettings& stored) const override { stored.firstWordLow = shown_.firstWordLow; }
};

// Registers 1 to 22; a value outside is stored as the nearest in range.
class CBlocksPage final : public kit::pages::CBlockSizesPage<CUdcDevicePage, UdcEthSettings, 2> {
 public:
  explicit CBlocksPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlocksWizard, kBlocksProperty, kBlocksHelp},
               {{{kInternalRegistersEdit, kInternalRegistersSpin, &UdcEthSettings::internalBlock, kMinRegisterBlock,
                  kMaxRegisterBlock},
                 {kHoldingRegistersEdit, kHoldingRegistersSpin, &UdcEthSettings::holdingBlock, kMinRegisterBlock,
                  kMaxRegisterBlock}}},
               kBlockSpinStep, kit::pages::OutOfRange::Clamp) {}

  BOOL OnInitDialog() override {
    for (const UINT edit : {kInternalRegistersEdit, kHoldingRegistersEdit}) LimitEdit(*this, edit, kBlockSizeDigits);
    return Shared::OnInitDialog();
  }

 private:
  using Shared = kit::pages::CBlockSizesPage<CUdcDevicePage, UdcEthSettings, 2>;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CUdcEthDeviceSettings*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CTcpIpPage(entry);
      return 1;
    case 1:
      new CSettingsPage(entry);
      return 1;
    case 2:
      new CBlocksPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::udc::pages
