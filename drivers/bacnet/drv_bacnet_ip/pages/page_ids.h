// Templates, controls and help contexts of the driver's pages. The wizard and the property form
// of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::bacnet::pages {

// Channel pages: Network Settings, then Foreign Device.
inline constexpr UINT kNetworkWizard = 20286;
inline constexpr UINT kNetworkProperty = 30286;
inline constexpr DWORD kNetworkHelp = 2001;
inline constexpr UINT kUdpPort = 1001;
inline constexpr UINT kNetworkNumber = 1045;

inline constexpr UINT kForeignWizard = 20287;
inline constexpr UINT kForeignProperty = 30287;
inline constexpr DWORD kForeignHelp = 2002;
inline constexpr UINT kForeignDevice = 1057;
inline constexpr UINT kBbmdAddress = 1058;
inline constexpr UINT kTimeToLive = 1059;

// Device pages: APDU, Command, COV, Tag Import, Discovery.
inline constexpr UINT kApduWizard = 5101;
inline constexpr UINT kApduProperty = 5201;
inline constexpr DWORD kApduHelp = 3001;
inline constexpr UINT kMaxSegments = 1002;
inline constexpr UINT kMaxApdu = 1003;
inline constexpr UINT kMaxWindow = 1004;
inline constexpr UINT kMaxItems = 1005;

inline constexpr UINT kCommandWizard = 5102;
inline constexpr UINT kCommandProperty = 5202;
inline constexpr DWORD kCommandHelp = 3002;
inline constexpr UINT kCommandPriority = 1006;

inline constexpr UINT kCovWizard = 5103;
inline constexpr UINT kCovProperty = 5203;
inline constexpr DWORD kCovHelp = 3003;
inline constexpr UINT kUnconfirmedCov = 1007;  // then confirmed (1008) and no COV (1009)
inline constexpr UINT kConfirmedCov = 1008;
inline constexpr UINT kNoCov = 1009;
inline constexpr UINT kCancelOnShutdown = 1010;
inline constexpr UINT kResubscription = 1011;

inline constexpr UINT kImportWizard = 5104;
inline constexpr UINT kImportProperty = 5204;
inline constexpr DWORD kImportHelp = 3004;
inline constexpr UINT kImportMethod = 1054;
inline constexpr UINT kImportFile = 1055;
inline constexpr UINT kBrowse = 1056;
inline constexpr UINT kSelectObjects = 1020;
inline constexpr UINT kRequiredOnly = 1041;
inline constexpr UINT kReadWrite = 1042;
inline constexpr UINT kObjectNames = 1046;

inline constexpr UINT kDiscoveryWizard = 5105;
inline constexpr UINT kDiscoveryProperty = 5205;
inline constexpr DWORD kDiscoveryHelp = 3005;
inline constexpr UINT kDiscover = 1047;
inline constexpr UINT kDiscoveryScope = 1052;
inline constexpr UINT kDeviceAddress = 1051;

// The Tag Import Objects dialog: a check box per object type, with the bit it stands for.
inline constexpr UINT kObjectsDialog = 5251;
inline constexpr UINT kSelectAll = 1021;
inline constexpr UINT kClearAll = 1022;
inline constexpr UINT kObjectsHelp = 1019;

struct ObjectTypeBox {
  UINT id;
  const WCHAR* text;
  unsigned bit;
};
inline constexpr ObjectTypeBox kObjectTypeBoxes[] = {
    {1012, u"Analog Inputs", 0},
    {1013, u"Analog Outputs", 1},
    {1014, u"Analog Value", 2},
    {1023, u"Averaging", 18},
    {1015, u"Binary Inputs", 3},
    {1016, u"Binary Outputs", 4},
    {1017, u"Binary Values", 5},
    {1024, u"Calendar", 6},
    {1025, u"Command", 7},
    {1026, u"Device", 8},
    {1027, u"Event Enrollment", 9},
    {1028, u"File", 10},
    {1029, u"Group", 11},
    {1030, u"Life Safety Point", 21},
    {1031, u"Life Safety Zone", 22},
    {1032, u"Loop", 12},
    {1033, u"Multistate Input", 13},
    {1034, u"Multistate Output", 14},
    {1035, u"Multistate Value", 19},
    {1036, u"Notification Class", 15},
    {1037, u"Program", 16},
    {1038, u"Schedule", 17},
    {1039, u"Trend Log", 20},
};
// Bits 0 to 22: the object types the dialog offers.
inline constexpr DWORD kAllObjectTypes = 0x7FFFFF;

}  // namespace nx::bacnet::pages
