// What item resolution and the change of an item's data type share: the driver's check of an
// address for a data type, the data type a tag offers a client that asks for one, and the
// array form of a data type following the tag's raw type.
#pragma once

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

class CChannel;
class CDevice;
class CTag;

namespace nx::project {

// The channel's driver checks the address for the device and the data type; it may rewrite
// the address, replace the type and set the access. False when refused or there is no driver.
bool CheckAddress(CChannel* channel, CDevice* device, CString& address, DATATYPE& type, int& access);

// `type` in the array form of the raw type: an array type taken for a scalar tag loses its
// array form, a scalar type taken for an array tag gains it. Default stays Default.
DATATYPE FollowArrayForm(DATATYPE type, DATATYPE requested, DATATYPE raw);

// The data type the tag gives a client that asks for `requested`: its client data type when
// it insists on it or nothing is asked; else the requested type when its scaling or its
// driver accepts it (in the array form of the raw type), otherwise the client data type.
DATATYPE ValidatedType(CTag* tag, CDevice* device, CChannel* channel, DATATYPE requested);

}  // namespace nx::project
