// CDeviceView: the channel and device tree of the main window. Every channel of the project
// at the root, each channel's devices below it and each device's tag groups (and their
// sub-groups) below the device; tags are the tag view's. Two placeholders stand in for what
// is missing: the only root item of a project without channels, and the only child of a
// channel without devices; a click on one starts the New Channel or New Device command.
//
// Each object item carries its object as item data, and the object's parameter word holds
// the item, so that the object the project reports is found at once. Texts and images are
// asked for when shown. An item's expanded state is kept in its object's selection flag, so
// the project file remembers which branches were open. The tree changes only when the
// project reports added, changed and removed objects (relayed by the main frame). Where the
// edition or the registry asks for it, the view also keeps the external device window, which
// mirrors the tree for an external configuration client.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"
#include "server/project/external/external_device_dlg.h"

class CChannel;
class CMenu;
class CDevice;
class CProject;
class CTableObj;

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::main_window {

class CTreeDropTarget;

class CDeviceView : public CTreeView {
 public:
  // The images of the image list (bitmap 410), the external device view's.
  using Image = nx::project::external::CExternalDeviceDlg::Image;

  // The edition code says whether the external device window is always made.
  CDeviceView(CProject& project, nx::project::editing::CProjectEditor& editor, int editionCode);
  ~CDeviceView() override;

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // Builds the tree anew from the project; empties it down to the root placeholder.
  void Refresh();
  void Clear();
  // A bulk insertion: no drawing, and added objects are not selected, until it ends.
  void SetBatchUpdate(bool on);

  // The object of the selected item; null for none or a placeholder.
  CTableObj* GetSelectedItemData() const;
  // The channel, or the device, within which the selection lies (tag groups lead up to
  // their device); null when there is none.
  CChannel* GetSelectedChannel() const;
  CDevice* GetSelectedDevice() const;
  // Selects the object's item (null: nothing).
  void SelectObject(CTableObj* object);
  // The item of a shown object, or null.
  HTREEITEM FindItem(CTableObj* object) const;

  // The external device window, while there is one.
  nx::project::external::CExternalDeviceDlg* GetExternalDeviceWindow() const { return m_external.get(); }

  // Told the selected object (null for none or a placeholder) whenever the selection changes.
  void SetSelectionListener(std::function<void(CTableObj*)> listener) { m_selectionListener = std::move(listener); }

  // Fills the context menu for a point on the screen: New Channel (and Paste of a channel)
  // off the items; the commands of the channel, device or tag group when the point is on the
  // selected one; nothing on another item or a placeholder. Texts are those of `mainMenu`.
  void BuildContextMenu(CMenu& popup, HMENU mainMenu, POINT screenPoint) const;
  // The middle of the selected item's label on the screen, where a context menu asked for
  // from the keyboard opens; false without a selected item.
  bool SelectedItemPoint(POINT& screenPoint) const;

  // The commands started from the placeholders and the main window.
  void NewChannel();
  void NewDevice();
  // A tag group below the selected device or tag group.
  void NewTagGroup();
  // Deletes the selected channel, device or tag group inside an undo record, after asking
  // when deletions are confirmed.
  void DeleteSelected();
  // The selected channel, device or tag group onto the clipboard; Cut also deletes it inside
  // an undo record.
  void CopySelected();
  void CutSelected();
  // Adds what the clipboard holds (a channel; a device of the selected channel's driver; a
  // tag group or tags below the selected device or group) inside an undo record.
  void Paste();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // What the external device window asks of the view: its New Channel and New Device
  // commands, and the selection of an object with the view made the main window's active one.
  class ExternalLink final : public nx::project::external::DeviceViewLink {
   public:
    explicit ExternalLink(CDeviceView& view) : m_view(view) {}
    void NewChannel() override;
    void NewDevice(CChannel* channel) override;
    void SelectObject(CTableObj* object) override;

   private:
    CDeviceView& m_view;
  };

  // The external device window is made for its edition, or when the registry value
  // "CreateExternalDeviceView" is there and not 0.
  bool WantsExternalDeviceWindow() const;
  // The tree paints itself; then each shown placeholder's text is drawn again in the colour
  // that tells whether a click on it acts.
  void OnPaint();
  // The messages the main frame relays: objects added, changed, removed and to select, and
  // the bulk-update bracket.
  void HandleProjectMessages();
  HTREEITEM InsertObjectTree(CTableObj* object, bool select);
  HTREEITEM InsertPlaceholder(HTREEITEM parent);
  void RemovePlaceholder(HTREEITEM parent);
  void OnObjectAdded(CTableObj* object);
  void OnObjectChanged(CTableObj* object);
  void OnObjectRemoved(CTableObj* object);
  void SupplyDisplay(TVITEMW& item) const;
  int ImageOf(CTableObj* object) const;
  void OnClick();
  void OnDoubleClick();
  void OnExpanded(const NMTREEVIEWW& notice);
  // Drags a device or tag group (not a channel, not a placeholder) with the right to change
  // the project.
  void OnBeginDrag(const NMTREEVIEWW& notice);
  bool OnChar(WPARAM key);
  // Asks the main window for the context menu of the selected item, at its label's centre.
  void PostContextMenu(CWnd& frame);
  // Runs the command of a placeholder item (New Channel at the root, New Device below a
  // channel).
  void RunPlaceholder(HTREEITEM item);
  // Runs an add inside an undo record of kind add, kept when the add returns nonzero.
  template <typename Add>
  void AddInUndoRecord(Add add);
  void Redraw(bool on);
  // Adds a pasted channel, device or tag group below the parent (null for a channel) inside
  // an undo record; true when the project took it.
  bool AddPasted(CTableObj* parent, std::unique_ptr<CTableObj> object);

  CProject& m_project;
  nx::project::editing::CProjectEditor& m_editor;
  CImageList m_images;
  std::unique_ptr<CTreeDropTarget> m_dropTarget;
  CString m_text;  // the text last supplied to the tree
  bool m_batch = false;
  std::function<void(CTableObj*)> m_selectionListener;
  int m_editionCode;
  ExternalLink m_externalLink{*this};
  std::unique_ptr<nx::project::external::CExternalDeviceDlg> m_external;
};

}  // namespace nx::ui::main_window
