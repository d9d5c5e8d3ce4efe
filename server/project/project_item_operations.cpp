// The operations on attached client items: the change of data type, activation, writes,
// the item properties and the release.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "platform/opc/opc_errors.h"
#include "server/computed/alias.h"
#include "server/computed/computed_tag.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_client_calls.h"
#include "server/model/tags/tag_table.h"
#include "server/project/client_tag.h"
#include "server/project/item_resolution.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"
#include "server/project/project_texts.h"

using nx::project::ProjectLock;

namespace {

// Works on items that resolution has already attached. An item's tag is either an advanced tag,
// found through AdvancedTagOf, or the tag the item itself points to, so most operations test for
// the advanced one first. m_activeItems records which items are active, and m_activeTags and
// m_referencedTags count tags, not items, so they move only on a tag's first or last item. A tag
// that must go back to its driver is noted in a HandBack under the project lock and returned after
// the lock is released.
constexpr WCHAR kSystemSegment[] = u"_System";

void SetResult(HRESULT* result, HRESULT value) {
  if (result != nullptr) *result = value;
}

// Whether the two types are the same apart from their array form.
bool SameElementType(DATATYPE a, DATATYPE b) {
  // The remainder drops the array offset, so an array type equals its element type. A negative
  // type matches nothing, not even itself.
  return a % kArrayDataTypeOffset == b % kArrayDataTypeOffset && a >= 0 && b >= 0;
}

}  // namespace

void CProject::HandBack::Run() const {
  if (tag != nullptr) tag->ReturnToDriver(channel);
}

void CProject::DetachItem(CItem* item, CTag* tag, HandBack& handBack) {
  // Read before the detach, while this item still counts: 1 means it is the last reference, and
  // with 2 the tag stays referenced.
  if (tag->GetRefCount() == 1) --m_referencedTags;
  CChannel* channel = nullptr;
  if (tag->DetachClientItem(item, channel)) handBack = {tag, channel};
}

BOOL CProject::ReleaseItem(CItem* item) {
  HandBack handBack;
  {
    ProjectLock lock(*this);
    // Deactivation comes first because ChangeActivation reaches the tag through the item; after
    // the detach the tag's active count could no longer be lowered.
    if (m_activeItems.count(item) != 0) ChangeActivation(item, false);
    if (CAdvancedTag* advanced = AdvancedTagOf(item)) {
      if (advanced->GetRefCount() == 1) --m_referencedTags;
      advanced->RemoveClientItem(item);
      std::lock_guard itemsLock(m_advancedItemsLock);
      m_advancedItems.erase(item);
    } else if (CTag* tag = item->GetTag()) {
      DetachItem(item, tag, handBack);
    } else {
      return FALSE;
    }
    item->SetChannel(nullptr);
    item->SetDevice(nullptr);
  }
  // Without the project lock: the driver may need several attempts to take the tag back.
  handBack.Run();
  return TRUE;
}

BOOL CProject::ActivateItem(CItem* item, BOOL active) {
  ProjectLock lock(*this);
  if (item->GetTag() == nullptr && AdvancedTagOf(item) == nullptr) return FALSE;
  // Asking for the state the item already has succeeds without a change, so one item never adds
  // more than one to its tag's active count.
  if ((m_activeItems.count(item) != 0) == (active != FALSE)) return TRUE;
  return ChangeActivation(item, active != FALSE);
}

// Expects the project lock and an item whose state really changes. With two items on one tag, the
// activations see before as 0 and 1, and only the first raises m_activeTags; the deactivations see
// 2 and 1, and only the last lowers it. When the tag refuses, neither the set nor the counter is
// touched.
BOOL CProject::ChangeActivation(CItem* item, bool active) {
  DWORD before = 0;
  if (CAdvancedTag* advanced = AdvancedTagOf(item)) {
    before = advanced->UpdateActiveRefCount(active ? 1 : -1);
  } else if (!nx::model::SetClientItemActive(item, active, &before)) {
    return FALSE;
  }
  if (active) {
    m_activeItems.insert(item);
    if (before == 0) ++m_activeTags;
  } else {
    m_activeItems.erase(item);
    if (before == 1) --m_activeTags;
  }
  return TRUE;
}

CString CProject::WriteEventName(CItem* item, CTableObj* tag) {
  CString name;
  // The type test has to precede the cast, as an advanced tag is passed here too. Driver tags are
  // logged by address, such as "Channel1.Device1.40001", and a null channel or device leaves its
  // segment empty.
  if (tag->GetType() != kRecordTag || static_cast<CTag*>(tag)->IsInternal()) {
    tag->GetQualifiedName(name);
    return name;
  }
  name.Format(u"%s.%s.%s", item->GetChannel() != nullptr ? item->GetChannel()->GetName() : u"",
              item->GetDevice() != nullptr ? item->GetDevice()->GetName() : u"", static_cast<CTag*>(tag)->GetAddress());
  return name;
}

// The checks run from the tag's own rights to the state of its device, and only then is the value
// handed on. S_OK therefore means that the write was passed on, not that it has completed. The
// result is set on each way out, if the caller gave a pointer.
BOOL CProject::WriteItem(CItem* item, const VARIANT& value, DWORD handle, int trusted, HRESULT* result) {
  ProjectLock lock(*this);
  if (CAdvancedTag* advanced = AdvancedTagOf(item)) {
    LogEventById(nx::project::kEvtWriteReadOnly, static_cast<const WCHAR*>(WriteEventName(item, advanced)));
    SetResult(result, OPC_E_BADRIGHTS);
    return FALSE;
  }
  CTag* tag = item->GetTag();
  if (tag == nullptr) {
    SetResult(result, E_FAIL);
    return FALSE;
  }
  const CString name = WriteEventName(item, tag);
  if (tag->GetReadWrite() == 0) {
    LogEventById(nx::project::kEvtWriteReadOnly, static_cast<const WCHAR*>(name));
    SetResult(result, OPC_E_BADRIGHTS);
    return FALSE;
  }
  CDevice* device = item->GetDevice();
  // Internal tags are exempt, so they can still be written while their device is disabled.
  if (!tag->IsInternal() && device != nullptr && !device->IsEnabled()) {
    LogEventById(nx::project::kEvtWriteDeviceDisabled, static_cast<const WCHAR*>(name));
    SetResult(result, E_FAIL);
    return FALSE;
  }
  if (tag->IsInternal() && trusted == 0) {
    CString qualified;
    tag->GetQualifiedName(qualified);
    // The segment is looked for anywhere in the name, so "Channel1._System._X" is refused like
    // "_System._X". A nonzero trusted argument skips this test.
    if (qualified.Find(kSystemSegment) >= 0) {
      // Clients do not write the server's system tags: the write completes as failed.
      tag->OnWriteComplete(0, handle);
      SetResult(result, E_FAIL);
      return FALSE;
    }
  }
  // Internal tags below a channel also take this way; the handler further down serves those
  // without a channel.
  if (CChannel* channel = item->GetChannel()) {
    if (channel->WriteTag(tag, value, handle) == 0) {
      LogEventById(nx::project::kEvtWriteRefused, static_cast<const WCHAR*>(name));
      SetResult(result, E_FAIL);
      return FALSE;
    }
    SetResult(result, S_OK);
    return TRUE;
  }
  if (tag->IsInternal()) {
    auto* internal = dynamic_cast<CInternalTag*>(tag);
    CInternalTagWriteHandler* handler = internal != nullptr ? internal->GetWriteHandler() : nullptr;
    // Null here means either no handler or a tag that is not a CInternalTag. The completion call
    // ends the write for this handle, since no handler will.
    if (handler == nullptr) {
      tag->OnWriteComplete(0, handle);
      SetResult(result, E_FAIL);
      return FALSE;
    }
    handler->WriteTag(internal, value, handle);
  }
  SetResult(result, S_OK);
  return TRUE;
}

// On entry type is the wanted type; it is rewritten when the tag insists on its own type or the
// change succeeds. A changed type means a different client tag, because the type is part of that
// tag's name.
BOOL CProject::ValidateItem(CItem* item, VARTYPE& type) {
  HandBack handBack;
  BOOL changed = FALSE;
  {
    ProjectLock lock(*this);
    if (CAdvancedTag* advanced = AdvancedTagOf(item)) {
      type = DataTypeToVarType(advanced->GetDataType());
      return FALSE;
    }
    CTag* tag = item->GetTag();
    if (tag == nullptr) return FALSE;
    // Such a tag keeps its configured type whatever the client asks for, and the client is told
    // which type that is.
    if (tag->GetRespectGUIDataType() != 0) {
      type = DataTypeToVarType(tag->GetClientDataType());
      return FALSE;
    }
    const DATATYPE raw = tag->GetRawDataType();
    DATATYPE requested = VarTypeToDataType(type);
    // A VARTYPE that names no data type cannot be delivered: the item keeps its type.
    if (requested == DATATYPE_DEFAULT) {
      type = DataTypeToVarType(tag->GetClientDataType());
      return FALSE;
    }
    requested = nx::project::FollowArrayForm(requested, requested, raw);
    CString address(tag->GetAddress());
    const CScaling* scaling = tag->IsScalingEnabled() ? tag->GetScaling() : nullptr;
    std::optional<CString> name;
    CScaling asked;
    if (scaling != nullptr) {
      if (SameElementType(scaling->ScaledDataType, requested)) {
        type = DataTypeToVarType(requested);
        return TRUE;
      }
      // A copy, because the tag's scaling also serves its other items. If a word is scaled to a
      // float and the client wants a double, only the scaled type of the copy changes; the raw
      // type read from the device stays a word.
      asked = *scaling;
      asked.ScaledDataType = static_cast<DATATYPE>(requested % kArrayDataTypeOffset);
      if (!asked.Validate(raw)) return FALSE;
      name = nx::project::ClientTagName(address, raw, tag->GetReadWrite(), tag->GetScanRate(), &asked);
    } else {
      if (requested == raw) {
        type = DataTypeToVarType(requested);
        return TRUE;
      }
      // Without scaling the requested type is what the driver itself must deliver. If it answers
      // with another type, the request fails and the item stays where it is.
      DATATYPE answered = requested;
      int access = tag->GetReadWrite();
      if (!nx::project::CheckAddress(item->GetChannel(), item->GetDevice(), address, answered, access) ||
          answered != requested)
        return FALSE;
      name = nx::project::ClientTagName(address, requested, tag->GetReadWrite(), tag->GetScanRate(), nullptr);
    }
    if (!name || item->GetDevice() == nullptr) return FALSE;
    changed = MoveItem(item, tag, *name, scaling != nullptr ? raw : requested, scaling != nullptr ? &asked : nullptr,
                       handBack);
    if (changed) type = DataTypeToVarType(requested);
    // With nothing to hand back the method ends here; otherwise the scope closes first, so that
    // Run works without the lock.
    if (handBack.tag == nullptr) return changed;
  }
  handBack.Run();
  return changed;
}

BOOL CProject::MoveItem(CItem* item, CTag* from, const CString& name, DATATYPE rawType, const CScaling* scaling,
                        HandBack& handBack) {
  CDevice* device = item->GetDevice();
  // The name covers address, type, access, rate and scaling, so a tag found under it can be shared
  // as it is.
  CTag* to = device->FindClientTag(name);
  CDynamicTag* created = nullptr;
  if (to == nullptr) {
    created = nx::project::AddClientTag(*device, name,
                                        {CString(from->GetAddress()), CString(from->GetDescription()),
                                         from->GetScanRate(), from->GetReadWrite(), rawType, 0, CString()});
    if (created == nullptr) return FALSE;
    to = created;
  }
  if (scaling != nullptr) to->SetScaling(scaling);
  // The activation moves along with the item: it is taken off the old tag before the detach and
  // put on the new tag after the attach, which keeps both tags' active counts right.
  const bool wasActive = m_activeItems.count(item) != 0;
  if (wasActive) ChangeActivation(item, false);
  DetachItem(item, from, handBack);
  if (to->AddClientItem(item) == 0) {
    if (created != nullptr) nx::project::DiscardClientTag(*device, created);
    return FALSE;
  }
  if (created != nullptr) ++m_referencedTags;
  if (wasActive) ChangeActivation(item, true);
  return TRUE;
}

void CProject::ResolveDdeItem(CItem* item, std::vector<nx::project::ItemProperty>& properties) {
  using namespace nx::project;
  ProjectLock lock(*this);
  CTag* tag = item->GetTag();
  // Unattached items and internal tags add no properties, and an item of an advanced tag has none
  // here either.
  if (tag == nullptr || tag->GetType() != kRecordTag || tag->IsInternal()) return;
  auto add = [&](DWORD id, CValue value, UINT descriptionId) {
    properties.push_back(
        {id, std::move(value), descriptionId != 0 ? nx::model::host::ServerText(descriptionId) : CString()});
  };
  auto text = [](const WCHAR* content) {
    CValue value;
    value.SetString(content);
    return value;
  };
  auto number = [](double content) {
    CValue value;
    value.SetDouble(content);
    return value;
  };
  auto flag = [](bool content) {
    CValue value;
    value.SetBool(content);
    return value;
  };
  add(kPropertyItemDescription, text(tag->GetDescription()), 0);
  CString topic(CDynamicTag::kDefaultTopic);
  if (tag->IsClientTag()) {
    topic = static_cast<CDynamicTag*>(tag)->GetTopic();
  } else {
    CString qualified;
    tag->GetQualifiedName(qualified);
    // For a name such as "Channel1.Device1.!x" the part before the mark becomes
    // "Channel1_Device1". It serves as the topic only if an alias of that name exists; otherwise
    // the default topic stays.
    const int mark = qualified.Find(u".!");
    if (mark >= 0) {
      CString aliasName = qualified.Left(mark);
      aliasName.Replace(u'.', u'_');
      if (FindAlias(aliasName) != nullptr) topic = aliasName;
    }
  }
  add(kPropertyTopic, text(topic), 0);
  if (const CScaling* scaling = tag->IsScalingEnabled() ? tag->GetScaling() : nullptr) {
    CValue scalingType;
    scalingType.SetWord(static_cast<WORD>(scaling->Type));
    add(kPropertyScalingType, scalingType, kTextScalingType);
    add(kPropertyLowInstrumentRange, number(scaling->RawLow), kTextRawLow);
    add(kPropertyHighInstrumentRange, number(scaling->RawHigh), kTextRawHigh);
    add(kPropertyLowEu, number(scaling->ScaledLow), kTextScaledLow);
    add(kPropertyHighEu, number(scaling->ScaledHigh), kTextScaledHigh);
    add(kPropertyClampLow, flag(scaling->ClampLow), kTextClampLow);
    add(kPropertyClampHigh, flag(scaling->ClampHigh), kTextClampHigh);
    add(kPropertyEuUnits, text(scaling->Units), kTextUnits);
    add(kPropertyNegateValue, flag(scaling->NegateValue), kTextNegateValue);
  }
  add(kPropertyAddress, text(tag->GetAddress()), 0);
}
