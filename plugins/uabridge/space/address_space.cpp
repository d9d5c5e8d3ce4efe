/*
 * Presents two sources as one node tree: standard nodes, found by number in namespace 0, and the
 * host's tags, whose string id in kTagNamespace is their dotted path. Browse and Translate both
 * filter what References lists, and it asks the host for branches and leaves on each call. Read,
 * Write and ValueItem reach a tag through Item, which adds it to the host on first use and keeps
 * it in m_items. Unmonitor, ReleaseIdle and ReleaseAll let items go through Release, which must
 * finish with the host before the map entry is erased.
 */
#include "plugins/uabridge/space/address_space.h"

#include <algorithm>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/text/utf.h"
#include "plugins/uabridge/space/value_mapping.h"

namespace nx::ua {
namespace {

using namespace nodes;

DataValue Bad(UaStatus code) {
  DataValue value;
  value.status = code;
  return value;
}

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }
std::u16string Utf16(const std::string& text) { return nx::text::Utf8ToUtf16(text); }

// The empty path stands for the root, so a top-level name gets no leading dot.
std::string Join(const std::string& path, const std::string& name) { return path.empty() ? name : path + "." + name; }

std::string NameOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

// "a.b.c" gives "a.b"; a path without a dot gives the empty path, which is the root.
std::string ParentOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

// Returns a pointer into the node itself, valid only as long as that node lives, or null when the
// id cannot be a tag's. Empty text is refused because the empty path means the root here, which is
// reached through kObjects.
const std::string* TagPath(const NodeId& node) {
  return node.ns == kTagNamespace && node.kind == NodeId::Kind::String && !node.text.empty() ? &node.text : nullptr;
}

// A target without an entry in the standard table still yields a reference, but with names, class
// and type definition left at their defaults.
ReferenceDescription ToStandard(std::uint32_t type, bool forward, std::uint32_t target) {
  ReferenceDescription reference;
  reference.referenceTypeId = NodeId::Numeric(0, type);
  reference.isForward = forward;
  reference.nodeId.nodeId = NodeId::Numeric(0, target);
  if (const StandardNode* node = FindStandardNode(target)) {
    reference.browseName = QualifiedName{0, Str(node->name)};
    reference.displayName = LocalizedText{Str(""), Str(node->name)};
    reference.nodeClass = node->nodeClass;
    if (node->typeDefinition != 0) reference.typeDefinition.nodeId = NodeId::Numeric(0, node->typeDefinition);
  }
  return reference;
}

// The caller must already know whether the path is a folder: nothing is asked of the host here,
// and the flag decides both the node class and the type definition.
ReferenceDescription ToTag(std::uint32_t type, bool forward, const std::string& path, bool folder) {
  ReferenceDescription reference;
  reference.referenceTypeId = NodeId::Numeric(0, type);
  reference.isForward = forward;
  reference.nodeId.nodeId = TagNodeId(path);
  const std::string name = NameOf(path);
  reference.browseName = QualifiedName{kTagNamespace, name};
  reference.displayName = LocalizedText{Str(""), name};
  reference.nodeClass = folder ? NodeClass::Object : NodeClass::Variable;
  reference.typeDefinition.nodeId = NodeId::Numeric(0, folder ? kFolderType : kBaseDataVariableType);
  return reference;
}

// Whether a reference of type `type` is one the description (or a path element) asks for.
bool TypeMatches(const NodeId& wanted, bool includeSubtypes, const NodeId& type) {
  // A null type asks for references of any type.
  if (wanted.IsNull()) return true;
  if (wanted == type) return true;
  // Only the number of the reference's type is compared, which holds because ToStandard and ToTag
  // give every type id in namespace 0.
  return includeSubtypes && wanted.ns == 0 && wanted.kind == NodeId::Kind::Numeric &&
         IsReferenceSubtype(type.numeric, wanted.numeric);
}

bool IsKnownReferenceType(const NodeId& type) {
  // Null passes as "no filter", in step with TypeMatches.
  if (type.IsNull()) return true;
  if (type.ns != 0 || type.kind != NodeId::Kind::Numeric) return false;
  const StandardNode* node = FindStandardNode(type.numeric);
  return node != nullptr && node->nodeClass == NodeClass::ReferenceType;
}

// Keeps of a reference only what the result mask asks for.
void Mask(ReferenceDescription& reference, std::uint32_t mask) {
  if ((mask & kResultReferenceType) == 0) reference.referenceTypeId = NodeId{};
  if ((mask & kResultIsForward) == 0) reference.isForward = false;
  if ((mask & kResultNodeClass) == 0) reference.nodeClass = NodeClass::Unspecified;
  if ((mask & kResultBrowseName) == 0) reference.browseName = QualifiedName{};
  if ((mask & kResultDisplayName) == 0) reference.displayName = LocalizedText{};
  if ((mask & kResultTypeDefinition) == 0) reference.typeDefinition = ExpandedNodeId{};
}

}  // namespace

// The reverse of TagPath: the path becomes the id's text unchanged.
NodeId TagNodeId(const std::string& path) {
  NodeId id;
  id.ns = kTagNamespace;
  id.kind = NodeId::Kind::String;
  id.text = path;
  return id;
}

AddressSpace::AddressSpace(IUaHostCallback* host, UaClock& clock, std::function<void()> notified)
    : m_host(host), m_clock(clock), m_notified(std::move(notified)) {}

// Items hold pointers to m_notified and m_changes, so they have to leave the host while those
// members still exist.
AddressSpace::~AddressSpace() { ReleaseAll(); }

// Tells folder, variable and unknown path apart. A held item answers at once; otherwise the host
// must accept the path, and a folder is recognised by its name among its parent's branches: for
// "a.b" the branches of "a" are searched for "b".
AddressSpace::Kind AddressSpace::Classify(const std::string& path) {
  if (m_items.count(path) != 0) return Kind::Variable;
  if (m_host == nullptr || !m_host->IsValidNode(Utf16(path).c_str())) return Kind::None;
  const std::u16string parent = Utf16(ParentOf(path));
  const std::string name = NameOf(path);
  CStringArray names;
  if (m_host->GetBranches(parent.c_str(), &names)) {
    for (INT_PTR index = 0; index < names.GetSize(); ++index) {
      if (Utf8(names[index]) == name) return Kind::Folder;
    }
  }
  // A valid path that is no branch is an item: a tag of the tree, or an address the
  // project resolves without a tag of its own.
  return Kind::Variable;
}

// Appends the host's branches as folders and its leaves as variables; the empty path lists the top
// level.
void AddressSpace::TagChildren(const std::string& path, std::vector<ReferenceDescription>& out) {
  if (m_host == nullptr) return;
  const std::u16string wide = Utf16(path);
  CStringArray names;
  if (m_host->GetBranches(wide.c_str(), &names)) {
    for (INT_PTR index = 0; index < names.GetSize(); ++index)
      out.push_back(ToTag(kOrganizes, true, Join(path, Utf8(names[index])), true));
  }
  if (m_host->GetLeaves(wide.c_str(), &names)) {
    for (INT_PTR index = 0; index < names.GetSize(); ++index) {
      const std::string leaf = Join(path, Utf8(names[index]));
      // Leaves that name no item (a device's address hints) are no nodes.
      if (m_items.count(leaf) != 0 || m_host->IsValidNode(Utf16(leaf).c_str()))
        out.push_back(ToTag(kOrganizes, true, leaf, false));
    }
  }
}

// Appends all references of a node, forward and inverse, unfiltered. Returns false for an unknown
// node and then leaves out as it was.
bool AddressSpace::References(const NodeId& node, std::vector<ReferenceDescription>& out) {
  if (node.ns == 0 && node.kind == NodeId::Kind::Numeric) {
    const StandardNode* standard = FindStandardNode(node.numeric);
    if (standard == nullptr) return false;
    for (const StandardReference& reference : standard->references)
      out.push_back(ToStandard(reference.type, true, reference.target));
    // The top level of the tag tree hangs under kObjects; the inverse reference of a path without
    // a dot, further down, has to name the same parent.
    if (node.numeric == kObjects) TagChildren("", out);
    if (standard->typeDefinition != 0) out.push_back(ToStandard(kHasTypeDefinition, true, standard->typeDefinition));
    for (const StandardReference& parent : StandardParents(node.numeric))
      out.push_back(ToStandard(parent.type, false, parent.target));
    return true;
  }
  const std::string* path = TagPath(node);
  if (path == nullptr) return false;
  const Kind kind = Classify(*path);
  if (kind == Kind::None) return false;
  if (kind == Kind::Folder) TagChildren(*path, out);
  out.push_back(ToStandard(kHasTypeDefinition, true, kind == Kind::Folder ? kFolderType : kBaseDataVariableType));
  const std::string parent = ParentOf(*path);
  if (parent.empty()) {
    out.push_back(ToStandard(kOrganizes, false, kObjects));
  } else {
    // The parent of a dotted path is reported as a folder without asking the host.
    out.push_back(ToTag(kOrganizes, false, parent, true));
  }
  return true;
}

// Checks the request's direction and reference type before any lookup, then filters the node's
// references by direction, type and class. On an error status out is empty.
UaStatus AddressSpace::Browse(const BrowseDescription& description, std::vector<ReferenceDescription>& out) {
  out.clear();
  if (description.browseDirection < BrowseDirection::Forward || description.browseDirection > BrowseDirection::Both)
    return status::kBadBrowseDirectionInvalid;
  if (!IsKnownReferenceType(description.referenceTypeId)) return status::kBadReferenceTypeIdInvalid;
  std::vector<ReferenceDescription> all;
  if (!References(description.nodeId, all)) return status::kBadNodeIdUnknown;
  for (ReferenceDescription& reference : all) {
    if (description.browseDirection == BrowseDirection::Forward && !reference.isForward) continue;
    if (description.browseDirection == BrowseDirection::Inverse && reference.isForward) continue;
    if (!TypeMatches(description.referenceTypeId, description.includeSubtypes, reference.referenceTypeId)) continue;
    // A mask of 0 lets every class through. With OPC UA's Object as 1 and Variable as 2, a mask of
    // 2 keeps tags and drops folders.
    if (description.nodeClassMask != 0 &&
        (description.nodeClassMask & static_cast<std::uint32_t>(reference.nodeClass)) == 0)
      continue;
    // Must come after the filters, since it blanks the very fields they read.
    Mask(reference, description.resultMask);
    out.push_back(std::move(reference));
  }
  return status::kGood;
}

// Follows the path one element at a time, carrying all nodes reached so far, so an element that
// matches several nodes continues from each. From kObjects, tag names "a" then "b" lead through
// node "a" to node "a.b".
BrowsePathResult AddressSpace::Translate(const BrowsePath& path) {
  BrowsePathResult result;
  const std::vector<RelativePathElement>& elements = path.relativePath.elements;
  if (elements.empty()) {
    result.statusCode = status::kBadNothingToDo;
    return result;
  }
  std::vector<NodeId> current{path.startingNode};
  std::vector<ReferenceDescription> references;
  // Looked up before the walk to tell an unknown starting node from a path that merely matches
  // nothing.
  if (!References(path.startingNode, references)) {
    result.statusCode = status::kBadNodeIdUnknown;
    return result;
  }
  for (const RelativePathElement& element : elements) {
    if (!element.targetName.name || element.targetName.name->empty()) {
      result.statusCode = status::kBadBrowseNameInvalid;
      return result;
    }
    std::vector<NodeId> next;
    for (const NodeId& node : current) {
      references.clear();
      // The outcome can be ignored: a node that is no longer known adds no references and so no
      // match.
      References(node, references);
      for (const ReferenceDescription& reference : references) {
        // Equal flags mean the wrong direction: a forward reference where an inverse one is
        // wanted, or the other way round.
        if (reference.isForward == element.isInverse) continue;
        if (!TypeMatches(element.referenceTypeId, element.includeSubtypes, reference.referenceTypeId)) continue;
        if (reference.browseName == element.targetName) next.push_back(reference.nodeId.nodeId);
      }
    }
    if (next.empty()) {
      result.statusCode = status::kBadNoMatch;
      return result;
    }
    current = std::move(next);
  }
  for (NodeId& node : current) result.targets.push_back({ExpandedNodeId{std::move(node), {}, 0}, 0xFFFFFFFFu});
  return result;
}

// Finds the held item for a path or adds it to the host, and marks it as used now so that
// ReleaseIdle spares it. m_items owns the result; the pointer is good until the item is released.
// Null means there is no host or it refused the path. The item is not activated here.
TagItem* AddressSpace::Item(const std::string& path) {
  const auto found = m_items.find(path);
  if (found != m_items.end()) {
    found->second->lastUsedMs = m_clock.SteadyMs();
    return found->second.get();
  }
  if (m_host == nullptr) return nullptr;
  // Made before AddItem because the host is given its address; moving the unique_ptr into the map
  // later leaves that address unchanged. If the host refuses, the item is destroyed on return.
  auto item = std::make_unique<TagItem>(path, m_clock, &m_notified, &m_changes);
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = -1;
  // Rate 0: the tag's own scan rate.
  if (!m_host->AddItem(item.get(), Utf16(path).c_str(), &type, &writable, 0)) return nullptr;
  item->dataType = type;
  // Only an explicit 1 makes the tag writable; the initial -1, left untouched, counts as
  // read-only.
  item->writable = writable == 1;
  item->lastUsedMs = m_clock.SteadyMs();
  TagItem* added = item.get();
  m_items.emplace(path, std::move(item));
  return added;
}

// Detaches an item from the host but does not destroy it: the caller erases the map entry
// afterwards. m_host needs no check, as Item adds nothing without a host.
void AddressSpace::Release(TagItem& item) {
  if (item.active) m_host->ActivateItem(&item, FALSE);
  m_host->ReleaseItem(&item);
  // Released: no notification of it is running or comes.
  m_changes.Remove(&item);
}

// Counts monitors, and only the first switches watching on: with three monitors, Watch(true) runs
// once.
void AddressSpace::Monitor(TagItem& item) {
  if (item.monitors++ == 0) item.Watch(true);
}

// Undoes one Monitor call. When the last monitor goes and keep is false, the item is destroyed, so
// the caller must not touch the reference again.
void AddressSpace::Unmonitor(TagItem& item, bool keep) {
  // A count already at 0 is left alone, since decrementing it would wrap or go negative.
  if (item.monitors == 0 || --item.monitors != 0) return;
  item.Watch(false);
  if (keep) {
    // The idle time starts now; otherwise it would run from the last lookup, perhaps long before
    // monitoring ended.
    item.lastUsedMs = m_clock.SteadyMs();
    return;
  }
  const auto found = m_items.find(item.ItemId());
  if (found == m_items.end()) return;
  Release(item);
  m_items.erase(found);
}

// Frees items that nobody monitors and that were last used more than idleMs ago. With idleMs at
// 60000, an item used exactly 60000 ms ago stays and one at 60001 goes.
void AddressSpace::ReleaseIdle(std::uint64_t idleMs) {
  const std::uint64_t now = m_clock.SteadyMs();
  for (auto entry = m_items.begin(); entry != m_items.end();) {
    if (entry->second->monitors == 0 && now - entry->second->lastUsedMs > idleMs) {
      Release(*entry->second);
      // erase hands back the next entry, since the erased iterator can no longer be advanced.
      entry = m_items.erase(entry);
    } else {
      ++entry;
    }
  }
}

// Takes monitored items too, so every TagItem pointer handed out before is invalid afterwards.
void AddressSpace::ReleaseAll() {
  for (auto& [path, item] : m_items) Release(*item);
  m_items.clear();
}

// Judges by the id's form alone; the tag need not exist.
bool AddressSpace::IsTagValue(const ReadValueId& item) {
  return item.attributeId == kAttributeValue && TagPath(item.nodeId) != nullptr;
}

// Gives the item behind a tag's value, activated if need be. error is written only when null is
// returned.
TagItem* AddressSpace::ValueItem(const NodeId& node, UaStatus& error) {
  const std::string* path = TagPath(node);
  TagItem* item = path != nullptr ? Item(*path) : nullptr;
  if (item == nullptr) {
    // A folder exists but has no value, so it gets the attribute error, not the one for an unknown
    // node.
    error =
        path != nullptr && Classify(*path) == Kind::Folder ? status::kBadAttributeIdInvalid : status::kBadNodeIdUnknown;
    return nullptr;
  }
  // If activation fails, the item is still returned and the next call tries again. The flag also
  // tells Release whether to deactivate.
  if (!item->active) item->active = m_host->ActivateItem(item, TRUE) != FALSE;
  return item;
}

// A good status is left out of the value. Before the first update there are no timestamps to give,
// so both stay absent.
DataValue AddressSpace::ValueOf(const TagItem::Sample& sample) {
  DataValue value;
  value.value = sample.value;
  if (sample.status != status::kGood) value.status = sample.status;
  if (sample.updates != 0) {
    value.sourceTimestamp = sample.sourceTime;
    value.serverTimestamp = sample.serverTime;
  }
  return value;
}

DataValue AddressSpace::Read(const ReadValueId& item, const ServerObject& server) {
  if (item.nodeId.ns == 0 && item.nodeId.kind == NodeId::Kind::Numeric) {
    const StandardNode* node = FindStandardNode(item.nodeId.numeric);
    if (node == nullptr) return Bad(status::kBadNodeIdUnknown);
    return ReadStandardNode(*node, server, item);
  }
  const std::string* path = TagPath(item.nodeId);
  if (path == nullptr) return Bad(status::kBadNodeIdUnknown);
  return ReadTagNode(*path, item, server.userMayWrite);
}

// Item is tried first, so a held tag needs no Classify. Reading any attribute of a new tag adds it
// to the host, which is where its data type and writability come from.
DataValue AddressSpace::ReadTagNode(const std::string& path, const ReadValueId& item, bool userMayWrite) {
  // The attributes every node has, then a variable's; a folder answers the first alone.
  TagItem* tag = Item(path);
  const bool folder = tag == nullptr && Classify(path) == Kind::Folder;
  if (tag == nullptr && !folder) return Bad(status::kBadNodeIdUnknown);
  const std::string name = NameOf(path);
  DataValue result;
  switch (item.attributeId) {
    case kAttributeNodeId:
      result.value = Variant::Of(BuiltIn::NodeId, TagNodeId(path));
      return result;
    case kAttributeNodeClass:
      result.value =
          Variant::Of(BuiltIn::Int32, static_cast<std::int32_t>(folder ? NodeClass::Object : NodeClass::Variable));
      return result;
    case kAttributeBrowseName:
      result.value = Variant::Of(BuiltIn::QualifiedName, QualifiedName{kTagNamespace, name});
      return result;
    case kAttributeDisplayName:
      result.value = Variant::Of(BuiltIn::LocalizedText, LocalizedText{Str(""), name});
      return result;
    case kAttributeDescription:
      result.value = Variant::Of(BuiltIn::LocalizedText, LocalizedText{});
      return result;
    case kAttributeWriteMask:
    case kAttributeUserWriteMask:
      result.value = Variant::Of(BuiltIn::UInt32, std::uint32_t{0});
      return result;
    case kAttributeEventNotifier:
      if (!folder) return Bad(status::kBadAttributeIdInvalid);
      result.value = Variant::Of(BuiltIn::Byte, std::uint8_t{0});
      return result;
    default:
      break;
  }
  // Beyond this point tag is not null: the only case that got here without one was a folder.
  if (folder) return Bad(status::kBadAttributeIdInvalid);
  const std::optional<UaTypeOfTag> type = UaTypeOf(tag->dataType);
  switch (item.attributeId) {
    case kAttributeValue:
      // Answered through ValueItem; here for completeness of the attribute set.
      return ValueOf(tag->Read());
    case kAttributeDataType:
      // A tag type with no mapping is reported as the general base type and, below, as a scalar.
      result.value = Variant::Of(BuiltIn::NodeId, NodeId::Numeric(0, type ? type->dataTypeId : kBaseDataType));
      return result;
    case kAttributeValueRank:
      // In OPC UA 1 is a one-dimensional array and -1 a scalar.
      result.value = Variant::Of(BuiltIn::Int32, std::int32_t{type && type->isArray ? 1 : -1});
      return result;
    case kAttributeArrayDimensions:
      // An array tag's length is not known before its first value.
      result.value = type && type->isArray ? Variant{BuiltIn::UInt32, true, {std::uint32_t{0}}, {}} : Variant{};
      return result;
    case kAttributeAccessLevel:
    case kAttributeUserAccessLevel: {
      // The access level tells what the tag allows, the user access level also what this user may
      // do: a writable tag read by a user without write rights shows write in the first and only
      // read in the second.
      const bool writable = tag->writable && (item.attributeId == kAttributeAccessLevel || userMayWrite);
      result.value = Variant::Of(BuiltIn::Byte,
                                 static_cast<std::uint8_t>(kAccessCurrentRead | (writable ? kAccessCurrentWrite : 0)));
      return result;
    }
    case kAttributeMinimumSamplingInterval:
      // Indeterminate: the tag's scan rate belongs to its device.
      result.value = Variant::Of(BuiltIn::Double, -1.0);
      return result;
    case kAttributeHistorizing:
      result.value = Variant::Of(BuiltIn::Boolean, false);
      return result;
    default:
      return Bad(status::kBadAttributeIdInvalid);
  }
}

// Checks the node, then the attribute, then the form of the value, and reaches the host's
// WriteItem only when all have passed. The item is not activated for this.
UaStatus AddressSpace::Write(const WriteValue& value) {
  const std::string* path = TagPath(value.nodeId);
  if (path == nullptr) {
    const bool standard = value.nodeId.ns == 0 && value.nodeId.kind == NodeId::Kind::Numeric &&
                          FindStandardNode(value.nodeId.numeric) != nullptr;
    return standard ? status::kBadNotWritable : status::kBadNodeIdUnknown;
  }
  TagItem* tag = Item(*path);
  if (tag == nullptr) return Classify(*path) == Kind::Folder ? status::kBadNotWritable : status::kBadNodeIdUnknown;
  if (value.attributeId != kAttributeValue) return status::kBadNotWritable;
  if (!tag->writable) return status::kBadNotWritable;
  // Writing part of an array is refused; an empty range counts as none.
  if (value.indexRange && !value.indexRange->empty()) return status::kBadWriteNotSupported;
  // A value goes to the device; its status and time stamps are the device's to give.
  if (value.value.status || value.value.sourceTimestamp || value.value.serverTimestamp)
    return status::kBadWriteNotSupported;
  if (!value.value.value) return status::kBadTypeMismatch;
  VARIANT converted;
  VariantInit(&converted);
  // Converts to the tag's own data type, not the type the client sent.
  const UaStatus result = UaToVariant(*value.value.value, tag->dataType, converted);
  if (IsBad(result)) return result;
  // The counter goes up before each write, so successive writes carry different transaction
  // numbers.
  const BOOL written = m_host->WriteItem(tag, &converted, ++m_transaction);
  VariantClear(&converted);
  // The host refuses a write it cannot pass on (its device is disabled or gone).
  return written ? status::kGood : status::kBadNotConnected;
}

}  // namespace nx::ua
