// The weather driver's page and dialog templates, their controls and help contexts.
#pragma once

#include "platform/win/types.h"

namespace nx::weather::pages {

// Templates.
inline constexpr UINT kServiceIdWizard = 20741;
inline constexpr UINT kServiceIdSheet = 30741;
inline constexpr UINT kCommunicationWizard = 5105;
inline constexpr UINT kZipCodeWizard = 5106;
inline constexpr UINT kStationWizard = 5107;
inline constexpr UINT kSubscriptionsWizard = 5108;
inline constexpr UINT kCommunicationSheet = 5205;
inline constexpr UINT kLocationSheet = 5206;
inline constexpr UINT kSubscriptionsSheet = 5207;
inline constexpr UINT kDatabaseCreationSheet = 5208;
inline constexpr UINT kStationListDialog = 107;

// Help contexts.
inline constexpr DWORD kServiceIdHelp = 2000;
inline constexpr DWORD kCommunicationHelp = 3000;
inline constexpr DWORD kLocationHelp = 3001;
inline constexpr DWORD kSubscriptionsHelp = 3002;
inline constexpr DWORD kDatabaseCreationHelp = 3003;

// Controls.
inline constexpr UINT kServiceIdEdit = 1001;
inline constexpr UINT kPortEdit = 1055;
inline constexpr UINT kZipCodeEdit = 1031;
inline constexpr UINT kStationNameEdit = 1032;
inline constexpr UINT kStationTypeEdit = 1033;
inline constexpr UINT kStationIdEdit = 1036;
inline constexpr UINT kStationWizardButton = 1037;
inline constexpr UINT kStationList = 1038;
inline constexpr UINT kLookUpButton = 1039;
inline constexpr UINT kStationLocationEdit = 1040;
inline constexpr UINT kRefreshButton = 1041;
inline constexpr UINT kServiceList = 1042;
inline constexpr UINT kFirstOptionLabel = 1043;
inline constexpr UINT kSecondOptionLabel = 1044;
inline constexpr UINT kFirstOptionList = 1046;
inline constexpr UINT kSecondOptionList = 1047;
inline constexpr UINT kPanelTitle = 1048;
inline constexpr UINT kMinutesEdit = 1049;
inline constexpr UINT kMinutesSpin = 1050;
inline constexpr UINT kHoursEdit = 1053;
inline constexpr UINT kHoursSpin = 1054;
inline constexpr UINT kRegenerateButton = 1155;
inline constexpr UINT kWizardPicture = 1190;

// Bitmaps: the image buttons' faces.
inline constexpr UINT kWizardButtonImage = 1191;
inline constexpr UINT kWizardButtonImageDisabled = 1192;
inline constexpr UINT kLookUpButtonImage = 1193;
inline constexpr UINT kLookUpButtonImageDisabled = 1194;

}  // namespace nx::weather::pages
