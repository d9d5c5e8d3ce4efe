// The texts of the FINS end codes' messages (2501 to 2513) where each ends with the main and
// sub code (EndCodeText::WithCodes): a driver registers them in its own module beside its own
// table, with a StringTableRegistrar of its own.
#pragma once

#include "platform/resources/string_table.h"

namespace nx::omron {

inline constexpr nx::resources::StringEntry kEndCodeTextsWithCodes[] = {
    {2501, u"Device '%s' responded with error [Main, Sub: '0x%02X, 0x%02X'], (Tag '%s', Size '%d')."},
    {2502, u"Device '%s' responded with local node error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2503, u"Device '%s' responded with destination node error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2504, u"Device '%s' responded with a communications error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2505, u"Device '%s' cannot process command  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2506, u"Device '%s' responded with routing table error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2507, u"Device '%s' responded with a command format error (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2508, u"Device '%s' responded with a command parameter error (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2509, u"Device '%s' responded with read not possible (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2510, u"Device '%s' responded with error in unit.[Main, Sub: '0x%02X, 0x%02X']"},
    {2511, u"Device '%s' cannot accept command  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2512, u"Device '%s' access right denied  (Tag '%s').[Main, Sub: '0x%02X, 0x%02X']"},
    {2513, u"Device '%s' responded with write not possible  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
};

}  // namespace nx::omron
