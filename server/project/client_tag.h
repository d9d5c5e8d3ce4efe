// The client tag: a runtime tag of a device that clients attach their items to instead of
// the configured tag. A device keeps one per distinct address, data type, access, scan rate
// and scaling in its client tag table, under a name made of those; the first item hands it
// to the driver, the last takes it back and out of the table. It is never saved.
#pragma once

#include <optional>

#include "common/contract/tag.h"
#include "platform/mfc/cstring.h"

class CScaling;

class CDynamicTag final : public CTag {
 public:
  // The topic of a tag read through no alias.
  static constexpr const WCHAR* kDefaultTopic = u"_ddedata";

  // An empty, valid client tag.
  CDynamicTag();

  // The DDE topic under which the tag's value is published: an alias name, or kDefaultTopic.
  const CString& GetTopic() const { return m_topic; }
  void SetTopic(const WCHAR* topic) { m_topic = topic; }

 private:
  CString m_topic;
};

class CDevice;

namespace nx::project {

// What a new client tag is set up with, in this order.
struct ClientTagSettings {
  CString address;
  CString description;
  DWORD rate = 0;
  int access = 0;
  DATATYPE rawType = DATATYPE_DEFAULT;
  int respect = 0;
  CString topic;
};

// A new client tag of that name in the device's client tag table; null when the table does
// not take it.
CDynamicTag* AddClientTag(CDevice& device, const CString& name, const ClientTagSettings& settings);
// Takes a client tag that no item took out of the device's table again and deletes it.
void DiscardClientTag(CDevice& device, CDynamicTag* tag);

// Longest client tag name, and longest scaling part of it, in characters.
inline constexpr int kMaxClientTagNameLength = 511;
inline constexpr int kMaxClientTagScalingLength = 127;

// The client tag's name: "!address!type,access,rate", followed for a scaled tag by
// " [rawLow,rawHigh->scaledLow,scaledHigh]@scaledType,scalingType,clampLow,clampHigh,negate".
// Nothing when the name would be longer than the limits above.
std::optional<CString> ClientTagName(const WCHAR* address, DATATYPE type, int access, DWORD rate,
                                     const CScaling* scaling);

}  // namespace nx::project
