/*
 * Holds the fixed table that ties each kind number to an interface label and a method name, and
 * derives the text keys from it. KindKeys walks the table through EventKinds and builds each key
 * with KindKey, so a row added to the table shows up in both the listing and the keys without
 * further changes. Nothing here changes at run time.
 */
#include "server/ui/opc_diagnostics/event_kinds.h"

namespace nx::opcdiagui {
namespace {

// The rows are grouped by interface and not sorted by number: the first row is kind 74, and kinds
// 79 and 80 stand between 18 and 19. A kind therefore cannot be used as an index; a lookup has to
// compare the kind field. Each number from 1 to 97 occurs once, and a new row needs a number of
// its own. The "(Server)" and "(Group)" suffixes are part of the labels and keep the connection
// point rows of the two objects apart, since their method names are the same.
constexpr EventKind kKinds[] = {
    {74, u"IClassFactory", u"QueryInterface"},
    {75, u"IClassFactory", u"AddRef"},
    {76, u"IClassFactory", u"Release"},
    {77, u"IClassFactory", u"CreateInstance"},
    {78, u"IClassFactory", u"LockServer"},
    {68, u"Server", u"QueryInterface"},
    {69, u"Server", u"AddRef"},
    {70, u"Server", u"Release"},
    {1, u"IOPCCommon", u"GetErrorString"},
    {2, u"IOPCCommon", u"GetLocaleID"},
    {3, u"IOPCCommon", u"QueryAvailableLocaleIDs"},
    {4, u"IOPCCommon", u"SetClientName"},
    {5, u"IOPCCommon", u"SetLocaleID"},
    {6, u"IOPCServer", u"AddGroup"},
    {7, u"IOPCServer", u"CreateGroupEnumerator"},
    {8, u"IOPCServer", u"GetErrorString"},
    {9, u"IOPCServer", u"GetGroupByName"},
    {10, u"IOPCServer", u"GetStatus"},
    {11, u"IOPCServer", u"RemoveGroup"},
    {12, u"IConnectionPointContainer (Server)", u"EnumConnectionPoints"},
    {13, u"IConnectionPointContainer (Server)", u"FindConnectionPoint"},
    {14, u"IConnectionPoint (Server)", u"Advise"},
    {15, u"IConnectionPoint (Server)", u"EnumConnections"},
    {16, u"IConnectionPoint (Server)", u"GetConnectionInterface"},
    {17, u"IConnectionPoint (Server)", u"GetConnectionPointContainer"},
    {18, u"IConnectionPoint (Server)", u"Unadvise"},
    {79, u"IOPCBrowse", u"GetProperties"},
    {80, u"IOPCBrowse", u"Browse"},
    {19, u"IOPCBrowseServerAddressSpace", u"BrowseAccessPaths"},
    {20, u"IOPCBrowseServerAddressSpace", u"BrowseOPCItemIDs"},
    {21, u"IOPCBrowseServerAddressSpace", u"ChangeBrowsePosition"},
    {22, u"IOPCBrowseServerAddressSpace", u"GetItemID"},
    {23, u"IOPCBrowseServerAddressSpace", u"QueryOrganization"},
    {24, u"IOPCItemProperties", u"GetItemProperties"},
    {25, u"IOPCItemProperties", u"LookupItemIDs"},
    {26, u"IOPCItemProperties", u"QueryAvailableProperties"},
    {81, u"IOPCItemIO", u"Read"},
    {82, u"IOPCItemIO", u"WriteVQT"},
    {71, u"Group", u"QueryInterface"},
    {72, u"Group", u"AddRef"},
    {73, u"Group", u"Release"},
    {27, u"IOPCGroupStateMgt", u"CloneGroup"},
    {28, u"IOPCGroupStateMgt", u"GetState"},
    {29, u"IOPCGroupStateMgt", u"SetName"},
    {30, u"IOPCGroupStateMgt", u"SetState"},
    {83, u"IOPCGroupStateMgt2", u"SetKeepAlive"},
    {84, u"IOPCGroupStateMgt2", u"GetKeepAlive"},
    {31, u"IOPCItemMgt", u"AddItems"},
    {32, u"IOPCItemMgt", u"CreateEnumerator"},
    {33, u"IOPCItemMgt", u"RemoveItems"},
    {34, u"IOPCItemMgt", u"SetActiveState"},
    {35, u"IOPCItemMgt", u"SetClientHandles"},
    {36, u"IOPCItemMgt", u"SetDataTypes"},
    {37, u"IOPCItemMgt", u"ValidateItems"},
    {85, u"IOPCItemDeadbandMgt", u"SetItemDeadband"},
    {86, u"IOPCItemDeadbandMgt", u"GetItemDeadband"},
    {87, u"IOPCItemDeadbandMgt", u"ClearItemDeadband"},
    {93, u"IOPCItemSamplingMgt", u"SetItemSamplingRate"},
    {94, u"IOPCItemSamplingMgt", u"GetItemSamplingRate"},
    {95, u"IOPCItemSamplingMgt", u"ClearItemSamplingRate"},
    {96, u"IOPCItemSamplingMgt", u"SetItemBufferEnable"},
    {97, u"IOPCItemSamplingMgt", u"GetItemBufferEnable"},
    {38, u"IOPCSyncIO", u"Read"},
    {39, u"IOPCSyncIO", u"Write"},
    {88, u"IOPCSyncIO2", u"ReadMaxAge"},
    {89, u"IOPCSyncIO2", u"WriteVQT"},
    {40, u"IOPCAsyncIO", u"Cancel"},
    {41, u"IOPCAsyncIO", u"Read"},
    {42, u"IOPCAsyncIO", u"Refresh"},
    {43, u"IOPCAsyncIO", u"Write"},
    {44, u"IDataObject", u"DAdvise"},
    {45, u"IDataObject", u"DUnadvise"},
    {67, u"IAdviseSink", u"OnDataChange"},
    {46, u"IAsyncIO2", u"Cancel2"},
    {47, u"IAsyncIO2", u"GetEnable"},
    {48, u"IAsyncIO2", u"Read"},
    {49, u"IAsyncIO2", u"Refresh2"},
    {50, u"IAsyncIO2", u"SetEnable"},
    {51, u"IAsyncIO2", u"Write"},
    {90, u"IAsyncIO3", u"ReadMaxAge"},
    {91, u"IAsyncIO3", u"WriteVQT"},
    {92, u"IAsyncIO3", u"RefreshMaxAge"},
    {52, u"IConnectionPointContainer (Group)", u"EnumConnectionPoints"},
    {53, u"IConnectionPointContainer (Group)", u"FindConnectionPoint"},
    {54, u"IConnectionPoint (Group)", u"Advise"},
    {55, u"IConnectionPoint (Group)", u"EnumConnections"},
    {56, u"IConnectionPoint (Group)", u"GetConnectionInterface"},
    {57, u"IConnectionPoint (Group)", u"GetConnectionPointContainer"},
    {58, u"IConnectionPoint (Group)", u"Unadvise"},
    {63, u"IOPCDataCallback", u"OnDataChange"},
    {64, u"IOPCDataCallback", u"OnReadComplete"},
    {65, u"IOPCDataCallback", u"OnWriteComplete"},
    {66, u"IOPCDataCallback", u"OnCancelComplete"},
    {59, u"IEnumOPCItemAttributes", u"Clone"},
    {60, u"IEnumOPCItemAttributes", u"Next"},
    {61, u"IEnumOPCItemAttributes", u"Reset"},
    {62, u"IEnumOPCItemAttributes", u"Skip"},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it,
// and the text pointers in its rows, without copying.
std::span<const EventKind> EventKinds() { return kKinds; }

// Row 10 gives "IOPCServer\GetStatus", with a single backslash. The label is needed as well as the
// method, because names such as "Read" and "GetErrorString" occur under several interfaces.
// Changing either text changes the key, so a setting stored under the old key would no longer
// match.
std::u16string KindKey(const EventKind& kind) {
  return std::u16string(kind.interfaceLabel) + u"\\" + kind.method;
}

// The pairs keep the order of the table, so the first one is 74 with
// "IClassFactory\QueryInterface". The strings are built anew on each call and belong to the
// caller, who may change or move them without touching the table.
std::vector<std::pair<WORD, std::u16string>> KindKeys() {
  std::vector<std::pair<WORD, std::u16string>> keys;
  // The final size is known, so the vector does not have to grow while it is filled.
  keys.reserve(EventKinds().size());
  for (const EventKind& kind : EventKinds()) keys.emplace_back(kind.kind, KindKey(kind));
  return keys;
}

}  // namespace nx::opcdiagui
