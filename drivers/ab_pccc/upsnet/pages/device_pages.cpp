#include "drivers/ab_pccc/upsnet/pages/device_pages.h"

#include <string>

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/ab_pccc/upsnet/pages/page_ids.h"
#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/compare.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace nx::upsnet::pages {
namespace {

using S = UpsDeviceSettings;

constexpr UINT kWizardOrder[] = {kCommWizard, kCommunityWizard, kRequestSizeWizard, kErrorPostWizard};
constexpr int kMinPort = 1;
constexpr int kMaxPort = 65530;
constexpr int kPortDigits = 5;
constexpr int kItemDigits = 2;

// Ends the exchange at the control.
[[noreturn]] void Refuse(CDataExchange* dx, int control) {
  dx->PrepareEditCtrl(control);
  dx->Fail();
}

class CUpsDevicePage : public CSettingsObjectPage<CUpsDeviceProp, S> {
 public:
  using CSettingsObjectPage::CSettingsObjectPage;

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
  // A combo box's items, once.
  void FillList(UINT id, std::initializer_list<UINT> texts) {
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id));
    if (list == nullptr) return;
    for (const UINT text : texts) {
      CString item;
      item.LoadString(text);
      list->AddString(item);
    }
  }
};

class CCommPage final : public CUpsDevicePage {
 public:
  explicit CCommPage(CDriverPageEntry* entry) : CUpsDevicePage(entry, kCommWizard, kCommProperty, kCommHelp) {
    TrackChanges({}, {kPortEdit}, {kProtocolList});
  }

  BOOL OnInitDialog() override {
    FillList(kProtocolList, {strings::kUdp, strings::kTcp});
    SendDlgItemMessage(kPortEdit, EM_LIMITTEXT, kPortDigits, 0);
    return CUpsDevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    int port = shown_.port;
    DDX_Text(dx, kPortEdit, port);
    DDV_MinMaxInt(dx, port, kMinPort, kMaxPort);
    CString udp;
    udp.LoadString(strings::kUdp);
    CString protocol;
    if (!dx->m_bSaveAndValidate) protocol.LoadString(shown_.protocol == kProtocolTcp ? strings::kTcp : strings::kUdp);
    DDX_CBString(dx, kProtocolList, protocol);
    if (dx->m_bSaveAndValidate) {
      shown_.port = static_cast<std::uint16_t>(port);
      shown_.protocol = nx::text::CompareNoCase(ViewOf(protocol), ViewOf(udp)) == 0 ? kProtocolUdp : kProtocolTcp;
    }
  }
  void CopyFields(S& stored) const override {
    stored.port = shown_.port;
    stored.protocol = shown_.protocol;
  }
};

class CCommunityPage final : public CUpsDevicePage {
 public:
  explicit CCommunityPage(CDriverPageEntry* entry)
      : CUpsDevicePage(entry, kCommunityWizard, kCommunityProperty, kCommunityHelp) {
    TrackChanges({}, {}, {kCommunityList});
  }

  BOOL OnInitDialog() override {
    FillList(kCommunityList, {strings::kReadOnlyName, strings::kReadWriteName});
    return CUpsDevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CString community(shown_.community.c_str());
    DDX_CBString(dx, kCommunityList, community);
    if (!dx->m_bSaveAndValidate) return;
    if (community.GetLength() == 0) {
      dx->PrepareCtrl(kCommunityList);
      ShowCommunityEmpty();
      dx->Fail();
    }
    DDV_MaxChars(dx, community, static_cast<int>(kMaxCommunity));
    shown_.community = ViewOf(community);
    shown_ = Agreed(shown_);
  }
  void CopyFields(S& stored) const override { stored.community = shown_.community; }

 private:
  // A warning of its own caption, not the driver's.
  static void ShowCommunityEmpty() {
    CDriverModule* module = GetDriverModule();
    if (module == nullptr) return;
    CString text, caption;
    text.LoadString(strings::kCommunityEmpty);
    caption.LoadString(strings::kCommunityErrorCaption);
    module->MessageBox(text, caption, MB_OK | MB_ICONWARNING);
  }
};

class CRequestSizePage final : public CUpsDevicePage {
 public:
  explicit CRequestSizePage(CDriverPageEntry* entry)
      : CUpsDevicePage(entry, kRequestSizeWizard, kRequestSizeProperty, kRequestSizeHelp) {
    TrackChanges({}, {kItemsEdit});
  }

  BOOL OnInitDialog() override {
    SendDlgItemMessage(kItemsEdit, EM_LIMITTEXT, kItemDigits, 0);
    return CUpsDevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    int items = shown_.itemsPerMessage;
    DDX_Text(dx, kItemsEdit, items);
    if (!dx->m_bSaveAndValidate) return;
    if (items < kMinItemsPerMessage || items > kMaxItemsPerMessage) {
      FwMessageBox(strings::kRequestSizeRange, kMinItemsPerMessage, kMaxItemsPerMessage);
      Refuse(dx, kItemsEdit);
    }
    shown_.itemsPerMessage = static_cast<std::uint16_t>(items);
  }
  void CopyFields(S& stored) const override { stored.itemsPerMessage = shown_.itemsPerMessage; }
};

class CErrorPostPage final : public CUpsDevicePage {
 public:
  explicit CErrorPostPage(CDriverPageEntry* entry)
      : CUpsDevicePage(entry, kErrorPostWizard, kErrorPostProperty, kErrorPostHelp) {
    TrackChanges({kPostErrorsCheck});
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    bool post = shown_.postErrors != 0;
    DDX_Check(dx, kPostErrorsCheck, post);
    shown_.postErrors = post ? 1 : 0;
  }
  void CopyFields(S& stored) const override { stored.postErrors = shown_.postErrors; }
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CUpsDeviceProp*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CCommPage(entry);
      return 1;
    case 1:
      new CCommunityPage(entry);
      return 1;
    case 2:
      new CRequestSizePage(entry);
      return 1;
    case 3:
      new CErrorPostPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::upsnet::pages
