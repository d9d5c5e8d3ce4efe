/*
 * Settles which data type a tag hands to a client that asks for one. ValidatedType starts from the
 * client data type, lets either the scaling or the driver (through CheckAddress) approve the
 * requested type, and passes the outcome through FollowArrayForm.
 */
#include "server/project/item_resolution.h"

#include "common/contract/channel.h"
#include "common/contract/tag.h"
#include "server/model/driver_host/driver.h"
#include "server/model/tags/scaling.h"

namespace nx::project {

namespace {

bool IsArray(DATATYPE type) { return type >= kArrayDataTypeOffset; }

}  // namespace

bool CheckAddress(CChannel* channel, CDevice* device, CString& address, DATATYPE& type, int& access) {
  CDriver* driver = channel != nullptr ? channel->GetDriver() : nullptr;
  if (driver == nullptr) return false;
  // The driver works on a copy of the type, so a refusal leaves the caller's type as it was; the
  // address and access are passed on directly.
  int checkedType = type;
  if (!driver->IsAddressValid(device, address, checkedType, access, false, true)) return false;
  type = static_cast<DATATYPE>(checkedType);
  return true;
}

DATATYPE FollowArrayForm(DATATYPE type, DATATYPE requested, DATATYPE raw) {
  if (type < 0) return type;
  // Testing the type itself keeps the offset from being removed twice: an array type taken for a
  // scalar raw type loses it once, and a type that is already scalar stays.
  if (IsArray(requested) && !IsArray(raw) && IsArray(type)) return static_cast<DATATYPE>(type - kArrayDataTypeOffset);
  if (!IsArray(requested) && IsArray(raw) && !IsArray(type)) return static_cast<DATATYPE>(type + kArrayDataTypeOffset);
  return type;
}

DATATYPE ValidatedType(CTag* tag, CDevice* device, CChannel* channel, DATATYPE requested) {
  if (tag->GetRespectGUIDataType() != 0 || requested == DATATYPE_DEFAULT) return tag->GetClientDataType();
  const DATATYPE raw = tag->GetRawDataType();
  DATATYPE result = tag->GetClientDataType();
  if (const CScaling* scaling = tag->IsScalingEnabled() ? tag->GetScaling() : nullptr) {
    // The trial runs on a copy, so asking for a type never alters the tag's own scaling.
    CScaling asked = *scaling;
    asked.ScaledDataType = requested;
    if (asked.Validate(raw)) result = requested;
  } else {
    CString address(tag->GetAddress());
    DATATYPE answered = requested;
    int access = tag->GetReadWrite();
    if (CheckAddress(channel, device, address, answered, access)) result = answered;
  }
  return FollowArrayForm(result, requested, raw);
}

}  // namespace nx::project
