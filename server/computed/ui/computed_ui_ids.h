// Dialog templates and control IDs of the computed tag and alias dialogs.
#pragma once

#include "platform/win/types.h"

namespace nx::computed::views {

// The alias list and the alias properties dialogs.
inline constexpr UINT kAliasListDialog = 493;
inline constexpr UINT kAliasDialog = 417;
inline constexpr int kAliasList = 1025;
inline constexpr int kAliasNew = 1020;
inline constexpr int kAliasEdit = 1021;
inline constexpr int kAliasDelete = 1262;
inline constexpr int kAliasImport = 1263;
inline constexpr int kAliasExport = 1256;
inline constexpr int kAliasShowInternal = 1223;
inline constexpr int kAliasName = 1007;
inline constexpr int kAliasScanRate = 1267;
inline constexpr int kAliasScanRateSpin = 1126;
inline constexpr int kAliasTargets = 1018;
inline constexpr int kAliasMappedTo = 1019;

// Texts of the alias dialogs.
inline constexpr UINT kMsgAliasNameEmpty = 2819;
inline constexpr UINT kMsgAliasUnderscore = 2822;
inline constexpr UINT kMsgAliasNameTaken = 2836;
inline constexpr UINT kMsgConfirmAliasDelete = 5155;
inline constexpr UINT kTextAliasScanRate = 5176;
inline constexpr UINT kTextCsvFilter = 5190;
inline constexpr UINT kTextAliasExportTitle = 5197;
inline constexpr UINT kTextAliasImportTitle = 5198;

}  // namespace nx::computed::views
