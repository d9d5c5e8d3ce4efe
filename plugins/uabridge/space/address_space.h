// The server's tags as an OPC UA address space, beside the standard nodes of namespace 0.
// The host callback's tree (channels, devices, tag groups, tags, the "_System" tags, the
// advanced tags and the plug-ins' branches) hangs under Objects in the tag namespace: a
// branch is a folder, a tag a variable, and each node's id is its dotted path (a tag's item
// ID) as a string. The tree is asked of the host on every browse, so that what a client
// sees follows the project as it changes; the tags read or written are items of the host,
// kept while in use and shared by every session.
//
// Single-threaded: the server's loop calls every operation. The items' values arrive on
// the drivers' threads (TagItem).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/space/standard_nodes.h"
#include "plugins/uabridge/space/tag_item.h"

class IUaHostCallback;

namespace nx::ua {

// The tag namespace: the server's own (NamespaceArray entry 1).
inline constexpr std::uint16_t kTagNamespace = 1;

// Browse result mask bits.
inline constexpr std::uint32_t kResultReferenceType = 1;
inline constexpr std::uint32_t kResultIsForward = 2;
inline constexpr std::uint32_t kResultNodeClass = 4;
inline constexpr std::uint32_t kResultBrowseName = 8;
inline constexpr std::uint32_t kResultDisplayName = 16;
inline constexpr std::uint32_t kResultTypeDefinition = 32;

// AccessLevel bits.
inline constexpr std::uint8_t kAccessCurrentRead = 1;
inline constexpr std::uint8_t kAccessCurrentWrite = 2;

NodeId TagNodeId(const std::string& path);

class AddressSpace {
 public:
  // Without a host (tests of the services alone) the tag namespace is empty. `notified` is
  // called after every notification of an item, on the notifying thread (TagItem).
  AddressSpace(IUaHostCallback* host, UaClock& clock, std::function<void()> notified = {});
  ~AddressSpace();
  AddressSpace(const AddressSpace&) = delete;
  AddressSpace& operator=(const AddressSpace&) = delete;

  // The references of one node that the description selects, in a stable order.
  UaStatus Browse(const BrowseDescription& description, std::vector<ReferenceDescription>& out);
  BrowsePathResult Translate(const BrowsePath& path);

  // Any attribute of any node but a tag's Value.
  DataValue Read(const ReadValueId& item, const ServerObject& server);
  // Whether the read is of a Value in the tag namespace (answered through ValueItem).
  static bool IsTagValue(const ReadValueId& item);
  // The item of a tag, added and activated when new; null with the status for a node that is
  // no tag (Bad_NodeIdUnknown, or Bad_AttributeIdInvalid for a folder).
  TagItem* ValueItem(const NodeId& node, UaStatus& error);
  // A tag's Value as its item holds it now.
  static DataValue ValueOf(const TagItem::Sample& sample);

  UaStatus Write(const WriteValue& value);

  // Deactivates and releases the items not used for `idleMs` and not monitored.
  void ReleaseIdle(std::uint64_t idleMs);
  // A monitored item on the tag's item comes or goes: the first one makes the item keep its
  // changes (TakeChanged), the last one deactivates and releases the item at once unless
  // `keep` (a read still waits for it), so that the device stops scanning the tag.
  void Monitor(TagItem& item);
  void Unmonitor(TagItem& item, bool keep);
  // The monitored items that have had notifications since the last call.
  std::vector<TagItem*> TakeChanged() { return m_changes.Take(); }
  void ReleaseAll();
  std::size_t ItemCount() const { return m_items.size(); }

 private:
  enum class Kind { None, Folder, Variable };

  // The item of a tag, added (not activated) when new; null when the host resolves none.
  TagItem* Item(const std::string& path);
  void Release(TagItem& item);
  Kind Classify(const std::string& path);
  bool References(const NodeId& node, std::vector<ReferenceDescription>& out);
  void TagChildren(const std::string& path, std::vector<ReferenceDescription>& out);
  // A tag's or folder's attribute; `userMayWrite` tells the session user's UserAccessLevel.
  DataValue ReadTagNode(const std::string& path, const ReadValueId& item, bool userMayWrite);

  IUaHostCallback* m_host;
  UaClock& m_clock;
  const std::function<void()> m_notified;
  ChangeList m_changes;
  std::unordered_map<std::string, std::unique_ptr<TagItem>> m_items;
  std::uint32_t m_transaction = 0;
};

}  // namespace nx::ua
