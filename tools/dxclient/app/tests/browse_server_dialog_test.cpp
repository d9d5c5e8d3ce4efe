// The server browse dialog: its roots with and without a network, the nodes the network
// enumeration gives, and OK only while a server is chosen.
#include "tools/dxclient/app/browse_server_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/win/network.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

using nx::win::NetworkResource;

class BrowseServerDialogTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
  }
};

// No ScopedNetwork is set up here, so the tree has the local computer as its single root.
TEST_F(BrowseServerDialogTest, WithoutANetworkOnlyTheLocalComputerIsShown) {
  std::vector<std::u16string> roots;
  // Starts true so that the check after DoModal fails if the script never ran.
  bool okEnabled = true;
  nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
    auto& dialog = static_cast<CBrowseServerDialog&>(shown);
    roots = testing::TreeChildren(dialog.Tree(), nullptr);
    okEnabled = shown.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    // Expanding the computer with no servers leaves it empty, and selecting it keeps OK off.
    HTREEITEM local = dialog.Tree().GetRootItem();
    // Expanding is what fills a node: with no servers found it ends up marked as filled and
    // without children.
    dialog.Tree().Expand(local, TVE_EXPAND);
    dialog.Tree().SelectItem(local);
    EXPECT_FALSE(shown.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(NodeOf(dialog.Tree(), local)->IsFilled());
    EXPECT_EQ(dialog.Tree().GetChildItem(local), nullptr) << "the placeholder went";
  }};
  CBrowseServerDialog dialog(*app_, 3);
  // The script presses no button, and the dialog is expected to end as cancelled.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(roots, std::vector<std::u16string>{std::u16string_view(GetLocalMachineLabel()).data()});
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(dialog.GetChosenUrl().IsEmpty());
}

TEST_F(BrowseServerDialogTest, TheNetworkShowsItsProvidersDomainsAndComputers) {
  NetworkResource computer{RESOURCEDISPLAYTYPE_SERVER, 0, u"\\\\host9", u"", u"", {}};
  NetworkResource domain{RESOURCEDISPLAYTYPE_DOMAIN, RESOURCEUSAGE_CONTAINER, u"WORKGROUP", u"", u"", {computer}};
  NetworkResource unnamed{RESOURCEDISPLAYTYPE_NETWORK, RESOURCEUSAGE_CONTAINER, u"", u"", u"", {}};
  NetworkResource commented{
      RESOURCEDISPLAYTYPE_NETWORK, RESOURCEUSAGE_CONTAINER, u"", u"Office", u"Office Network", {domain}};
  // Both networks are in place before the dialog is constructed, in the order in which the tree is
  // to list them.
  nx::win::ScopedNetwork network({unnamed, commented});
  std::vector<std::u16string> roots, providers, domains, computers;
  nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
    CTreeCtrl& tree = static_cast<CBrowseServerDialog&>(shown).Tree();
    roots = testing::TreeChildren(tree, nullptr);
    // The local computer is the first root and the whole network the one after it.
    HTREEITEM whole = tree.GetNextSiblingItem(tree.GetRootItem());
    // A level's children can be read only once it has been expanded, so each step expands a node
    // before taking the next one from it.
    tree.Expand(whole, TVE_EXPAND);
    providers = testing::TreeChildren(tree, whole);
    // The unnamed network comes first, so Office is the second child.
    HTREEITEM office = tree.GetNextSiblingItem(tree.GetChildItem(whole));
    tree.Expand(office, TVE_EXPAND);
    domains = testing::TreeChildren(tree, office);
    HTREEITEM workgroup = tree.GetChildItem(office);
    tree.Expand(workgroup, TVE_EXPAND);
    computers = testing::TreeChildren(tree, workgroup);
  }};
  CBrowseServerDialog dialog(*app_, 3);
  dialog.DoModal();
  // An assertion rather than an expectation, because roots[1] is read next.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[1], std::u16string_view(app_->LoadText(CBrowseServerDialog::kTextWholeNetwork)));
  EXPECT_EQ(
      providers,
      (std::vector<std::u16string>{
          std::u16string(std::u16string_view(app_->LoadText(CBrowseServerDialog::kTextUnnamedNetwork))), u"Office"}));
  EXPECT_EQ(domains, std::vector<std::u16string>{u"WORKGROUP"});
  EXPECT_EQ(computers, std::vector<std::u16string>{u"host9"}) << "without the leading backslashes";
}

// Needs no client: a node can be made and filled by itself.
TEST(TreeNodeDataTest, ANodeKeepsACopyOfItsNetworkResource) {
  std::u16string remote = u"\\\\host1";
  NETRESOURCEW resource{
      RESOURCE_GLOBALNET, RESOURCETYPE_ANY, RESOURCEDISPLAYTYPE_SERVER, 0, nullptr, remote.data(), nullptr, nullptr};
  CTreeNodeData node;
  // A new node has no resource, counts as the local computer and is not filled.
  EXPECT_EQ(node.GetNetworkResource(), nullptr);
  EXPECT_EQ(node.GetKind(), kNodeLocalComputer);
  EXPECT_FALSE(node.IsFilled());
  node.SetNetworkResource(&resource);
  // The resource points into this string's buffer. "changed" has seven characters, as many as the
  // old name, so it overwrites them in place, and a node that had kept the pointer would now show
  // the new text.
  remote = u"changed";
  ASSERT_NE(node.GetNetworkResource(), nullptr);
  EXPECT_EQ(std::u16string(node.GetNetworkResource()->lpRemoteName), u"\\\\host1");
  // The source's comment is null, yet the copy holds an empty string, so its characters can be
  // read without a null check.
  EXPECT_EQ(node.GetNetworkResource()->lpComment[0], u'\0');
  EXPECT_EQ(node.GetNetworkResource()->dwDisplayType, RESOURCEDISPLAYTYPE_SERVER);
  CTreeNodeData other;
  // Two nodes made with no name given must still have different names.
  EXPECT_STRNE(nx::text::Utf16ToUtf8(node.GetName()).c_str(), nx::text::Utf16ToUtf8(other.GetName()).c_str());
}

}  // namespace
}  // namespace nx::dxclient
