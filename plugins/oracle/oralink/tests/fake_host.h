// What the connector's tests share: a host that knows a few tags and records every call the
// connector makes of it, an interface layer that records its calls and fails on cue, and a
// connector set up over both with simulated clocks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/owned_variant.h"
#include "platform/text/utf.h"
#include "platform/win/clock.h"
#include "plugins/oracle/oralink/layer.h"
#include "plugins/oracle/oralink/oracle_plugin.h"
#include "tests/support/temp_folder.h"

namespace nx::oralink::test {

struct FakeTag {
  FakeTag() = default;
  explicit FakeTag(VARTYPE tagType, std::vector<std::u16string> tagElements = {}, std::u16string tagDescription = {})
      : type(tagType), elements(std::move(tagElements)), description(std::move(tagDescription)) {}
  VARTYPE type = VT_R8;
  std::vector<std::u16string> elements;  // a complex tag's
  std::u16string description;
};

class FakeOracleHost final : public IOracleHostCallback {
 public:
  BOOL BrowseItem(HWND, CString*) override { return FALSE; }
  BOOL GetItemInfo(const WCHAR* itemId, VARTYPE* type, BOOL* unavailable) override;
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate, BOOL* rejected,
               CString* description) override;
  BOOL ReleaseItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL IsComputedTagItem(CItem*) override { return FALSE; }
  BOOL GetComplexTagElements(CItem* item, CStringArray* names) override;
  void ShowHelp(HWND, UINT, DWORD) override {}
  void LogEvent(int type, const WCHAR* text) override;

  void AddTag(const std::u16string& reference, FakeTag tag);
  // The client item attached to the tag and active, or null.
  CItem* Active(const std::u16string& reference);
  std::vector<std::string> Calls();
  std::vector<std::u16string> Events();
  // How many events hold `part`.
  size_t EventCount(std::u16string_view part);

 private:
  std::mutex m_lock;
  std::map<std::u16string, FakeTag> m_tags;
  std::map<CItem*, std::u16string> m_attached;
  std::map<CItem*, bool> m_active;
  std::vector<std::string> m_calls;
  std::vector<std::u16string> m_events;
};

struct LayerCall {
  explicit LayerCall(std::string kind = {}, std::u16string callName = {})
      : what(std::move(kind)), name(std::move(callName)) {}
  std::string what;  // "connection", "item", "update", "mes", and their "-" forms
  std::u16string name;
  // The values' VARIANTs are views of `owned`, which the copies of the call share.
  std::vector<vextitemvalue> values;
  std::shared_ptr<std::vector<nx::com::OwnedVariant>> owned;
  uint32_t connection = 0;
  uint32_t expiryMs = 0;
  std::string userName, password, connectString, mesUser;
  int type = 0;
  bool convertsTime = false;
  LONG bias = 0;
};

class RecordingLayer final : public OracleLayer {
 public:
  void Initialize(vextconfig& config) override;
  void Deinitialize() override {}
  uint32_t RegisterConnection(const vextdbconfig& config) override;
  void DeregisterConnection(uint32_t connection) override;
  uint32_t RegisterItem(const vextitemdef& item) override;
  void DeregisterItem(uint32_t item) override;
  void UpdateItems(uint32_t count, const vextitemvalue* values, uint32_t connection) override;
  void AddMesItem(uint32_t connection, const WCHAR* name, const WCHAR* description, uint32_t expiryMs) override;
  void DeleteMesItem(uint32_t connection, const WCHAR* name) override;

  // The next calls of that kind ("connection", "item", "update", "mes", "-connection",
  // "-item", "initialize") throw a vextexception with the text, while set.
  void Fail(const std::string& what, const std::string& message);
  void Succeed(const std::string& what);
  std::vector<LayerCall> Calls(const std::string& what);
  std::vector<std::string> Sequence();
  vextlogfunc LogFunction() const { return m_logFunction; }
  std::u16string Prefix() const { return m_prefix; }

 private:
  void Record(LayerCall call);
  std::mutex m_lock;
  std::map<std::string, std::string> m_failures;
  std::vector<LayerCall> m_calls;
  uint32_t m_nextHandle = 100;
  vextlogfunc m_logFunction = nullptr;
  std::u16string m_prefix;
};

// A connector over the fake host and the recording layer, its module in a folder of the
// test's own, with the tick and the wall clock simulated.
class ConnectorTest : public ::testing::Test {
 protected:
  ConnectorTest();
  ~ConnectorTest() override;
  // Moves the tick by `ms` and waits until the runtime has had the chance to run.
  void AdvanceTick(DWORD ms);
  // One tick of the running runtime, waited for.
  void Tick();
  CHubConnection* AddMoc(const CString& name, bool goodOnly = true);
  CMesConnection* AddMes(const CString& name);
  CHubItem* AddHubItem(COracleConnection* connection, const CString& reference);
  CMesItem* AddMesItem(COracleConnection* connection, const CString& reference);
  std::vector<LayerCall> Updates() { return layer.Calls("update"); }

  TempFolder folder;
  nx::win::SimulatedTick tick{1000};
  nx::win::SimulatedWallClock wall{134'116'992'000'000'000ULL};
  nx::win::ScopedTickSource tickScope{tick};
  nx::win::ScopedWallClock wallScope{wall};
  FakeOracleHost host;
  RecordingLayer layer;
  ScopedLayer layerScope{layer};
  COraclePlugin plugin{nullptr};
};

}  // namespace nx::oralink::test
