/*
 * Turns the settings of a client tag into its name and moves such tags into and out of a device's
 * client tag table. Equal settings give equal names, so the name can serve as the key for sharing
 * a tag. AddClientTag creates a tag under a given name, and DiscardClientTag undoes that.
 */
#include "server/project/client_tag.h"

#include "common/contract/device.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"

CDynamicTag::CDynamicTag() : CTag(false) { SetFlag(kFlagValid | kFlagClientTag, true); }

namespace nx::project {

std::optional<CString> ClientTagName(const WCHAR* address, DATATYPE type, int access, DWORD rate,
                                     const CScaling* scaling) {
  CString name;
  // Address R1, type 3, access 1 and rate 100 give "!R1!3,1,100".
  name.Format(u"!%s!%d,%d,%u", address, static_cast<int>(type), access, static_cast<unsigned>(rate));
  if (scaling != nullptr) {
    CString part;
    part.Format(u" [%G,%G->%G,%G]@%d,%d,%d,%d,%d", scaling->RawLow, scaling->RawHigh, scaling->ScaledLow,
                scaling->ScaledHigh, static_cast<int>(scaling->ScaledDataType), static_cast<int>(scaling->Type),
                scaling->ClampLow ? 1 : 0, scaling->ClampHigh ? 1 : 0, scaling->NegateValue ? 1 : 0);
    // The limit is inclusive: 127 characters pass, 128 give no name. Cutting the text instead
    // could make two different scalings share one name.
    if (part.GetLength() > kMaxClientTagScalingLength) return std::nullopt;
    name += part;
  }
  if (name.GetLength() > kMaxClientTagNameLength) return std::nullopt;
  return name;
}

CDynamicTag* AddClientTag(CDevice& device, const CString& name, const ClientTagSettings& settings) {
  auto* tag = new CDynamicTag();
  tag->SetName(name);
  tag->SetAddress(settings.address);
  tag->SetDescription(settings.description);
  tag->SetScanRate(settings.rate);
  tag->SetReadWrite(settings.access);
  tag->SetRawDataType(settings.rawType);
  tag->SetRespectGUIDataType(settings.respect);
  tag->SetTopic(settings.topic);
  if (device.AddClientTag(tag)) return tag;
  delete tag;
  return nullptr;
}

void DiscardClientTag(CDevice& device, CDynamicTag* tag) {
  // Removed before the delete, so the table never holds a dangling pointer.
  device.GetClientTagTable()->Remove(tag);
  delete tag;
}

}  // namespace nx::project
