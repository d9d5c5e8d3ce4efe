// The engine's configuration interface as a DX configuration client reaches it, through the
// module's DXQueryInterface: definitions built from plain fields, results taken out of task
// memory.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_errors.h"
#include "plugins/dx/tests/engine_fixture.h"

namespace nx::dx::testing {

inline constexpr const char16_t* kLocalUrl = u"opcda://localhost/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}";

// One DX connection's definition, the strings kept here for the pointers.
struct Connection {
  std::u16string name{};
  std::u16string target{};
  std::vector<std::u16string> paths{u"/Area1"};
  std::u16string server = u"Local";
  DWORD queueSize = 1;
  std::u16string itemName{};  // for Modify
  std::u16string sourceItem = u"Random.Int1";
  DWORD updateRate = 1000;
  float deadband = 0;
  // Given when set: the substitute value (enabled) and the override value (overridden).
  std::optional<double> substitute{};
  std::optional<double> overrideValue{};
  // Covers the plain fields that Build fills from the defaults. Build adds the bits for the
  // deadband, substitute and override when those are given. A test narrows the mask to submit a
  // definition that leaves fields out, whatever the struct holds in them.
  DWORD mask = OpcDxMask_Name | OpcDxMask_BrowsePaths | OpcDxMask_DefaultSourceItemConnected |
               OpcDxMask_DefaultTargetItemConnected | OpcDxMask_TargetItemName | OpcDxMask_SourceServerName |
               OpcDxMask_SourceItemName | OpcDxMask_SourceItemQueueSize | OpcDxMask_UpdateRate;
};

// A call's own result and the result code of each entry.
struct Outcome {
  // A call refused as a whole returns no entries, so it compares equal to {code, {}}. A call that
  // fails for some entries has S_FALSE here and one code per entry.
  HRESULT call;
  std::vector<HRESULT> entries;
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the codes in hex when a comparison
// fails.
inline void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << std::hex << "call 0x" << static_cast<DWORD>(outcome.call) << ", entries";
  for (HRESULT entry : outcome.entries) *out << " 0x" << static_cast<DWORD>(entry);
}

// Takes the response by reference, so it can stand beside the call that fills it in one argument
// list: the body runs only after both arguments are evaluated and then sees the filled response.
// The memory behind the response is gone afterwards, so a response must not be taken twice.
inline Outcome Take(HRESULT call, OpcDxGeneralResponse& response) {
  Outcome outcome{call, {}};
  // Callers pass a zeroed response. When a call leaves it untouched the loop runs zero times, and
  // freeing the null pointers below does nothing.
  for (DWORD index = 0; index < response.dwCount; ++index) {
    OpcDxIdentifiedResult& result = response.pIdentifiedResults[index];
    outcome.entries.push_back(result.hResultCode);
    CoTaskMemFree(result.szItemName);
    CoTaskMemFree(result.szVersion);
  }
  // The array goes last, because the loop reads the string pointers out of its entries.
  CoTaskMemFree(response.pIdentifiedResults);
  CoTaskMemFree(response.szConfigurationVersion);
  return outcome;
}

// Frees a query result from the inside out: the strings and values of an entry, its browse path
// strings, the path array, and at last the connection array itself. It is for results from the
// interface only; definitions made by Build point into the fixture's own strings and must not come
// here.
inline void FreeConnections(DWORD count, OpcDxConnection* connections) {
  for (DWORD index = 0; index < count; ++index) {
    OpcDxConnection& connection = connections[index];
    for (LPWSTR text : {connection.szItemPath, connection.szItemName, connection.szVersion, connection.szName,
                        connection.szDescription, connection.szKeyword, connection.szTargetItemPath,
                        connection.szTargetItemName, connection.szSourceServerName, connection.szSourceItemPath,
                        connection.szSourceItemName, connection.szVendorData}) {
      CoTaskMemFree(text);
    }
    for (DWORD path = 0; path < connection.dwBrowsePathCount; ++path) CoTaskMemFree(connection.pszBrowsePaths[path]);
    CoTaskMemFree(connection.pszBrowsePaths);
    VariantClear(&connection.vDefaultOverrideValue);
    VariantClear(&connection.vSubstituteValue);
  }
  CoTaskMemFree(connections);
}

// Starts the engine and holds its configuration interface for the length of a test. The helpers
// wrap single calls and return results already copied out of task memory, so a test body has
// nothing to free when it uses them.
class DxConfiguration : public DxEngine {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body but not TearDown, which is why TearDown checks
    // the pointer for null.
    ASSERT_TRUE(Initialize());
    void* object = nullptr;
    ASSERT_EQ(DXQueryInterface(&IID_IOPCConfiguration, &object), S_OK);
    config = static_cast<IOPCConfiguration*>(object);
    // The targets the host knows. A test that names another one, such as Tank.Missing, is answered
    // with an invalid target.
    for (const char16_t* target : {u"Tank.Level", u"Tank.Flow", u"Tank.Spare", u"Tank.Fourth", u"Tank.Fifth"}) {
      host.AcceptTarget(target, VT_R8);
    }
  }
  void TearDown() override {
    if (config != nullptr) config->Release();
  }

  // The strings are taken by value because the structure wants writable pointers; the copies live
  // until the call has returned.
  Outcome AddServer(std::u16string name, std::u16string type = u"COM-DA2.05", std::u16string url = kLocalUrl) {
    OpcDxSourceServer server{};
    server.dwMask =
        OpcDxMask_Name | OpcDxMask_ServerType | OpcDxMask_ServerURL | OpcDxMask_DefaultSourceServerConnected;
    server.szName = name.data();
    server.szServerType = type.data();
    server.szServerURL = url.data();
    server.bDefaultSourceServerConnected = TRUE;
    OpcDxGeneralResponse response{};
    return Take(config->AddServers(1, &server, &response), response);
  }

  // The definition, its strings kept by the fixture.
  OpcDxConnection Build(const Connection& connection) {
    // Relies on the list never moving its elements: the returned pointer stays good while later
    // strings are added. In a vector, growth would move short strings, whose characters lie inside
    // the string object, and leave earlier definitions with dangling pointers.
    const auto keep = [&](const std::u16string& text) { return m_texts.emplace_back(text).data(); };
    std::vector<LPWSTR>& paths = m_pathLists.emplace_back();
    for (const std::u16string& path : connection.paths) paths.push_back(keep(path));
    OpcDxConnection definition{};
    definition.dwMask = connection.mask;
    // Null for an added connection; a modified one is found by this name.
    definition.szItemName = connection.itemName.empty() ? nullptr : keep(connection.itemName);
    definition.dwBrowsePathCount = static_cast<DWORD>(paths.size());
    // Taken after the loop has added the last path, since growth of the vector would move the
    // array.
    definition.pszBrowsePaths = paths.data();
    definition.szName = keep(connection.name);
    definition.bDefaultSourceItemConnected = TRUE;
    definition.bDefaultTargetItemConnected = TRUE;
    definition.szTargetItemName = keep(connection.target);
    definition.szSourceServerName = keep(connection.server);
    definition.szSourceItemName = keep(connection.sourceItem);
    definition.dwSourceItemQueueSize = connection.queueSize;
    definition.dwUpdateRate = connection.updateRate;
    definition.fltDeadBand = connection.deadband;
    if (connection.deadband != 0) definition.dwMask |= OpcDxMask_DeadBand;
    // The value and the flag that enables it go together, each with its own mask bit. A VT_R8
    // variant owns no memory, so the definition can be copied and dropped without clearing it.
    if (connection.substitute) {
      definition.dwMask |= OpcDxMask_SubstituteValue | OpcDxMask_EnableSubstituteValue;
      definition.vSubstituteValue.vt = VT_R8;
      definition.vSubstituteValue.dblVal = *connection.substitute;
      definition.bEnableSubstituteValue = TRUE;
    }
    if (connection.overrideValue) {
      definition.dwMask |= OpcDxMask_DefaultOverrideValue | OpcDxMask_DefaultOverridden;
      definition.vDefaultOverrideValue.vt = VT_R8;
      definition.vDefaultOverrideValue.dblVal = *connection.overrideValue;
      definition.bDefaultOverridden = TRUE;
    }
    return definition;
  }

  // Sends all connections in one call, so the entries of the outcome follow the order of the
  // argument and one refused entry can be seen beside accepted ones.
  Outcome Add(std::vector<Connection> connections) {
    std::vector<OpcDxConnection> definitions;
    for (const Connection& connection : connections) definitions.push_back(Build(connection));
    OpcDxGeneralResponse response{};
    return Take(config->AddDXConnections(static_cast<DWORD>(definitions.size()), definitions.data(), &response),
                response);
  }

  Outcome Modify(Connection connection) {
    OpcDxConnection definition = Build(connection);
    OpcDxGeneralResponse response{};
    return Take(config->ModifyDXConnections(1, &definition, &response), response);
  }

  // The names of the connections a query selects.
  std::vector<std::u16string> Query(std::u16string path, bool recursive) {
    HRESULT* errors = nullptr;
    DWORD count = 0;
    OpcDxConnection* connections = nullptr;
    // Passes no masks, so the path and the recursive flag alone decide the selection.
    EXPECT_EQ(
        config->QueryDXConnections(path.data(), 0, nullptr, recursive ? TRUE : FALSE, &errors, &count, &connections),
        S_OK);
    EXPECT_EQ(errors, nullptr);
    std::vector<std::u16string> names;
    // Copies the name, as the string it comes from is freed two lines on.
    for (DWORD index = 0; index < count; ++index) names.emplace_back(connections[index].szName);
    FreeConnections(count, connections);
    return names;
  }

  // Reads the version from the published status tag, not from a response, so tests can compare the
  // two.
  std::u16string Version() { return host.Text(kStatus + u"ConfigurationVersion"); }

  // Holds the one reference that DXQueryInterface gave; TearDown releases it.
  IOPCConfiguration* config = nullptr;

 private:
  std::list<std::u16string> m_texts;
  std::list<std::vector<LPWSTR>> m_pathLists;
};

}  // namespace nx::dx::testing
