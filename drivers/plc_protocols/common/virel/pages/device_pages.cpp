/*
 * Builds the device pages for port, block sizes and data encoding, for either driver's settings
 * object. AssignDevicePage checks the entry, makes the page its index selects and then gives it
 * the wizard order of the whole list. Each page edits a working copy through DoDataExchange, and
 * CopyFields writes back just the fields that page owns. The common base supplies the wizard steps
 * and the in-use rule, so the pages differ mainly in their controls.
 */
#include "drivers/plc_protocols/common/virel/pages/device_pages.h"

#include <algorithm>
#include <vector>

#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::virel::pages {
namespace {

using S = VirelDeviceSettings;

constexpr FileFieldBrowse kImportBrowse{kImportFileTitle, kImportFileFilter, u"txt", u"Tag Import"};
// These lengths just hold the largest values: 65535, 1024 and 120. They don't replace the range
// checks, since 70000 also has five digits.
constexpr int kPortDigits = 5;
constexpr int kBitBlockDigits = 4;
constexpr int kRegisterBlockDigits = 3;

// The base of the device pages: the settings object's working copy, the wizard in the driver's
// page order (given once the page is made).
template <class Prop>
class CVirelDevicePage : public CSettingsObjectPage<Prop, S> {
 public:
  CVirelDevicePage(CDriverPageEntry* entry, UINT wizard, UINT property, DWORD help)
      : CSettingsObjectPage<Prop, S>(entry, wizard, property, help) {}

  // AssignDevicePage builds the list in a local vector, so the page keeps its own copy. Until this
  // call the page has no order to step through.
  void SetOrder(std::span<const UINT> order) { m_order.assign(order.begin(), order.end()); }

  LRESULT OnWizardNext() override {
    // -1 holds the wizard on this page when a field fails its check. `this->` is required because
    // the base class depends on Prop, and the compiler doesn't look for plain names there.
    if (!this->UpdateData(TRUE)) return -1;
    return this->WizardStep(m_order, 1);
  }
  LRESULT OnWizardBack() override { return this->WizardStep(m_order, -1); }

 protected:
  // With m_editsInUse set the page reports the device as not in use, whatever the settings object
  // says.
  bool IsInUse() const override { return !m_editsInUse && this->prop_.IsInUse(); }

  bool m_editsInUse = false;  // the page may change its values while the device is in use

 private:
  std::vector<UINT> m_order;
};

template <class Prop>
class CEthernetPage final : public CVirelDevicePage<Prop> {
 public:
  CEthernetPage(CDriverPageEntry* entry, const PageIds& ids)
      : CVirelDevicePage<Prop>(entry, ids.wizard, ids.property, ids.help) {
    this->m_editsInUse = true;
    this->TrackChanges({}, {kPortEdit});
  }
  BOOL OnInitDialog() override {
    kit::pages::LimitEdit(*this, kPortEdit, kPortDigits);
    return CVirelDevicePage<Prop>::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kPortEdit, this->shown_.port);
    // The range check has to follow its own DDX call directly: on failure the focus returns to the
    // control that was exchanged last.
    DDV_MinMaxUInt(dx, this->shown_.port, 0, 65535);
  }
  void CopyFields(S& stored) const override { stored.port = this->shown_.port; }
};

// Each row ties an edit and its spin button to a settings field through a member pointer, so the
// shared page can handle the three fields alike.
constexpr kit::pages::BlockSizeRow<S> kOutputRow{
    kOutputEdit, kOutputSpin, &S::outputBlock, kMinBitBlock, kMaxBitBlock, 8, 8};
constexpr kit::pages::BlockSizeRow<S> kInputRow{kInputEdit, kInputSpin, &S::inputBlock, kMinBitBlock, kMaxBitBlock,
                                                8,          8};
constexpr kit::pages::BlockSizeRow<S> kHoldingRow{
    kHoldingEdit, kHoldingSpin, &S::holdingBlock, kMinRegisterBlock, kMaxRegisterBlock, 1, 1};

// The shared page is layered on top of CVirelDevicePage, which is passed in as its base. That
// keeps the wizard order and the in-use rule, and lets AssignDevicePage hold this page by the same
// pointer type as the others.
template <class Prop>
class CBlockSizesPage final : public kit::pages::CBlockSizesPage<CVirelDevicePage<Prop>, S, 3> {
  using Shared = kit::pages::CBlockSizesPage<CVirelDevicePage<Prop>, S, 3>;

 public:
  CBlockSizesPage(CDriverPageEntry* entry, const PageIds& ids)
      : Shared(entry, {ids.wizard, ids.property, ids.help}, {{kOutputRow, kInputRow, kHoldingRow}}) {}

  BOOL OnInitDialog() override {
    kit::pages::LimitEdit(*this, kOutputEdit, kBitBlockDigits);
    kit::pages::LimitEdit(*this, kInputEdit, kBitBlockDigits);
    kit::pages::LimitEdit(*this, kHoldingEdit, kRegisterBlockDigits);
    return Shared::OnInitDialog();
  }
};

template <class Prop>
class CDataEncodingPage final : public CVirelDevicePage<Prop> {
 public:
  // `importFile` must agree with the template in `ids`: it decides whether the edit and browse
  // button are wired up and exchanged.
  CDataEncodingPage(CDriverPageEntry* entry, const PageIds& ids, bool importFile)
      : CVirelDevicePage<Prop>(entry, ids.wizard, ids.property, ids.help), m_importFile(importFile) {
    if (m_importFile) {
      this->TrackChanges({kFirstWordLowCheck}, {kImportFileEdit});
      this->HandleCommand(kImportFileBrowse, [this] {
        // The page is marked as changed only when BrowseIntoField reports success, so a browse
        // that doesn't leaves it as it was.
        if (BrowseIntoField(*this, kImportFileEdit, kImportBrowse)) this->SetModified(TRUE);
      });
    } else {
      this->TrackChanges({kFirstWordLowCheck});
    }
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, kFirstWordLowCheck, this->shown_.firstWordLow);
    // The template without the import file has no such edit, and a DDX call on a missing control
    // fails.
    if (m_importFile) DDX_Text(dx, kImportFileEdit, this->shown_.importFile);
  }
  void CopyFields(S& stored) const override {
    stored.firstWordLow = this->shown_.firstWordLow;
    // Without the field on the page, the stored import file is left as it is.
    if (m_importFile) stored.importFile = this->shown_.importFile;
  }

 private:
  const bool m_importFile;
};

template <class Prop>
int AssignDevicePage(CDriverPageEntry* entry, std::span<const DevicePageEntry> pages) {
  // A null customProp is caught here too, as dynamic_cast of a null pointer gives null.
  if (entry == nullptr || dynamic_cast<Prop*>(entry->customProp) == nullptr) return 0;
  if (entry->index < 0 || static_cast<std::size_t>(entry->index) >= pages.size()) return 0;
  std::vector<UINT> order;
  // The order takes in every page of the list, not just the one being made, so that a page can
  // find its neighbours: with three pages, the one at index 1 steps back to the first and on to
  // the third.
  for (const DevicePageEntry& page : pages) order.push_back(page.ids.wizard);
  const DevicePageEntry& page = pages[static_cast<std::size_t>(entry->index)];
  // Each page stores itself in the entry.
  CVirelDevicePage<Prop>* made = nullptr;
  switch (page.kind) {
    case DevicePageKind::Ethernet:
      made = new CEthernetPage<Prop>(entry, page.ids);
      break;
    case DevicePageKind::BlockSizes:
      made = new CBlockSizesPage<Prop>(entry, page.ids);
      break;
    case DevicePageKind::DataEncoding:
    case DevicePageKind::DataEncodingWithImport:
      made = new CDataEncodingPage<Prop>(entry, page.ids, page.kind == DevicePageKind::DataEncodingWithImport);
      break;
  }
  // Still null if the kind matches no case; the entry then counts as not served.
  if (made == nullptr) return 0;
  made->SetOrder(order);
  return 1;
}

}  // namespace

int AssignSerialDevicePage(CDriverPageEntry* entry, std::span<const DevicePageEntry> pages) {
  return AssignDevicePage<CVirelDeviceProp>(entry, pages);
}

int AssignEthernetDevicePage(CDriverPageEntry* entry, std::span<const DevicePageEntry> pages) {
  return AssignDevicePage<CVirelTcpDeviceProp>(entry, pages);
}

}  // namespace nx::virel::pages
