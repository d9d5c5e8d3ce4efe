// The SNMP network discovery dialog (template 20786): the generic address-range dialog and its
// SNMP layer over the scan of discovery.h. The scan runs on its own thread and reaches the
// dialog only through work it posts to the dialog's window; closing the dialog stops the scan
// and waits for its thread, which a waiting probe leaves at once.
#include "drivers/snmp/drv_snmp/pages/agent_discovery.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/snmp/drv_snmp/device_id.h"
#include "drivers/snmp/drv_snmp/discovery.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::snmp::pages {
namespace {

constexpr UINT kDiscoveryDialog = 20786;
constexpr int kProtocol = 1002;
constexpr int kRetries = 1017;
constexpr int kCommunityLabel = 1019;
constexpr int kRetriesSpin = 1020;
constexpr int kCommunity = 1021;
constexpr int kTimeoutSpin = 1022;
constexpr int kPort = 1027;
constexpr int kStartScan = 1028;
constexpr int kTimeout = 1029;
constexpr int kStopScan = 1030;
constexpr int kStartAddress = 1031;
constexpr int kEndAddress = 1032;
constexpr int kAgents = 1033;
constexpr int kStatus = 1034;

// The spin's range uses these limits, but the edit beside it takes any typed number, so StartScan
// checks them again: 99 is refused, 100 and 10000 are accepted.
constexpr int kMinTimeout = 100;
constexpr int kMaxTimeout = 10000;
constexpr int kMaxRetries = 10;
// The scan thread's work waits for the dialog's window.
constexpr UINT kScanWork = WM_APP + 0x4D;

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kNumber = ES_NUMBER | WS_TABSTOP | WS_BORDER;
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

// Each rectangle is left, top, right, bottom. The protocol combo box is 80 high because a combo
// box's height includes its dropped list, so it reaches over the row below. Labels that no code
// addresses have the ID 0xFFFF.
constexpr ControlTemplate kDiscoveryControls[] = {
    {WC_STATIC, 0xFFFF, u"Starting Address:", 0, {10, 12, 120, 30}},
    {WC_IPADDRESS, kStartAddress, u"", WS_TABSTOP, {125, 10, 265, 32}},
    {WC_STATIC, 0xFFFF, u"Ending Address:", 0, {10, 42, 120, 60}},
    {WC_IPADDRESS, kEndAddress, u"", WS_TABSTOP, {125, 40, 265, 62}},
    {WC_STATIC, 0xFFFF, u"Port:", 0, {280, 12, 340, 30}},
    {WC_EDIT, kPort, u"", kNumber, {345, 10, 405, 32}},
    {WC_STATIC, 0xFFFF, u"Protocol:", 0, {280, 42, 340, 60}},
    {WC_COMBOBOX, kProtocol, u"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, {345, 40, 405, 120}},
    {WC_STATIC, 0xFFFF, u"Timeout:", 0, {10, 72, 120, 90}},
    {WC_EDIT, kTimeout, u"", kNumber, {125, 70, 185, 92}},
    {UPDOWN_CLASS, kTimeoutSpin, u"", kSpin, {185, 70, 201, 92}},
    {WC_STATIC, 0xFFFF, u"milliseconds", 0, {205, 72, 275, 90}},
    {WC_STATIC, kCommunityLabel, u"Community:", 0, {280, 72, 340, 90}},
    {WC_EDIT, kCommunity, u"", WS_TABSTOP | WS_BORDER, {345, 70, 465, 92}},
    {WC_STATIC, 0xFFFF, u"Retries:", 0, {10, 102, 120, 120}},
    {WC_EDIT, kRetries, u"", kNumber, {125, 100, 165, 122}},
    {UPDOWN_CLASS, kRetriesSpin, u"", kSpin, {165, 100, 181, 122}},
    {WC_BUTTON, kStartScan, u"Start Scan", kPush, {280, 100, 370, 124}},
    {WC_BUTTON, kStopScan, u"Stop Scan", kPush | WS_DISABLED, {375, 100, 465, 124}},
    {WC_LISTVIEW,
     kAgents,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
     {10, 132, 465, 292}},
    {WC_STATIC, kStatus, u"", WS_BORDER, {10, 300, 465, 318}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {290, 328, 375, 352}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {380, 328, 465, 352}},
};

constexpr DialogTemplate kTemplates[] = {
    {kDiscoveryDialog, u"Network Discovery", {475, 362}, kDiscoveryControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The controls a scan disables; the spins stay usable.
constexpr int kScanDisabled[] = {kStartAddress, kEndAddress, kPort, kProtocol, kTimeout, kCommunity,
                                 kRetries,      kStartScan,  IDOK,  IDCANCEL,  kAgents};

}  // namespace

// The generic range dialog: its probe does nothing.
class CNetworkDiscoveryDlg : public CDialog {
 public:
  explicit CNetworkDiscoveryDlg(CWnd* parent) : CDialog(kDiscoveryDialog, parent), m_scan(*this) {
    HandleNotification(BN_CLICKED, kStartScan, [this] { StartScan(); });
    // The window thread does not wait here. The controls change back later, through the work
    // ScanEnded posts.
    HandleNotification(BN_CLICKED, kStopScan, [this] { m_scan.Stop(); });
    HandleNotification(EN_CHANGE, kStartAddress, [this] { FollowStartAddress(); });
    HandleNotification(EN_CHANGE, kTimeout, [this] { ShowEstimate(); });
    HandleNotification(EN_CHANGE, kRetries, [this] { ShowEstimate(); });
    HandleNotification(CBN_SELCHANGE, kProtocol, [this] { ShowEstimate(); });
    // A list view's notices come as WM_NOTIFY, not as command notifications.
    HandleNotify(NM_DBLCLK, kAgents, [this](NMHDR*, LRESULT*) {
      // A double-click on a row counts as OK; one that leaves no row selected closes the dialog as
      // Cancel does.
      if (List() != nullptr && List()->GetNextItem(-1, LVNI_SELECTED) >= 0) {
        OnOK();
      } else {
        OnCancel();
      }
    });
    HandleMessage(kScanWork, [this](WPARAM, LPARAM) {
      RunPostedWork();
      return 0;
    });
  }
  // The join has to happen in the destructor's body. m_workLock and m_work are declared after
  // m_scan and so are destroyed before it, and a scan thread still running would use them in Post.
  ~CNetworkDiscoveryDlg() override { m_scan.StopAndJoin(); }

  // Both pointers are borrowed, may be null, and are set before DoModal. Without a channel the
  // scan runs with kNoAdapter; without a device only the chosen address is returned.
  CDevice* m_device = nullptr;
  CChannel* m_channel = nullptr;

  // One address of the scan, on the scan thread.
  virtual void ProbeAddress(DWORD, int) {}

  BOOL OnInitDialog() override {
    // The order of the entries matters: DDX_CBIndex exchanges the bare index with m_protocol,
    // which StartScan hands to the scan as its protocol. TCP is therefore 0 and UDP 1, and the
    // list must stay unsorted.
    if (auto* protocol = GetDlgItemAs<CComboBox>(kProtocol)) {
      protocol->AddString(u"TCP");
      protocol->AddString(u"UDP");
    }
    m_protocol = kDiscoveryUdp;
    if (CListCtrl* list = List()) list->InsertColumn(0, u"IP Address");
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kRetriesSpin)) spin->SetRange32(0, kMaxRetries);
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kTimeoutSpin)) spin->SetRange32(kMinTimeout, kMaxTimeout);
    const BOOL result = CDialog::OnInitDialog();
    // Set only after the base class has filled the controls, so that the change notices from that
    // first filling do not produce an estimate.
    m_initialised = true;
    return result;
  }

  void OnCancel() override {
    m_scan.StopAndJoin();
    CDialog::OnCancel();
  }

 protected:
  // The scan, its hooks passed on to the dialog.
  class DialogScan final : public CSnmpDiscovery {
   public:
    explicit DialogScan(CNetworkDiscoveryDlg& dialog) : m_dialog(dialog) {}
    ~DialogScan() override { StopAndJoin(); }
    // The scan thread calls this; the dialog's virtual method then picks the layer. The SNMP
    // dialog comes back through ProbeSnmp, whose qualified call reaches the base class's probe. An
    // unqualified call there would land here again and never end.
    void ProbeAddress(std::uint32_t address, int retries) override { m_dialog.ProbeAddress(address, retries); }
    // The SNMP layer's probe of one address.
    void ProbeSnmp(std::uint32_t address, int retries) { CSnmpDiscovery::ProbeAddress(address, retries); }

   protected:
    // The hooks capture their arguments by value, because the work runs on the window's thread
    // after the hook has returned and a reference could be gone by then.
    void ShowStatus(const std::u16string& text) override {
      m_dialog.Post([this, text] { m_dialog.SetDlgItemText(kStatus, text.c_str()); });
    }
    void ShowMessage(const std::u16string& text) override {
      m_dialog.Post([this, text] { AfxMessageBox(text.c_str()); });
    }
    void AgentFound(const FoundAgent& agent) override {
      m_dialog.Post([this, agent] { m_dialog.AddAgent(agent); });
    }
    void ScanEnded() override {
      m_dialog.Post([this] { m_dialog.ControlsBackToNormal(); });
    }

   private:
    CNetworkDiscoveryDlg& m_dialog;
  };

  void DoDataExchange(CDataExchange* dx) override {
    // The start address is written before the end address. A change in the start control copies
    // its address to the end control, so in the opposite order a stored end address would be
    // overwritten.
    DDX_IPAddress(dx, kStartAddress, m_start);
    DDX_IPAddress(dx, kEndAddress, m_end);
    DDX_Text(dx, kPort, m_port);
    DDV_MinMaxInt(dx, m_port, 1, 65535);
    DDX_CBIndex(dx, kProtocol, m_protocol);
    // The timeout and retries have no range check here; StartScan checks them and words its own
    // messages.
    DDX_Text(dx, kTimeout, m_timeout);
    DDX_Text(dx, kRetries, m_retries);
  }

  CListCtrl* List() { return GetDlgItemAs<CListCtrl>(kAgents); }

  // The scan-time estimate from the fields as the controls hold them.
  void ShowEstimate() {
    if (!m_initialised) return;
    BOOL read = FALSE;
    // GetDlgItemInt gives 0 for an empty or unreadable field. A timeout of 0 leaves the previous
    // status text standing, while empty retries simply count as 0.
    const int timeout = static_cast<int>(GetDlgItemInt(kTimeout, &read, FALSE));
    const int retries = static_cast<int>(GetDlgItemInt(kRetries, &read, FALSE));
    m_scan.timeoutMs = timeout;
    if (timeout != 0) SetDlgItemText(kStatus, CSnmpDiscovery::EstimateText(timeout, retries).c_str());
  }

  virtual void PrepareScan() {}

  int m_port = 0;
  int m_timeout = 0;
  int m_retries = 3;
  int m_protocol = kDiscoveryUdp;
  DWORD m_start = 0;
  DWORD m_end = 0;
  DialogScan m_scan;

 private:
  void Post(std::function<void()> work) {
    {
      // The work is queued before the message is posted, so the handler finds it. Posting rather
      // than sending matters too: the window's thread may be blocked in StopAndJoin, and a sent
      // message would leave both threads waiting for each other.
      std::lock_guard lock(m_workLock);
      m_work.push_back(std::move(work));
    }
    if (GetSafeHwnd() != nullptr) PostMessage(kScanWork);
  }
  void RunPostedWork() {
    // One message may run the work of several. If three agents are found before the first message
    // is handled, that message takes all three steps and the next two find an empty queue.
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(m_workLock);
      work.swap(m_work);
    }
    // The steps run with the lock released, since one may open a message box and would otherwise
    // hold up the scan thread in Post. The box's own message loop can enter this method again, so
    // newer work may run before the rest of this batch.
    for (auto& step : work) step();
  }

  // Each change of the start address replaces the end address, including one typed earlier, so a
  // range is entered start first.
  void FollowStartAddress() {
    auto* start = GetDlgItemAs<CIPAddressCtrl>(kStartAddress);
    auto* end = GetDlgItemAs<CIPAddressCtrl>(kEndAddress);
    if (start == nullptr || end == nullptr) return;
    DWORD address = 0;
    start->GetAddress(address);
    end->SetAddress(address);
  }

  void StartScan() {
    // All checks come before the first control is disabled, so a refused start leaves the dialog
    // usable. A failed exchange has already told the user why.
    if (!UpdateData(TRUE)) return;
    if (m_timeout < kMinTimeout || m_timeout > kMaxTimeout) {
      AfxMessageBox(
          nx::text::Format(u"Timeout must be between %d and %d milliseconds", kMinTimeout, kMaxTimeout).c_str(),
          MB_ICONEXCLAMATION);
      return;
    }
    if (m_retries < 0 || m_retries > kMaxRetries) {
      AfxMessageBox(nx::text::Format(u"Retries must be between %d and %d", 0, kMaxRetries).c_str(), MB_ICONEXCLAMATION);
      return;
    }
    // The result of GetDlgItem is used directly, so each ID in kScanDisabled must also appear in
    // kDiscoveryControls.
    for (const int id : kScanDisabled) GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(kStopScan)->EnableWindow(TRUE);
    if (CListCtrl* list = List()) list->DeleteAllItems();
    m_scan.protocol = m_protocol;
    m_scan.port = m_port;
    m_scan.timeoutMs = m_timeout;
    DWORD adapter = nx::kit::kNoAdapter;
    if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&adapter);
    m_scan.adapter = adapter;
    // The derived dialog sets its scan parameters here, before the scan's thread can read them.
    PrepareScan();
    // When no scan starts, the controls are restored here instead of by ScanEnded.
    if (!m_scan.StartScan(m_start, m_end, m_retries)) ControlsBackToNormal();
  }

  void AddAgent(const FoundAgent& agent) {
    CListCtrl* list = List();
    if (list == nullptr) return;
    // The item data travels with the row and is what OnOK later applies to the device. Column 1 is
    // the one the SNMP layer adds.
    const int row = list->InsertItem(list->GetItemCount(), agent.address.c_str());
    list->SetItemText(row, 1, agent.version.c_str());
    list->SetItemData(row, agent.itemData);
  }

  void ControlsBackToNormal() {
    for (const int id : kScanDisabled) GetDlgItem(id)->EnableWindow(TRUE);
    GetDlgItem(kStopScan)->EnableWindow(FALSE);
  }

  bool m_initialised = false;
  nx::sync::OrderedMutex m_workLock{nx::sync::LockLevel::kDriverLeaf};
  std::vector<std::function<void()>> m_work;
};

// The SNMP layer: the community, the SNMP defaults, the device ID, and the agent chosen.
class CSnmpDiscoveryDlg final : public CNetworkDiscoveryDlg {
 public:
  explicit CSnmpDiscoveryDlg(CWnd* parent) : CNetworkDiscoveryDlg(parent) {}
  // Joined here as well, before this class's part is gone: from the base destructor on, a probe
  // would reach the base's empty ProbeAddress. The scan may already have been joined by OnOK or
  // OnCancel, so StopAndJoin has to bear repeated calls.
  ~CSnmpDiscoveryDlg() override { m_scan.StopAndJoin(); }

  CString m_deviceId;

  void ProbeAddress(DWORD address, int retries) override { m_scan.ProbeSnmp(address, retries); }

  BOOL OnInitDialog() override {
    const BOOL result = CNetworkDiscoveryDlg::OnInitDialog();
    SetWindowText(u"SNMP Network Discovery");
    m_community = u"public";
    m_port = 161;
    m_timeout = 500;
    m_retries = 1;
    std::uint32_t address = 0;
    // A device ID that is a dotted address becomes a range of just that address. Anything else is
    // cleared in this copy only; the caller's string changes only after OK.
    if (ParseDottedAddress(std::u16string_view(static_cast<const WCHAR*>(m_deviceId)), address) == kDottedAddress) {
      m_start = m_end = address;
    } else {
      m_deviceId = u"";
    }
    if (CListCtrl* list = List()) {
      // Removes the base dialog's column, as DeleteColumn fails once none is left. The two new
      // ones share the width by integer division: 451 gives 225 each.
      while (list->DeleteColumn(0)) {
      }
      CRect client;
      list->GetClientRect(&client);
      list->InsertColumn(0, u"IP Address", LVCFMT_LEFT, client.Width() / 2);
      list->InsertColumn(1, u"SNMP Version", LVCFMT_LEFT, client.Width() / 2);
    }
    // The base class filled the controls before these defaults were set, so they are written
    // again. The estimate follows once both timeout and retries are in place.
    UpdateData(FALSE);
    ShowEstimate();
    return result;
  }

  void OnOK() override {
    CListCtrl* list = List();
    const int row = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0) {
      // An empty list gives the second message, even when no scan has been run yet.
      AfxMessageBox(list != nullptr && list->GetItemCount() > 0 ? u"Please select a discovered IP address"
                                                                : u"No SNMP devices were found",
                    MB_ICONEXCLAMATION);
      return;
    }
    m_scan.StopAndJoin();
    m_deviceId = list->GetItemText(row, 0);
    // The settings are changed only if the device carries an SNMP record; otherwise the address
    // alone is the result.
    if (auto* settings = m_device != nullptr ? dynamic_cast<CSnmpDeviceProp*>(m_device->GetCustomProp()) : nullptr) {
      ApplyChosenAgent(static_cast<DWORD>(list->GetItemData(row)), m_port, m_scannedCommunity, *settings);
    }
    // CDialog::OnOK is not called, as it would read the fields again. Edits made since they were
    // last read therefore do not reach the device.
    EndDialog(IDOK);
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CNetworkDiscoveryDlg::DoDataExchange(dx);
    DDX_Text(dx, kCommunity, m_community);
  }
  void PrepareScan() override {
    // Taken only after StartScan's checks have passed. A refused start may already have read a new
    // m_community, but the listed agents still belong to the earlier one.
    m_scannedCommunity = m_community;
    m_scan.community = static_cast<const WCHAR*>(m_community);
  }

 private:
  CString m_community;
  // The community of the last scan, which its agents answered.
  CString m_scannedCommunity;
};

bool RunAgentDiscovery(CWnd* parent, CChannel* channel, CDevice* device, CString& deviceId) {
  // Declared before the dialog so that it is destroyed after it and covers the dialog's whole
  // life.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CSnmpDiscoveryDlg dialog(parent);
  dialog.m_device = device;
  dialog.m_channel = channel;
  dialog.m_deviceId = deviceId;
  if (dialog.DoModal() != IDOK) return false;
  deviceId = dialog.m_deviceId;
  return true;
}

}  // namespace nx::snmp::pages
