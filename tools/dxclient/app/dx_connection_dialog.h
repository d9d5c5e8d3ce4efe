// CDxConnectionDialog: the attributes of one DX connection, to add one (add mode) or change
// one (edit mode, where its target stays as it is). The name and browse paths, the source
// (source server, item name and path, update rate, deadband), the target, and the defaults
// (source and target connected, substitute and override values with their types). OK is
// offered from the first change on while a name is there.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ui/numeric_edit.h"
#include "tools/dxclient/app/data_type_combo.h"
#include "tools/dxclient/app/small_dialogs.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {

class CDxConnection;

class CDxConnectionDialog : public CClientDialog {
 public:
  enum ControlId : UINT {
    kTemplate = 206,
    kName = 1026,
    kBrowsePath = 1028,
    kSourceServer = 1027,
    kSourceItemName = 1003,
    kSourceItemPath = 1013,
    kUpdateRate = 1005,
    kUpdateRateSpin = 1029,
    kDeadband = 1009,
    kDeadbandSpin = 1030,
    kSourceConnected = 1031,
    kTargetItemName = 1007,
    kTargetItemPath = 1017,
    kEnableSubstitute = 1018,
    kSubstituteValue = 1011,
    kSubstituteType = 1019,
    kOverridden = 1020,
    kOverrideValue = 1015,
    kOverrideType = 1022,
    kTargetConnected = 1032,
    kHelp = 9,
  };
  static constexpr UINT kTextBadSubstitute = 10022;
  static constexpr UINT kTextBadOverride = 10023;
  static constexpr UINT kMaxUpdateRate = 2147483647;

  // `sourceServers`: the names of the server's source servers, in table order; `browsePaths`:
  // the browse paths the server is known to use.
  CDxConnectionDialog(CClientApp& app, std::vector<CString> sourceServers, std::set<std::u16string> browsePaths,
                      bool editMode, CWnd* parent = nullptr);

  // Edit mode: the dialog starts with the connection's attributes.
  void Fill(const DxConnectionAttributes& attributes);
  // After IDOK: the request for the add or modify call.
  DxConnectionAttributes GetAttributes() const;

  bool IsNameChanged() const { return m_nameChanged; }
  bool IsBrowsePathChanged() const { return m_browsePathChanged; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The value of `valueId` typed as the type of `typeId`; `enabled` is cleared for an empty
  // text. Saving a text that does not convert shows `badText` and fails.
  void ExchangeValue(CDataExchange* dx, UINT valueId, UINT typeId, nx::com::OwnedVariant& value, bool& enabled,
                     UINT badText);
  // The value controls follow the chosen type: no type empties and disables them.
  void UpdateValueControls(UINT typeId, UINT valueId, UINT checkId);
  void UpdateOk();
  CDataTypeCombo& TypeBox(UINT typeId);

  std::vector<CString> m_sourceServers;
  std::set<std::u16string> m_knownBrowsePaths;
  bool m_editMode;
  CString m_browsePathText = u"/";
  DxConnectionAttributes m_attributes;
  bool m_nameChanged = false;
  bool m_browsePathChanged = false;
  CNumericEdit m_updateRateEdit{CNumericEdit::kUnsigned};
  CCharSetEdit m_deadbandEdit;
  CDataTypeCombo m_substituteType;
  CDataTypeCombo m_overrideType;
};

}  // namespace nx::dxclient
