// Item resolution: an item ID names an advanced tag, a configured tag (also through an alias,
// and the internal and system tags), a tag of a plug-in host, or a driver address that no
// configured tag describes. Items of driver tags attach to a client tag of the device, one per
// address, data type, access, rate and scaling, which this makes on first use.
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/computed/alias.h"
#include "server/computed/computed_tag.h"
#include "server/model/driver_host/driver.h"
#include "server/model/tags/item_path.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/project/client_tag.h"
#include "server/project/engineering_range.h"
#include "server/project/item_resolution.h"
#include "server/project/item_suffix.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

using nx::model::SplitItemPath;
using nx::project::ProjectLock;

// Finds the tag behind an item ID by trying advanced tags, configured tags, host tags and finally
// a driver address, in that order. One ItemRequest passes through all these steps; its reference
// members write straight into the caller's variables, while requested keeps a copy of the type
// first asked for. A null item means that the ID is only checked: no client tag is made and
// nothing is attached. With an item, the way ends in AttachItem, or for an advanced tag in an
// entry in m_advancedItems.
struct CProject::ItemRequest {
  DATATYPE requested;  // the data type the client asked for
  DATATYPE& type;
  int& writable;
  DWORD requestedRate;
  DWORD rate;  // the rate chosen so far
  int& complex;
  CItem* item;
};

namespace {

// The path without its last segment, every '.' as '_': the name of the alias that a DDE
// client of the tag uses as its topic.
CString TopicOfPath(const CString& path) {
  // "Channel1.Device1.Tag1" gives "Channel1_Device1"; a path without a period gives an empty
  // topic.
  const int period = path.ReverseFind(u'.');
  CString topic = period < 0 ? CString() : path.Left(period);
  topic.Replace(u'.', u'_');
  return topic;
}

// The device and the channel above the tag (either may be null).
std::pair<CDevice*, CChannel*> OwnersOf(CTag* tag) {
  CDevice* device = nullptr;
  for (CTableObj* owner = tag->GetParent(); owner != nullptr; owner = owner->GetParent()) {
    // The walk goes upwards and keeps the first device it meets, the one nearest to the tag. It
    // ends at the channel, or at the root for tags that have none.
    if (owner->GetType() == kRecordDevice && device == nullptr) device = static_cast<CDevice*>(owner);
    if (owner->GetType() == kRecordChannel) return {device, static_cast<CChannel*>(owner)};
  }
  return {device, nullptr};
}

// The address at the start of the text after the device: between double quotes when it
// opens with one (what follows the closing quote is ignored), trimmed. False for a quote
// that is never closed.
bool TakeAddress(const CString& text, CString& address) {
  if (!text.IsEmpty() && text[0] == u'"') {
    const int closing = text.Find(u'"', 1);
    if (closing < 0) return false;
    // For "AB" in quotes the closing quote is at index 3, so two characters are taken from index
    // 1. An empty pair of quotes succeeds with an empty address, which ResolveOnChannel then
    // refuses.
    address = text.Mid(1, closing - 1);
  } else {
    address = text;
  }
  address.Trim();
  return true;
}

}  // namespace

// Despite its name this attaches nothing: the null item makes it a pure check that reports type,
// access and complexity.
BOOL CProject::AddItemReference(const WCHAR* itemId, DATATYPE& type, int& writable, DWORD rate, int& complex) {
  return ResolveItem(itemId, type, writable, rate, complex, nullptr);
}

BOOL CProject::ResolveItem(const WCHAR* itemId, DATATYPE& type, int& writable, DWORD rate, int& complex, CItem* item) {
  complex = 0;
  const CString id(itemId);
  if (id.IsEmpty()) return FALSE;
  ItemRequest request{type, type, writable, rate, rate, complex, item};
  if (ResolveAdvancedItem(id, request)) return TRUE;
  ProjectLock lock(*this);
  CTag* tag = FindTag(id);
  if (tag == nullptr) {
    VisitBranchHosts([&](nx::project::BranchHost& host) {
      tag = host.FindTag(id);
      return tag != nullptr;
    });
  }
  // The rate is still open here, so an alias or the tag itself may supply it.
  if (tag != nullptr) return ResolveFoundTag(tag, id, false, request);
  return ResolveDynamicAddress(id, request);
}

BOOL CProject::ResolveAdvancedItem(const CString& itemId, ItemRequest& request) {
  // A project without hosts resolves advanced tags; only hosts that switch them off prevent it.
  if (m_hosts != nullptr && !m_hosts->advancedTags) return FALSE;
  auto* tag = static_cast<CAdvancedTag*>(FindAdvancedObject(itemId, kRecordComputedTag));
  if (tag == nullptr) return FALSE;
  request.type = tag->GetDataType();
  if (tag->GetKind() == CAdvancedTag::kComplex) request.complex = 1;
  if (request.item == nullptr) return TRUE;
  if (tag->AddClientItem(request.item) == 0) return FALSE;
  {
    std::lock_guard lock(m_advancedItemsLock);
    // Later operations recognise an item of an advanced tag by this entry alone, through
    // AdvancedTagOf.
    m_advancedItems[request.item] = tag;
  }
  if (tag->GetRefCount() == 1) ++m_referencedTags;
  return TRUE;
}

BOOL CProject::ResolveFoundTag(CTag* tag, const CString& path, bool rateChosen, ItemRequest& request) {
  if (!tag->IsValid()) return FALSE;
  CTableObj* owner = tag->GetParent();
  // A tag in a group that is left out of qualified paths cannot be reached by an item ID.
  if (owner != nullptr && owner->GetType() == kRecordTagGroup &&
      !static_cast<CTagGroup*>(owner)->IncludeInQualifiedPath())
    return FALSE;
  const auto [device, channel] = OwnersOf(tag);
  // The raw type is what the client tag will read from the device; scaling is applied on top of
  // it. The check-only case below replaces it with the validated type.
  request.type = tag->GetRawDataType();
  request.writable = tag->IsReadWrite() ? 1 : 0;
  const CString address(tag->GetAddress());
  const CScaling* scaling = tag->IsScalingEnabled() ? tag->GetScaling() : nullptr;
  const int respect = tag->GetRespectGUIDataType();
  CString topic = TopicOfPath(path);
  CAlias* topicAlias = topic.IsEmpty() ? nullptr : FindAlias(topic);
  // The topic is kept only if an alias of that name exists, since DDE clients reach the tag
  // through that alias.
  if (topicAlias == nullptr) topic.Empty();
  // The client's rate comes first, then the alias's, then the tag's own: with 0, 500 and 100 the
  // item gets 500. An ID that came through an alias has been through its own choice of rate
  // already.
  if (!rateChosen) {
    if (request.rate == 0 && topicAlias != nullptr) request.rate = topicAlias->GetScanRate();
    if (request.rate == 0) request.rate = tag->GetScanRate();
  }
  if (request.item == nullptr) {
    request.type = nx::project::ValidatedType(tag, device, channel, request.requested);
    return TRUE;
  }
  // Internal tags take the item directly. Driver tags go through a client tag, which needs a
  // device and a started channel; a mere check has already succeeded without them.
  if (tag->IsInternal()) return AttachItem(tag, device, channel, nullptr, request);
  if (channel == nullptr || !channel->IsStarted() || device == nullptr) return FALSE;
  return AttachToClientTag(device, channel, address, CString(tag->GetDescription()), topic, scaling, respect, request);
}

BOOL CProject::ResolveDynamicAddress(const CString& itemId, ItemRequest& request) {
  DWORD suffixRate = request.requestedRate;
  // The suffix is read from the whole ID before everything from the first '@' is cut off, and it
  // can supply both a type and a rate.
  if (!nx::project::ParseItemSuffix(itemId, suffixRate, request.type)) return FALSE;
  const int at = itemId.Find(u'@');
  const CString id = at < 0 ? itemId : itemId.Left(at);
  const auto step = SplitItemPath(id);
  if (!step.hasRest) return FALSE;
  CChannel* channel = FindChannel(step.first);
  CAlias* alias = FindAlias(step.first);
  CString remainder = step.rest;
  if (channel == nullptr && alias == nullptr) {
    // With "A.B.40001" and nothing named "A", the second period is at index 3, giving the alias
    // "A.B" and the remainder "40001". Only this one longer name is tried.
    const int second = id.Find(u'.', step.first.GetLength() + 1);
    if (second >= 0) {
      // An alias whose name has a period; the suffix, already read, is no part of the address.
      alias = FindAlias(id.Left(second));
      if (alias != nullptr) remainder = id.Mid(second + 1);
    }
  }
  // The order is the client's rate, the suffix, the alias, then the default, with 0 meaning not
  // given.
  request.rate = request.requestedRate;
  if (request.rate == 0) request.rate = suffixRate;
  if (request.rate == 0 && alias != nullptr) request.rate = alias->GetScanRate();
  if (request.rate == 0) request.rate = CTag::sm_dwDefaultScanRateMS;
  if (channel != nullptr) return ResolveOnChannel(channel, remainder, alias, request);
  if (alias == nullptr) return FALSE;
  // With "A" mapped to "Channel1.Device1", "A.40001" becomes "Channel1.Device1.40001". A
  // configured tag at that path wins; otherwise the last part is taken as a driver address.
  const CString path = alias->GetMappedTo() + u"." + remainder;
  if (CTag* tag = FindTag(path)) return ResolveFoundTag(tag, path, true, request);
  const auto mapped = SplitItemPath(path);
  CChannel* mappedChannel = FindChannel(mapped.first);
  return mappedChannel != nullptr ? ResolveOnChannel(mappedChannel, mapped.rest, nullptr, request) : FALSE;
}

BOOL CProject::ResolveOnChannel(CChannel* channel, const CString& remainder, CAlias* sameNameAlias,
                                ItemRequest& request) {
  const auto step = SplitItemPath(remainder);
  CDevice* device = channel->FindDevice(step.first);
  if (device == nullptr) {
    // An alias of the channel's name: the remainder is an address through the alias.
    if (sameNameAlias == nullptr) return FALSE;
    // The mapped path is resolved with a null alias, so this goes one level deep at most and an
    // alias cannot lead back to itself.
    const auto mapped = SplitItemPath(sameNameAlias->GetMappedTo() + u"." + remainder);
    CChannel* mappedChannel = FindChannel(mapped.first);
    return mappedChannel != nullptr ? ResolveOnChannel(mappedChannel, mapped.rest, nullptr, request) : FALSE;
  }
  CString address;
  if (!step.hasRest || !TakeAddress(step.rest, address) || address.IsEmpty()) return FALSE;
  // The type and access that come back from this check go into the client tag's name, so it has to
  // run before the attach.
  if (!nx::project::CheckAddress(channel, device, address, request.type, request.writable)) return FALSE;
  if (request.item == nullptr) return TRUE;
  // A stopped channel still lets an ID be checked, but no item can be attached on it.
  if (!channel->IsStarted()) return FALSE;
  return AttachToClientTag(device, channel, address, CString(), CString(), nullptr, 0, request);
}

BOOL CProject::AttachToClientTag(CDevice* device, CChannel* channel, const CString& address, const CString& description,
                                 const CString& topic, const CScaling* scaling, int respect, ItemRequest& request) {
  const auto name = nx::project::ClientTagName(address, request.type, request.writable, request.rate, scaling);
  if (!name) return FALSE;
  CTag* tag = device->FindClientTag(*name);
  CDynamicTag* created = nullptr;
  if (tag == nullptr) {
    created = nx::project::AddClientTag(*device, *name,
                                        {address, description, request.rate, request.writable, request.type, respect,
                                         topic.IsEmpty() ? CString(CDynamicTag::kDefaultTopic) : topic});
    if (created == nullptr) return FALSE;
    // Only a new tag needs its scaling set, as the name of an existing one already stands for the
    // same scaling. It must be in place before AttachItem, which reads the client type and the
    // range from the tag.
    if (scaling != nullptr) created->SetScaling(scaling);
    tag = created;
  }
  return AttachItem(tag, device, channel, created, request);
}

BOOL CProject::AttachItem(CTag* tag, CDevice* device, CChannel* channel, CDynamicTag* created, ItemRequest& request) {
  CItem* item = request.item;
  request.type = tag->GetClientDataType();
  // Both are set when AddClientItem runs and are cleared again if it refuses, so a failed item
  // keeps no owners.
  item->SetDevice(device);
  item->SetChannel(channel);
  if (tag->AddClientItem(item) == 0) {
    item->SetDevice(nullptr);
    item->SetChannel(nullptr);
    // Only a tag made for this request is discarded; one that was found may be serving other
    // items.
    if (created != nullptr) nx::project::DiscardClientTag(*device, created);
    return FALSE;
  }
  // The first reference adds the tag to the count; DetachItem takes it off again with the last.
  if (tag->GetRefCount() == 1) ++m_referencedTags;
  const CScaling* scaling = tag->IsScalingEnabled() ? tag->GetScaling() : nullptr;
  nx::project::EngineeringRange range{};
  // Scaled limits take precedence over the range of the data type. If the type has no range
  // either, the item's range is left alone.
  if (scaling != nullptr)
    item->SetEngineeringRange(scaling->ScaledLow, scaling->ScaledHigh);
  else if (nx::project::EngineeringRangeOf(request.type, range))
    item->SetEngineeringRange(range.low, range.high);
  return TRUE;
}

// Null says only that the item has no advanced tag; callers then look at the item's own tag.
CAdvancedTag* CProject::AdvancedTagOf(CItem* item) {
  std::lock_guard lock(m_advancedItemsLock);
  const auto found = m_advancedItems.find(item);
  return found != m_advancedItems.end() ? found->second : nullptr;
}
