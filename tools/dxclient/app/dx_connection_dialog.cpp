/*
 * Runs the dialog that edits the attributes of one DX connection, with m_attributes standing
 * between the caller and the controls. Data goes from Fill through UpdateData and DoDataExchange
 * into the controls, and comes back the same way for GetAttributes to return; the browse paths
 * travel beside it as one text. Substitute and override values are variants, so ExchangeValue
 * converts them between text and the type picked in the matching combo. The notification handlers
 * set in the constructor lead to UpdateOk and UpdateValueControls, which decide what is enabled.
 */
#include "tools/dxclient/app/dx_connection_dialog.h"

#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/help.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "tools/dxclient/app/browse_paths.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/core/value_names.h"

namespace nx::dxclient {
namespace {

// Nine digits keep a typed rate at 999999999 or less, below kMaxUpdateRate and so within an int.
constexpr int kUpdateRateDigits = 9;
constexpr int kUpdateRateStep = 100;

// Judges single characters, so 5e-1 can be typed but 1-2 gets through as well; the number as a
// whole is read and range-checked in DoDataExchange.
bool IsDeadbandChar(WCHAR ch) {
  return (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'.' || ch == u'E' || ch == u'e';
}

// The value's text; false when it has none.
bool ValueText(const VARIANT& value, CString& text) {
  if (value.vt == VT_EMPTY) return false;
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR))) return false;
  // A null BSTR counts as an empty string. The text is copied before VariantClear frees the BSTR.
  text = converted.bstrVal != nullptr ? converted.bstrVal : u"";
  VariantClear(&converted);
  return true;
}

}  // namespace

CDxConnectionDialog::CDxConnectionDialog(CClientApp& app, std::vector<CString> sourceServers,
                                         std::set<std::u16string> browsePaths, bool editMode, CWnd* parent)
    : CClientDialog(app, kTemplate, parent),
      m_sourceServers(std::move(sourceServers)),
      m_knownBrowsePaths(std::move(browsePaths)),
      m_editMode(editMode),
      m_deadbandEdit(IsDeadbandChar) {
  HandleNotification(EN_CHANGE, kName, [this] {
    m_nameChanged = true;
    UpdateOk();
  });
  // An editable combo reports typing and picking from the list by different notifications, so both
  // are handled.
  for (const WORD code : {CBN_EDITCHANGE, CBN_SELCHANGE}) {
    HandleNotification(code, kBrowsePath, [this] {
      m_browsePathChanged = true;
      UpdateOk();
    });
  }
  for (const UINT edit : {kSourceItemName, kSourceItemPath, kUpdateRate, kDeadband, kTargetItemName, kTargetItemPath,
                          kSubstituteValue, kOverrideValue}) {
    HandleNotification(EN_CHANGE, edit, [this] { UpdateOk(); });
  }
  HandleNotification(CBN_SELCHANGE, kSourceServer, [this] { UpdateOk(); });
  for (const UINT box : {kSourceConnected, kEnableSubstitute, kOverridden, kTargetConnected}) {
    HandleNotification(BN_CLICKED, box, [this] { UpdateOk(); });
  }
  // A new type goes through UpdateValueControls, which itself ends in UpdateOk.
  HandleNotification(CBN_SELCHANGE, kSubstituteType,
                     [this] { UpdateValueControls(kSubstituteType, kSubstituteValue, kEnableSubstitute); });
  HandleNotification(CBN_SELCHANGE, kOverrideType,
                     [this] { UpdateValueControls(kOverrideType, kOverrideValue, kOverridden); });
  HandleCommand(kHelp, [this] { m_app.WinHelp(kHelpConnectionDialog, HELP_CONTEXT); });
}

// Call this before the dialog opens, since OnInitDialog loads the controls from these members.
void CDxConnectionDialog::Fill(const DxConnectionAttributes& attributes) {
  m_attributes = attributes;
  m_browsePathText = JoinBrowsePaths(attributes.browsePaths);
}

// The browse paths are split from the edited text; the ones in m_attributes are still those given
// to Fill.
DxConnectionAttributes CDxConnectionDialog::GetAttributes() const {
  DxConnectionAttributes attributes = m_attributes;
  attributes.browsePaths = SplitBrowsePaths(std::u16string_view(
      static_cast<const WCHAR*>(m_browsePathText), static_cast<std::size_t>(m_browsePathText.GetLength())));
  return attributes;
}

BOOL CDxConnectionDialog::OnInitDialog() {
  // The type combos must be attached before UpdateData below, which already selects their entries
  // in ExchangeValue.
  m_updateRateEdit.SubclassDlgItem(kUpdateRate, this);
  m_updateRateEdit.LimitText(kUpdateRateDigits);
  m_deadbandEdit.SubclassDlgItem(kDeadband, this);
  m_substituteType.SubclassDlgItem(kSubstituteType, this);
  m_overrideType.SubclassDlgItem(kOverrideType, this);
  if (!m_knownBrowsePaths.empty()) {
    auto* paths = GetDlgItemAs<CComboBox>(kBrowsePath);
    for (const std::u16string& path : m_knownBrowsePaths) paths->AddString(path.c_str());
    paths->SetCurSel(0);
  }
  auto* servers = GetDlgItemAs<CComboBox>(kSourceServer);
  for (const CString& name : m_sourceServers) servers->AddString(name);
  servers->SetCurSel(0);
  // UpdateData loads the combo from m_attributes, so in add mode the first server has to be stored
  // there too; selecting it in the list is not enough.
  if (!m_editMode && !m_sourceServers.empty()) m_attributes.sourceServerName = m_sourceServers.front();
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kUpdateRateSpin)) {
    spin->SetRange32(0, static_cast<int>(kMaxUpdateRate));
    spin->SetPos32(static_cast<int>(m_attributes.updateRate));
    UDACCEL acceleration{0, kUpdateRateStep};
    spin->SendMessage(UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&acceleration));
  }
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kDeadbandSpin)) {
    // The spin counts in whole numbers: a deadband of 2.5 puts it at 2, and UpdateData later
    // writes 2.5 itself into the edit.
    spin->SetRange32(0, 100);
    spin->SetPos32(static_cast<int>(m_attributes.deadband));
  }
  SendMessage(DM_SETDEFID, IDOK, 0);
  if (m_editMode) {
    // Disabled controls still give their text to DoDataExchange, so the target comes back as it
    // was filled in.
    GetDlgItem(kTargetItemName)->EnableWindow(FALSE);
    GetDlgItem(kTargetItemPath)->EnableWindow(FALSE);
  }
  UpdateData(FALSE);
  // These read the types that UpdateData has just selected; run earlier, they would find none and
  // leave the value controls disabled.
  UpdateValueControls(kSubstituteType, kSubstituteValue, kEnableSubstitute);
  UpdateValueControls(kOverrideType, kOverrideValue, kOverridden);
  // This has to come last: the calls above end in UpdateOk, which enables OK as soon as there is a
  // name.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

void CDxConnectionDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kName, m_attributes.name);
  DDX_CBString(dx, kBrowsePath, m_browsePathText);
  // An empty browse path is saved as the root.
  if (dx->m_bSaveAndValidate && m_browsePathText.IsEmpty()) m_browsePathText = u"/";
  DDX_CBString(dx, kSourceServer, m_attributes.sourceServerName);
  DDX_Text(dx, kSourceItemName, m_attributes.sourceItemName);
  DDX_Text(dx, kSourceItemPath, m_attributes.sourceItemPath);
  UINT updateRate = m_attributes.updateRate;
  DDX_Text(dx, kUpdateRate, updateRate);
  DDV_MinMaxUInt(dx, updateRate, 0, kMaxUpdateRate);
  m_attributes.updateRate = updateRate;
  DDX_Text(dx, kDeadband, m_attributes.deadband);
  DDV_MinMaxDouble(dx, m_attributes.deadband, 0, 100);
  DDX_Check(dx, kSourceConnected, m_attributes.defaultSourceItemConnected);
  DDX_Text(dx, kTargetItemName, m_attributes.targetItemName);
  DDX_Text(dx, kTargetItemPath, m_attributes.targetItemPath);
  // The box is read before ExchangeValue, which clears the flag again when the text is empty. In
  // the other order a checked box would enable a value that is not there.
  DDX_Check(dx, kEnableSubstitute, m_attributes.enableSubstituteValue);
  ExchangeValue(dx, kSubstituteValue, kSubstituteType, m_attributes.substituteValue, m_attributes.enableSubstituteValue,
                kTextBadSubstitute);
  DDX_Check(dx, kOverridden, m_attributes.defaultOverridden);
  ExchangeValue(dx, kOverrideValue, kOverrideType, m_attributes.overrideValue, m_attributes.defaultOverridden,
                kTextBadOverride);
  DDX_Check(dx, kTargetConnected, m_attributes.defaultTargetItemConnected);
}

void CDxConnectionDialog::ExchangeValue(CDataExchange* dx, UINT valueId, UINT typeId, nx::com::OwnedVariant& value,
                                        bool& enabled, UINT badText) {
  CDataTypeCombo& types = TypeBox(typeId);
  if (!dx->m_bSaveAndValidate) {
    CString text;
    // No type gets selected here, so UpdateValueControls later disables the value and its check
    // box.
    if (!ValueText(value.Get(), text)) return;
    SetDlgItemText(valueId, text);
    const int entry = types.FindStringExact(-1, GetVariantTypeName(value.Get().vt));
    if (entry != CB_ERR) types.SetCurSel(entry);
    return;
  }
  CString text;
  GetDlgItemText(valueId, text);
  if (text.IsEmpty()) {
    value = nx::com::OwnedVariant();
    enabled = false;
    return;
  }
  const int picked = types.GetPickedType();
  VARIANT typed;
  VariantInit(&typed);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(text);
  // With VT_I4 picked, "12" becomes the number 12 while "abc" fails. CB_ERR means that no type is
  // picked, and the test below refuses it whatever the conversion returned.
  const HRESULT converted = VariantChangeType(&typed, &source, 0, static_cast<VARTYPE>(picked));
  VariantClear(&source);
  if (picked == CB_ERR || FAILED(converted)) {
    VariantClear(&typed);
    value = nx::com::OwnedVariant();
    AfxMessageBox(m_app.LoadText(badText));
    dx->PrepareEditCtrl(static_cast<int>(valueId));
    dx->Fail();
  }
  value = nx::com::OwnedVariant(typed);
  VariantClear(&typed);
}

void CDxConnectionDialog::UpdateValueControls(UINT typeId, UINT valueId, UINT checkId) {
  // CB_ERR is negative and VT_EMPTY is 0, so both count as no type.
  const bool typed = TypeBox(typeId).GetPickedType() > 0;
  if (!typed) {
    SetDlgItemText(valueId, u"");
    CheckDlgButton(checkId, BST_UNCHECKED);
  }
  GetDlgItem(valueId)->EnableWindow(typed ? TRUE : FALSE);
  GetDlgItem(checkId)->EnableWindow(typed ? TRUE : FALSE);
  UpdateOk();
}

CDataTypeCombo& CDxConnectionDialog::TypeBox(UINT typeId) {
  return typeId == kSubstituteType ? m_substituteType : m_overrideType;
}

// Tests the name alone; that a change must come first is due to OnInitDialog, which leaves OK
// disabled until a handler runs.
void CDxConnectionDialog::UpdateOk() {
  CString name;
  GetDlgItemText(kName, name);
  GetDlgItem(IDOK)->EnableWindow(name.IsEmpty() ? FALSE : TRUE);
}

}  // namespace nx::dxclient
