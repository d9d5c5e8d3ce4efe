// The EBC driver's model records: the model's name, an IPv4 address as its device ID (none by
// default), 1024 devices and the model's address hints.
#pragma once

class CModelInfo;

namespace nx::ebc {

bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::ebc
