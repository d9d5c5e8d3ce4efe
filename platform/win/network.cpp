/*
 * Answers the network calls from a resource tree held in memory, or reports no network when none
 * is installed. Opening an enumeration finds the list to walk and registers a heap object whose
 * address is the handle; each read copies out a batch of records and moves a position forward;
 * closing unregisters and deletes the object. One mutex guards the installed tree and the set of
 * open handles.
 */
#include "platform/win/network.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace {

using nx::win::NetworkResource;
using Tree = std::vector<NetworkResource>;

// The list points into the tree, so the shared pointer beside it must live as long: an enumeration
// goes on working after the network has been replaced.
struct Enumeration {
  std::shared_ptr<const Tree> tree;  // kept while the enumeration is open
  const Tree* list = nullptr;
  std::size_t next = 0;
};

// A plain mutex: the lock order lives in platform/sync, which stands on this library; the lock
// is held for a look at the tree or the open enumerations and nothing is taken under it.
std::mutex g_lock;
std::shared_ptr<const Tree> g_network;  // null: no network
std::set<Enumeration*> g_open;

// Returns a share of the tree, so the caller can walk it after the lock is released.
std::shared_ptr<const Tree> Network() {
  std::lock_guard lock(g_lock);
  return g_network;
}

std::u16string TextOf(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// The children of the container the resource names, searched through the whole tree.
const Tree* ChildrenOf(const Tree& tree, const NETRESOURCEW& resource) {
  const std::u16string remote = TextOf(resource.lpRemoteName);
  const std::u16string provider = TextOf(resource.lpProvider);
  for (const NetworkResource& node : tree) {
    // A resource with a remote name is matched by that alone. Without one, it matches a node of
    // the same provider that has no remote name either; with neither, nothing matches.
    const bool named = remote.empty() ? !provider.empty() && node.provider == provider && node.remoteName.empty()
                                      : node.remoteName == remote;
    if (named) return (node.usage & RESOURCEUSAGE_CONTAINER) != 0 ? &node.children : nullptr;
    if (const Tree* found = ChildrenOf(node.children, resource)) return found;
  }
  return nullptr;
}

// An empty text takes no room because it is handed out as a null pointer. Otherwise the zero
// counts too: two characters take 6 bytes. This must agree with what the place lambda writes, or
// the texts overrun the space reckoned for them.
std::size_t TextBytes(const std::u16string& text) { return text.empty() ? 0 : (text.size() + 1) * sizeof(char16_t); }

std::size_t RecordBytes(const NetworkResource& node) {
  return sizeof(NETRESOURCEW) + TextBytes(node.remoteName) + TextBytes(node.comment) + TextBytes(node.provider);
}

}  // namespace

int GetSystemMetrics(int index) { return index == SM_NETWORK && Network() != nullptr ? 1 : 0; }

DWORD WNetOpenEnumW(DWORD scope, DWORD, DWORD, const NETRESOURCEW* resource, HANDLE* enumeration) {
  if (enumeration == nullptr) return ERROR_INVALID_PARAMETER;
  *enumeration = nullptr;
  const std::shared_ptr<const Tree> tree = Network();
  if (tree == nullptr) return ERROR_NO_NETWORK;
  if (scope != RESOURCE_GLOBALNET) return ERROR_INVALID_PARAMETER;
  // A resource that names neither a remote name nor a provider means the top level, just like no
  // resource at all.
  const bool top = resource == nullptr || (resource->lpRemoteName == nullptr && resource->lpProvider == nullptr);
  const Tree* list = top ? tree.get() : ChildrenOf(*tree, *resource);
  if (list == nullptr) return ERROR_INVALID_PARAMETER;
  auto* opened = new Enumeration{tree, list, 0};
  {
    std::lock_guard lock(g_lock);
    g_open.insert(opened);
  }
  *enumeration = opened;
  return NO_ERROR;
}

DWORD WNetEnumResourceW(HANDLE enumeration, DWORD* count, void* buffer, DWORD* bufferSize) {
  if (count == nullptr || buffer == nullptr || bufferSize == nullptr) return ERROR_INVALID_PARAMETER;
  auto* open = static_cast<Enumeration*>(enumeration);
  {
    std::lock_guard lock(g_lock);
    // The handle is looked up by its address before it is read through, so a value that was never
    // opened or is already closed is refused without touching its memory.
    if (g_open.count(open) == 0) return ERROR_INVALID_HANDLE;
  }
  const Tree& list = *open->list;
  if (open->next >= list.size()) {
    *count = 0;
    return ERROR_NO_MORE_ITEMS;
  }
  // As many records as fit, their texts after them.
  std::size_t taken = 0;
  // This pass only counts. The texts start right after the last record, so the number of records
  // must be known before anything is written.
  std::size_t bytes = 0;
  while (open->next + taken < list.size() && taken < *count) {
    const std::size_t more = RecordBytes(list[open->next + taken]);
    if (bytes + more > *bufferSize) break;
    bytes += more;
    ++taken;
  }
  // The position has not moved, so the caller can try again with a buffer of the size given here
  // and get the same record.
  if (taken == 0) {
    *bufferSize = static_cast<DWORD>(RecordBytes(list[open->next]));
    return ERROR_MORE_DATA;
  }
  auto* records = static_cast<NETRESOURCEW*>(buffer);
  auto* texts = reinterpret_cast<char16_t*>(records + taken);
  // Copies a text with its zero to the next free spot and returns where it stands, so the records
  // point into the caller's own buffer.
  const auto place = [&texts](const std::u16string& text) -> LPWSTR {
    if (text.empty()) return nullptr;
    LPWSTR at = texts;
    std::memcpy(at, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    texts += text.size() + 1;
    return at;
  };
  for (std::size_t i = 0; i < taken; ++i) {
    const NetworkResource& node = list[open->next + i];
    records[i] = NETRESOURCEW{
        RESOURCE_GLOBALNET, RESOURCETYPE_ANY, node.displayType, node.usage, nullptr, nullptr, nullptr, nullptr};
    records[i].lpRemoteName = place(node.remoteName);
    records[i].lpComment = place(node.comment);
    records[i].lpProvider = place(node.provider);
  }
  open->next += taken;
  *count = static_cast<DWORD>(taken);
  return NO_ERROR;
}

DWORD WNetCloseEnum(HANDLE enumeration) {
  auto* open = static_cast<Enumeration*>(enumeration);
  {
    std::lock_guard lock(g_lock);
    // Erasing under the lock decides who may delete: a second close of the same handle finds
    // nothing and gets an error.
    if (g_open.erase(open) == 0) return ERROR_INVALID_HANDLE;
  }
  delete open;
  return NO_ERROR;
}

namespace nx::win {

struct ScopedNetwork::Saved {
  std::shared_ptr<const Tree> previous;
};

ScopedNetwork::ScopedNetwork(std::vector<NetworkResource> top) : m_saved(new Saved) {
  // Built before the lock is taken, which keeps the locked part down to the swap.
  auto tree = std::make_shared<const Tree>(std::move(top));
  std::lock_guard lock(g_lock);
  m_saved->previous = std::exchange(g_network, std::move(tree));
}

ScopedNetwork::~ScopedNetwork() {
  {
    std::lock_guard lock(g_lock);
    g_network = std::move(m_saved->previous);
  }
  delete m_saved;
}

}  // namespace nx::win
