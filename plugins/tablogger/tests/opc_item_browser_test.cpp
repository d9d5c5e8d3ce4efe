// The OPC item browser against an OPC DA address space served in this process: its tree
// fetched branch by branch from its browse thread, the error line of a server that cannot be
// made, Refresh, the frame's result message and the Data Map page's Browse.
#include "plugins/tablogger/ui/opc_item_browser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/tests/fake_address_space.h"
#include "tests/support/com_test_support.h"

namespace nx::tablogger {
namespace {

using nx::com::ComPtr;
using testing::AddressSpaceFactory;
using testing::kAbsentClsid;
using testing::kServerClsid;

// Each test gets its own OPC server, registered with COM from this process, and browser frames
// that the fixture closes at the end. Tests open a frame with Open, click tree buttons with Expand
// and read the result back with Children and Child. Where a test needs to know whether the server
// was asked again, it compares the listings counter before and after.
class OpcItemBrowserTest : public ::testing::Test {
 protected:
  OpcItemBrowserTest() {
    factory = ComPtr<AddressSpaceFactory>::Share(new AddressSpaceFactory(listings));
    // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
    // REGCLS_MULTIPLEUSE lets one registration serve more than one connection, and the cookie is
    // what the destructor needs to revoke it.
    EXPECT_EQ(CoRegisterClassObject(kServerClsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
  }
  ~OpcItemBrowserTest() override {
    // The frames go before the class object is revoked, so no browser window outlives the server
    // registration. Open also records a null frame, hence the null check. A test that closes a
    // frame itself must clear the list, since this loop reads m_hWnd through the pointer.
    for (COpcItemBrowserExFrame* frame : frames) {
      if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    }
    CoRevokeClassObject(cookie);
  }

  // Only the class ID varies. Host and ProgID are fixed, so each frame gets the same title, and
  // opening again while one is still open gives back that same frame.
  COpcItemBrowserExFrame& Open(const CLSID& clsid = kServerClsid) {
    COpcItemBrowserExFrame* frame =
        COpcItemBrowserExFrame::OpenOpcItemBrowser(&owner, u"localhost", u"Test.Server", clsid, true);
    EXPECT_NE(frame, nullptr);
    frames.push_back(frame);
    return *frame;
  }
  // The texts of the item's children.
  static std::vector<std::u16string> Children(COpcItemBrowserExView& view, HTREEITEM item) {
    std::vector<std::u16string> names;
    CTreeCtrl& tree = view.GetTreeCtrl();
    // The children are collected in tree order, so comparing the vectors checks the order as well
    // as the names.
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child)) {
      const CBrowseNode* node = view.NodeOf(child);
      names.emplace_back(node != nullptr ? static_cast<const WCHAR*>(node->m_name) : u"(placeholder)");
    }
    return names;
  }
  // Gives the first child of that name, or null if there is none. Placeholder rows have no node
  // and so cannot match.
  static HTREEITEM Child(COpcItemBrowserExView& view, HTREEITEM item, const char16_t* name) {
    CTreeCtrl& tree = view.GetTreeCtrl();
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child)) {
      if (view.NodeOf(child) != nullptr && view.NodeOf(child)->m_name == name) return child;
    }
    return nullptr;
  }
  // Works as a click on the item's button, which toggles: on an item that is already open it
  // collapses.
  static bool Expand(COpcItemBrowserExView& view, HTREEITEM item) {
    return nx::ui::user::ClickTreeButton(view.m_hWnd, item);
  }

  // Declared first, so COM is ready before the constructor registers the class object and stays up
  // until the factory pointer has been released.
  nx::com::testing::ComScope com;
  std::atomic<int> listings{0};
  ComPtr<AddressSpaceFactory> factory;
  DWORD cookie = 0;
  nx::ui::testing::RecordingWindow owner;
  std::vector<COpcItemBrowserExFrame*> frames;
};

TEST_F(OpcItemBrowserTest, ListsTheBranchesAndItemsOfTheServerBranchByBranch) {
  COpcItemBrowserExFrame& frame = Open();
  CString title;
  frame.GetWindowText(title);
  EXPECT_EQ(title, u"[localhost] Test.Server");
  // Called directly and not through Open, so the same frame is not recorded twice for the
  // destructor.
  EXPECT_EQ(COpcItemBrowserExFrame::OpenOpcItemBrowser(&owner, u"localhost", u"Test.Server", kServerClsid, true),
            &frame)
      << "the open browser of that title comes to the front";
  COpcItemBrowserExView& view = *frame.GetView();
  const HTREEITEM root = view.GetTreeCtrl().GetRootItem();
  EXPECT_EQ(view.GetTreeCtrl().GetItemText(root), u"Test.Server") << "the root shows the ProgID";

  // The children are read straight after the click, with no message pumping in between, so the
  // fetched branch has to be in the tree by the time Expand returns.
  ASSERT_TRUE(Expand(view, root));
  EXPECT_EQ(Children(view, root), (std::vector<std::u16string>{u"Memory", u"Simulator"}));
  const HTREEITEM simulator = Child(view, root, u"Simulator");
  ASSERT_TRUE(Expand(view, simulator));
  EXPECT_EQ(Children(view, simulator), (std::vector<std::u16string>{u"Functions", u"Registers"}));
  // A branch is identified by its path joined with backslashes, whereas the item Flag further down
  // has an ID with dots.
  EXPECT_EQ(view.NodeOf(Child(view, simulator, u"Registers"))->m_itemId, u"Simulator\\Registers");
  // Another branch right after: every request starts from the root.
  ASSERT_TRUE(Expand(view, Child(view, root, u"Memory")));
  EXPECT_TRUE(Children(view, Child(view, root, u"Memory")).empty()) << "an empty branch expands to nothing";
  const HTREEITEM registers = Child(view, simulator, u"Registers");
  // The previous request went into Memory. If the server's browse position were carried over, this
  // one would look for Registers in the wrong branch.
  ASSERT_TRUE(Expand(view, registers));
  EXPECT_EQ(Children(view, registers), (std::vector<std::u16string>{u"Constant", u"Flag"}))
      << "an item without an ID is left out";
  const CBrowseNode* flag = view.NodeOf(Child(view, registers, u"Flag"));
  EXPECT_EQ(flag->m_itemId, u"Simulator.Registers.Flag");
  EXPECT_EQ(flag->m_dataType, VT_BOOL);
  EXPECT_EQ(flag->m_kind, CBrowseNode::kItem);
  EXPECT_EQ(view.Registry().Find(flag->Key()), flag) << "nodes are known by keys of pointer width";

  // Collapsed and expanded again, a fetched branch is not browsed again; Refresh browses.
  const int before = listings.load();
  // The first click collapses the open branch and the second expands it again. Neither may raise
  // the counter.
  ASSERT_TRUE(Expand(view, registers));
  ASSERT_TRUE(Expand(view, registers));
  EXPECT_EQ(listings.load(), before);
  // Refresh drops the fetched children and puts the placeholder back, so item handles taken from
  // below this branch earlier are no longer usable. The next expansion fetches them anew.
  view.Refresh(registers);
  EXPECT_EQ(Children(view, registers), (std::vector<std::u16string>{u"(placeholder)"}));
  ASSERT_TRUE(Expand(view, registers));
  EXPECT_EQ(listings.load(), before + 2) << "branches and leaves";
  EXPECT_EQ(Children(view, registers), (std::vector<std::u16string>{u"Constant", u"Flag"}));
}

TEST_F(OpcItemBrowserTest, AServerThatCannotBeMadeShowsOneErrorLine) {
  // The fixture does not register this class ID. The browser opens all the same, and the failure
  // appears as a row once the root is expanded.
  COpcItemBrowserExView& view = *Open(kAbsentClsid).GetView();
  const HTREEITEM root = view.GetTreeCtrl().GetRootItem();
  ASSERT_TRUE(Expand(view, root));
  const std::vector<std::u16string> lines = Children(view, root);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            u"Unable to browse server for items.  Please check DCOM security for your server.  (HRESULT = "
            u"0x80040154).");
  // The error row has a node of its own, which is why Children returns its text and not the
  // placeholder. Its kind sets it apart from a real item.
  EXPECT_EQ(view.NodeOf(view.GetTreeCtrl().GetChildItem(root))->m_kind, CBrowseNode::kError);
}

TEST_F(OpcItemBrowserTest, OkPostsTheChosenItemAndCancelPostsNothingChosen) {
  struct Received {
    std::vector<std::u16string> ids;
    bool empty = false;
  };
  Received received;
  class Receiver final : public CWnd {
   public:
    explicit Receiver(Received& into) : m_into(into) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      // The number is the one given to SetNotifyTarget below. Everything else takes the normal
      // window handling.
      if (message != 1025) return CWnd::WindowProc(message, wParam, lParam);
      // Both parameters zero mean that the browser was left without a choice; otherwise wParam
      // points to the vector of chosen nodes.
      if (wParam == 0 && lParam == 0) m_into.empty = true;
      if (const auto* nodes = reinterpret_cast<const std::vector<CBrowseNode*>*>(wParam)) {
        // The IDs are copied as text while the message is handled, so the checks made after the
        // browser has closed do not touch its nodes.
        for (const CBrowseNode* node : *nodes) m_into.ids.emplace_back(static_cast<const WCHAR*>(node->m_itemId));
      }
      return 0;
    }

   private:
    Received& m_into;
  };
  Receiver receiver(received);
  ASSERT_TRUE(receiver.CreateEx(0, u"Static", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));

  COpcItemBrowserExFrame& frame = Open();
  // Kept because the frame may not be used after OK, while IsWindow can still be asked about the
  // bare handle.
  const HWND window = frame.m_hWnd;
  frame.SetNotifyTarget(&receiver, 1025);
  COpcItemBrowserExView& view = *frame.GetView();
  const HTREEITEM root = view.GetTreeCtrl().GetRootItem();
  ASSERT_TRUE(Expand(view, root));
  const HTREEITEM simulator = Child(view, root, u"Simulator");
  ASSERT_TRUE(Expand(view, simulator));
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(view.m_hWnd, simulator));
  EXPECT_FALSE(frame.GetDlgItem(COpcItemBrowserExFrame::kOk)->IsWindowEnabled()) << "a branch is no choice";
  const HTREEITEM functions = Child(view, simulator, u"Functions");
  ASSERT_TRUE(Expand(view, functions));
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(view.m_hWnd, Child(view, functions, u"Ramp")));
  ASSERT_TRUE(nx::ui::user::Click(frame, COpcItemBrowserExFrame::kOk));
  // The result is posted, not sent, so it reaches the receiver only when the queue is pumped.
  nx::ui::PumpMessages();
  EXPECT_EQ(received.ids, (std::vector<std::u16string>{u"Simulator.Functions.Ramp"}));
  EXPECT_FALSE(::IsWindow(window)) << "OK closes the browser";
  frames.clear();  // the frame went with its window

  // The first browser is gone, so the same title now gives a new frame, which needs its own notify
  // target.
  COpcItemBrowserExFrame& again = Open();
  again.SetNotifyTarget(&receiver, 1025);
  // The close is handled before SendMessage returns, but the result still needs the pump that
  // follows.
  again.SendMessage(WM_CLOSE);
  nx::ui::PumpMessages();
  EXPECT_TRUE(received.empty) << "the close box is Cancel";
  frames.clear();
  // The window is destroyed while the receiver is still whole. Once CWnd's own destructor runs,
  // the WindowProc override is no longer reached.
  receiver.DestroyWindow();
}

}  // namespace
}  // namespace nx::tablogger
