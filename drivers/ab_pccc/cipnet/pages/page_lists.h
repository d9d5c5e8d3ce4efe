// The texts of the pages' drop-down lists and how a chosen text reads as a setting: a number
// list's text as its decimal number (0 without a selection), the transport, the protocol
// types and the default data types the options page offers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/mfc/cstring.h"

class CWnd;

namespace nx::cipnet::pages {

inline constexpr std::array<const WCHAR*, 1> kTransportNames{u"TCP/IP"};
inline constexpr std::array<const WCHAR*, 3> kProtocolNames{u"Symbolic", u"Physical Non-Blocking",
                                                            u"Physical Blocking"};
inline constexpr std::array<const WCHAR*, 2> kHierarchyNames{u"Condensed", u"Expanded"};

void FillList(CWnd& page, UINT id, std::span<const WCHAR* const> texts);
void FillList(CWnd& page, UINT id, const std::vector<CString>& texts);

CString NumberText(int value);
std::vector<CString> NumberTexts(std::span<const std::uint32_t> values);
// A list text read as a decimal number; 0 for a text without leading digits.
std::uint32_t ListNumber(const CString& text);

// "TCP/IP" for 1; "UDP", which the list does not hold, for 0.
CString TransportText(int transport);
// Any text but "UDP" is TCP/IP.
int TransportOf(const CString& text);
// The list index of a protocol type (types outside the list as Physical Non-Blocking).
int ProtocolIndex(int protocol);
// "Symbolic" 0, "Physical Non-Blocking" 1, any other text 2 (in any case).
int ProtocolOf(const CString& text);
// "Condensed" 0, any other text 1 (in any case).
int HierarchyOf(const CString& text);
std::vector<CString> DefaultTypeNames();

}  // namespace nx::cipnet::pages
