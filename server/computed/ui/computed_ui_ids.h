// Dialog templates and control IDs of the computed tag and alias dialogs.
#pragma once

#include "platform/win/types.h"

namespace nx::computed::views {

// The alias list and the alias properties dialogs.
inline constexpr UINT kAliasListDialog = 493;
// CAliasDlg passes this number to CDialog, so the resources must hold a template under it. The
// control numbers below must likewise match those in the templates.
inline constexpr UINT kAliasDialog = 417;
inline constexpr int kAliasList = 1025;
inline constexpr int kAliasNew = 1020;
// EnableButtons uses the edit and delete buttons without testing for null, so the list template
// must contain both.
inline constexpr int kAliasEdit = 1021;
inline constexpr int kAliasDelete = 1262;
inline constexpr int kAliasImport = 1263;
inline constexpr int kAliasExport = 1256;
inline constexpr int kAliasShowInternal = 1223;
inline constexpr int kAliasName = 1007;
inline constexpr int kAliasScanRate = 1267;
// The dialog gives this spin button its range and step when it opens.
inline constexpr int kAliasScanRateSpin = 1126;
inline constexpr int kAliasTargets = 1018;
// Shows the path of the target chosen in the tree; the dialog writes it and reads the mapping from
// its own member, not from here.
inline constexpr int kAliasMappedTo = 1019;

// Texts of the alias dialogs.
inline constexpr UINT kMsgAliasNameEmpty = 2819;
inline constexpr UINT kMsgAliasUnderscore = 2822;
// Takes the rejected name as its argument, so the text needs a place for it.
inline constexpr UINT kMsgAliasNameTaken = 2836;
inline constexpr UINT kMsgConfirmAliasDelete = 5155;
// Serves as the title of the list's third column.
inline constexpr UINT kTextAliasScanRate = 5176;
// One filter for both the import and the export file dialog.
inline constexpr UINT kTextCsvFilter = 5190;
inline constexpr UINT kTextAliasExportTitle = 5197;
inline constexpr UINT kTextAliasImportTitle = 5198;

}  // namespace nx::computed::views

namespace nx::computed::views {

// The advanced tag property sheet's pages (by kind) and the complex element dialog.
inline constexpr UINT kComplexTagPage = 503;
inline constexpr UINT kDerivedTagPage = 504;
inline constexpr UINT kCumulativeTagPage = 505;
inline constexpr UINT kMinimumTagPage = 506;
inline constexpr UINT kMaximumTagPage = 507;
inline constexpr UINT kComplexElementDialog = 511;
// The page numbers do not run in sequence: 511 between them is the complex element dialog.
inline constexpr UINT kAverageTagPage = 512;

inline constexpr int kTagName = 1249;
inline constexpr int kTagDescription = 1250;
inline constexpr int kTagOption = 1289;
inline constexpr int kDataTypeList = 1268;
// The source, rate value and rate unit numbers occur on tag pages and in the element dialog alike;
// a lookup always starts from one window, so they do not clash.
inline constexpr int kSourceTag = 1293;  // value, cumulative or element item
inline constexpr int kSourceBrowse = 1296;
inline constexpr int kRunTag = 1351;
inline constexpr int kRunBrowse = 1352;
inline constexpr int kExpression = 1299;
inline constexpr int kExpressionStatus = 1346;
inline constexpr int kByRate = 1300;
inline constexpr int kByTag = 1301;
inline constexpr int kRateValue = 1302;
inline constexpr int kRateUnit = 1315;
inline constexpr int kTriggerTag = 1290;
inline constexpr int kTriggerBrowse = 1291;
inline constexpr int kCompleteTag = 1294;
inline constexpr int kCompleteBrowse = 1297;
inline constexpr int kInsertTag = 1306;
inline constexpr int kVerify = 1308;
inline constexpr int kMaximumValue = 1348;
inline constexpr int kElementList = 1304;
inline constexpr int kElementAdd = 1298;
inline constexpr int kElementModify = 1305;
inline constexpr int kElementDelete = 1307;

// Messages and texts of the advanced tag sheet.
inline constexpr UINT kMsgTagNameEmpty = 2819;
inline constexpr UINT kMsgTagNameTaken = 2820;
inline constexpr UINT kMsgTagUnderscore = 2822;
inline constexpr UINT kMsgSourceMissing = 2883;
inline constexpr UINT kMsgRateTooShort = 2884;
inline constexpr UINT kMsgMaximumOutOfRange = 2885;
inline constexpr UINT kMsgTagInUse = 2886;
inline constexpr UINT kMsgElementTaken = 2887;
inline constexpr UINT kMsgCumulativeSourceMissing = 2889;
inline constexpr UINT kTextExpressionValid = 5400;
inline constexpr UINT kTextExpressionError = 5401;
inline constexpr UINT kTextExpressionChanged = 5402;
inline constexpr UINT kMsgExpressionEmpty = 5413;
inline constexpr UINT kMsgSourceIsArray = 5416;
inline constexpr UINT kMsgSourceIsComplex = 5417;
inline constexpr UINT kTextElementColumn = 5315;
inline constexpr UINT kTextTriggerColumn = 5317;
inline constexpr UINT kTextByRate = 5318;
inline constexpr UINT kTextByTag = 5319;
inline constexpr UINT kMsgConfirmElementDelete = 5321;

}  // namespace nx::computed::views
