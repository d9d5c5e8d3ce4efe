// The Ethernet module driver's model records: a text device ID (the module's IPv4 address, by
// default 255.255.255.255), up to 1024 devices, and the address hints of the model's bit areas
// and V-memory regions, in octal.
#pragma once

class CModelInfo;

namespace nx::ecom {

// False for an index out of the model table.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::ecom
