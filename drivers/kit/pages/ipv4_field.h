// An IPv4 address field of a driver's page: the IPv4 address control (platform/ui) exchanged
// with a setting kept as dotted text, the kit's normal form "a.b.c.d". A blank control stands
// for an empty text; a text that is no dotted address (a host name) shows as a blank control.
// A partly filled control saves its blank fields as 0.
#pragma once

#include <string>

#include "platform/ui/data_exchange.h"

namespace nx::kit::pages {

void DDX_Ipv4Text(CDataExchange* dx, int id, std::u16string& dotted);

}  // namespace nx::kit::pages
