// A derived tag of a real project, triggered by a device tag, writes its complete item
// through the project from the computed tags' pass.
#include "server/project/adapters/computed_project.h"

#include <gtest/gtest.h>

#include "server/computed/computed_tag_kinds.h"
#include "server/computed/derived_tag.h"
#include "server/project/adapters/tests/project_item_service.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::adapters::test {
namespace {

using model::test::RecordingItem;

class ComputedProjectTest : public project::test::ProjectTest {
 protected:
  ComputedProjectTest() {
    AddTag(*device, u"Trigger", u"R2", DATATYPE_BOOLEAN);
    AddTag(*device, u"Done", u"R3", DATATYPE_BOOLEAN);
    m_derived = static_cast<CAdvancedDerivedTag*>(CreateAdvancedTag(CAdvancedTag::kDerived));
    m_derived->SetName(u"Derived");
    m_derived->SetExpression(u"TAG(Channel1.Device1.Tag1) * 2");
    m_derived->SetTriggerTag(u"Channel1.Device1.Trigger");
    m_derived->SetCompleteTag(u"Channel1.Device1.Done");
    project.GetAdvancedTagRoot().AddTag(m_derived, false);
    project.Start();
  }
  ~ComputedProjectTest() override {
    for (RecordingItem* item : {&m_client, &m_trigger}) project.ReleaseItem(item);
  }
  void Attach(RecordingItem& item, const WCHAR* itemId) {
    DATATYPE type = DATATYPE_DEFAULT;
    int writable = -1, complex = 0;
    ASSERT_TRUE(project.ResolveItem(itemId, type, writable, 0, complex, &item)) << project::test::Narrow(itemId);
  }
  // The trigger's device tag reports the value to its clients, the derived tag's holder
  // among them.
  void SetTrigger(bool on) {
    CValue value;
    value.SetBool(on);
    m_trigger.GetTag()->OnUpdate(value, nullptr, nullptr);
  }

  ComputedProject m_computed{project};
  computed::ScopedProjectServices m_installedComputed{&m_computed};
  ProjectItemService m_items{project};
  model::ScopedTagServices m_installedItems{&m_items};
  CAdvancedDerivedTag* m_derived = nullptr;
  RecordingItem m_client;
  RecordingItem m_trigger;
};

TEST_F(ComputedProjectTest, ARisingTriggerWritesTheCompleteItemToItsDriverAfterThePass) {
  Attach(m_client, u"_AdvancedTags.Derived");
  ASSERT_TRUE(project.ActivateItem(&m_client, TRUE));
  ASSERT_TRUE(m_derived->IsActive()) << "the trigger and complete holders connected through the project";
  Attach(m_trigger, u"Channel1.Device1.Trigger");
  ASSERT_NE(m_trigger.GetTag(), nullptr);
  SetTrigger(false);
  project.GetAdvancedTagRoot().Process(100);
  driver.TakeCalls();
  SetTrigger(true);
  project.GetAdvancedTagRoot().Process(100);
  EXPECT_EQ(driver.TakeCalls(), "fn_WriteTag");
  EXPECT_EQ(driver.LastWrite(), std::make_pair(VARTYPE(VT_BOOL), -1.0));
}

// A client's refresh of the derived tag asks the project again for the reads of its
// sources, from inside the project's own refresh.
TEST_F(ComputedProjectTest, ARefreshOfTheDerivedTagReadsItsSourcesThroughTheProject) {
  Attach(m_client, u"_AdvancedTags.Derived");
  ASSERT_TRUE(project.ActivateItem(&m_client, TRUE));
  ASSERT_TRUE(m_derived->IsActive());
  EXPECT_TRUE(project.RefreshItem(&m_client));
}

TEST_F(ComputedProjectTest, LookupsNameTheProjectsRecordsAndTables) {
  EXPECT_EQ(m_computed.FindObject(u"Channel1.Device1.Tag1", kRecordTag), tag1);
  EXPECT_EQ(m_computed.FindObject(u"_AdvancedTags.Derived", kRecordComputedTag), m_derived);
  EXPECT_EQ(m_computed.FindObject(u"Channel1.Device1.Tag1", kRecordComputedTag), nullptr);
  EXPECT_TRUE(m_computed.HasLeaves(u"Channel1.Device1"));
  EXPECT_TRUE(m_computed.HasLeaves(u"_AdvancedTags"));
  EXPECT_FALSE(m_computed.HasLeaves(u"Channel1.Device1.Tag1"));
}

}  // namespace
}  // namespace nx::project::adapters::test
