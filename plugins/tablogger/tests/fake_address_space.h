// An OPC DA address space served in this process for the item browser's tests: the
// simulator branches of the default project (and an item whose ID the server cannot give),
// browsed through IOPCBrowseServerAddressSpace, with each item's canonical data type through
// IOPCItemProperties; the factory counts the listings it answers.
#pragma once

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/com/variant.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_errors.h"

namespace nx::tablogger::testing {

using nx::com::ComObject;
using nx::com::ComPtr;

inline constexpr CLSID kServerClsid{0x6A1F0301, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x31}};
inline constexpr CLSID kAbsentClsid{0x6A1F0302, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x32}};

// A branch of the address space: its sub-branches and its items with their canonical types.
struct Branch {
  // The map gives sub-branches in name order, whatever the order of insertion, while the vector
  // below keeps items as they were listed: "Registers" answers Constant, Broken, Flag.
  std::map<std::u16string, Branch> branches;
  std::vector<std::pair<std::u16string, VARTYPE>> items;
};

// The simulator part of the default project, and an item whose ID the server cannot give.
inline Branch DefaultProject() {
  Branch root;
  // The reference stays valid while "Memory" is added further down, because a std::map does not
  // move its elements on insertion.
  Branch& simulator = root.branches[u"Simulator"];
  simulator.branches[u"Functions"].items = {{u"Counter", VT_I4}, {u"Ramp", VT_R8}, {u"Sine", VT_R8}};
  simulator.branches[u"Registers"].items = {{u"Constant", VT_I2}, {u"Broken", VT_I2}, {u"Flag", VT_BOOL}};
  // Indexing alone creates the entry, so "Memory" is a branch that can be entered but lists
  // neither sub-branches nor items.
  root.branches[u"Memory"];
  return root;
}

// One browsing session. Its position is the path of branch names from the root, empty at the
// start, and each object keeps its own. The tree and the listing counter are held by reference, so
// the factory that owns the tree, and the counter's owner, must outlive the object.
class AddressSpace final : public ComObject<IOPCBrowseServerAddressSpace, IOPCItemProperties> {
 public:
  explicit AddressSpace(const Branch& root, std::atomic<int>& listings) : m_root(root), m_listings(listings) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Each interface has its own base pointer within the object, so the cast decides what the
    // caller receives. IUnknown goes through the browse interface every time, since COM compares
    // that pointer to tell whether two interfaces belong to one object.
    IUnknown* answer = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOPCBrowseServerAddressSpace) {
      answer = static_cast<IOPCBrowseServerAddressSpace*>(this);
    } else if (iid == IID_IOPCItemProperties) {
      answer = static_cast<IOPCItemProperties*>(this);
    }
    return nx::com::AnswerInterface(answer, object);
  }

  HRESULT QueryOrganization(OPCNAMESPACETYPE* type) override {
    *type = OPC_NS_HIERARCHIAL;
    return S_OK;
  }
  // Moves one level at a time. A refused move (up from the root, down into a name the current
  // branch lacks, or another direction) leaves the path as it was, so the path names existing
  // branches at all times, which Here() relies on.
  HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR position) override {
    if (direction == OPC_BROWSE_UP) {
      if (m_path.empty()) return E_FAIL;
      m_path.pop_back();
      return S_OK;
    }
    if (direction != OPC_BROWSE_DOWN || !Here().branches.contains(position)) return E_INVALIDARG;
    m_path.emplace_back(position);
    return S_OK;
  }
  // Counts the call before looking at the type, so branch and item listings both add one. Any type
  // other than OPC_BRANCH lists the items, and the filters are ignored. The names are copied out,
  // so a later move does not change them.
  HRESULT BrowseOPCItemIDs(OPCBROWSETYPE type, LPCWSTR, VARTYPE, DWORD, LPENUMSTRING* ids) override {
    ++m_listings;
    std::vector<std::u16string> names;
    if (type == OPC_BRANCH) {
      for (const auto& [name, branch] : Here().branches) names.push_back(name);
    } else {
      for (const auto& [name, type] : Here().items) names.push_back(name);
    }
    return nx::com::Enumerator<nx::com::StringElements>::Create(nullptr, std::move(names), ids);
  }
  // Joins the path and the name with dots: at Simulator, Functions the name "Ramp" gives
  // "Simulator.Functions.Ramp". The name is not looked up in the branch. "Broken" is listed like
  // the others but fails here. The caller frees the string with CoTaskMemFree.
  HRESULT GetItemID(LPWSTR name, LPWSTR* itemId) override {
    if (std::u16string(name) == u"Broken") return E_FAIL;
    std::u16string id;
    for (const std::u16string& part : m_path) id += part + u".";
    id += name;
    *itemId = static_cast<LPWSTR>(CoTaskMemAlloc((id.size() + 1) * sizeof(WCHAR)));
    // The extra character copied is the terminating null, for which the allocation has room.
    std::copy(id.c_str(), id.c_str() + id.size() + 1, *itemId);
    return S_OK;
  }
  HRESULT BrowseAccessPaths(LPCWSTR, LPENUMSTRING*) override { return E_NOTIMPL; }

  HRESULT QueryAvailableProperties(LPWSTR, DWORD*, DWORD**, LPWSTR**, VARTYPE**) override { return E_NOTIMPL; }
  // Answers property 1 with the item's type as a number inside a VT_I2 value; for "Ramp" that is
  // VT_R8, so iVal is 5. Other properties get an error of their own in the second array. The
  // caller frees both arrays.
  HRESULT GetItemProperties(LPWSTR itemId, DWORD count, DWORD* ids, VARIANT** data, HRESULT** errors) override {
    *data = static_cast<VARIANT*>(CoTaskMemAlloc(count * sizeof(VARIANT)));
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    for (DWORD i = 0; i < count; ++i) {
      // The allocated memory is uninitialized, so each element is set to VT_EMPTY first; a refused
      // property stays that way.
      VariantInit(&(*data)[i]);
      (*errors)[i] = ids[i] == 1 ? S_OK : OPC_E_INVALID_PID;
      if (ids[i] != 1) continue;
      (*data)[i].vt = VT_I2;
      (*data)[i].iVal = static_cast<SHORT>(TypeOf(itemId));
    }
    return S_OK;
  }
  HRESULT LookupItemIDs(LPWSTR, DWORD, DWORD*, LPWSTR**, HRESULT**) override { return E_NOTIMPL; }

 private:
  // Walks from the root on each call instead of keeping a pointer, so the path alone holds the
  // position.
  const Branch& Here() const {
    const Branch* branch = &m_root;
    for (const std::u16string& part : m_path) branch = &branch->branches.at(part);
    return *branch;
  }
  // Takes "Simulator.Functions.Ramp" apart at the dots at 9 and 19: the loop enters Simulator,
  // then Functions, and "Ramp" is sought among the items there. Without a dot the loop does not
  // run and dot + 1 wraps to 0, so the whole ID is sought at the root. An unknown item gives
  // VT_EMPTY; an unknown branch makes at() throw.
  VARTYPE TypeOf(const std::u16string& itemId) const {
    const size_t dot = itemId.rfind(u'.');
    const Branch* branch = &m_root;
    size_t start = 0;
    for (size_t next = itemId.find(u'.'); next != std::u16string::npos && next <= dot;
         next = itemId.find(u'.', start)) {
      branch = &branch->branches.at(itemId.substr(start, next - start));
      start = next + 1;
    }
    for (const auto& [name, type] : branch->items) {
      if (name == itemId.substr(dot + 1)) return type;
    }
    return VT_EMPTY;
  }

  const Branch& m_root;
  std::vector<std::u16string> m_path;
  std::atomic<int>& m_listings;
};

// Owns the one tree that its sessions refer to and passes them the same counter, so listings add
// up over all sessions. Each CreateInstance makes a new session at the root.
class AddressSpaceFactory final : public ComObject<IClassFactory> {
 public:
  explicit AddressSpaceFactory(std::atomic<int>& listings) : m_root(DefaultProject()), m_listings(listings) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    const auto space = ComPtr<AddressSpace>::Share(new AddressSpace(m_root, m_listings));
    return space->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  const Branch m_root;
  std::atomic<int>& m_listings;
};

}  // namespace nx::tablogger::testing
