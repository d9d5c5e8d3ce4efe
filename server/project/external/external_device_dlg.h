// CExternalDeviceDlg: a free-standing window with the tree of the project's channels, their
// devices and the devices' tag groups, for an external configuration client to place in its
// own user interface. The device view makes it and forwards its refreshes, batches and the
// objects added, changed and deleted; the window sends its commands to the main window and
// the device view, so that every edit goes through the same commands, undo records and
// notifications as in the device view.
//
// Items carry their object (item data); an item with data 0 is a placeholder: the only root
// item of a project without channels ("add a channel"), or the only child of a channel
// without devices ("add a device"). Item texts are asked for when shown, so an item always
// shows its object's current name; items are kept in the tables' order, by name.
//
// User-interface thread only.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"

class CChannel;
class CProject;
class CTableObj;

namespace nx::project::external {

// What the window asks of the device view that made it.
class DeviceViewLink {
 public:
  virtual ~DeviceViewLink() = default;
  // The device view's New Channel command.
  virtual void NewChannel() = 0;
  // Selects the channel in the device view and starts its New Device command.
  virtual void NewDevice(CChannel* channel) = 0;
  // Selects the object (null: nothing) in the device view and makes that view the main
  // window's active view, so that the main window's commands act on it.
  virtual void SelectObject(CTableObj* object) = 0;
};

class CExternalDeviceDlg final : public CDialog {
 public:
  // The main window's commands the window sends.
  enum Command : UINT {
    kCommandDelete = 40006,
    kCommandProperties = 40007,
    kCommandNewChannel = 40019,
    kCommandNewDevice = 40021,
    kCommandCopy = 57634,
    kCommandCut = 57635,
    kCommandPaste = 57637,
  };
  // Images of the image list.
  enum Image : int {
    kImageChannel = 0,
    kImageDevice = 1,
    kImageGroup = 2,
    kImageOpenGroup = 3,
    kImageStoppedChannel = 4,
    kImageIdleDevice = 5,
    kImageAddChannel = 6,
    kImageAddDevice = 7,
  };

  // Makes the modeless window at once, owned by `parent` (the device view).
  CExternalDeviceDlg(CProject& project, DeviceViewLink& view, CWnd* parent);
  ~CExternalDeviceDlg() override;

  // Builds the tree anew from the project (the root placeholder alone without channels).
  void Refresh();
  // Empties the tree down to the root placeholder.
  void DeleteAllItems();
  // A batch of changes: no drawing until it ends, and added objects are not selected.
  void SetBatchUpdate(bool on);
  void OnObjectAdded(CTableObj* object);
  // Inserts the object's item again (with what is below it), selected.
  void OnObjectChanged(CTableObj* object);
  void OnObjectDeleted(CTableObj* object);

  CTreeCtrl& GetTree() { return m_tree; }
  // The item of a channel, device or tag group, found by its name along its owners; null
  // for other objects and objects not shown.
  HTREEITEM FindItem(CTableObj* object);

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HTREEITEM AddItem(CTableObj* object, bool select);
  HTREEITEM InsertObject(CTableObj* object, HTREEITEM parent);
  void AddChildren(CTableObj* object, HTREEITEM item);
  HTREEITEM AddPlaceholder(HTREEITEM parent);
  void RemovePlaceholder(HTREEITEM parent);
  CTableObj* ObjectOf(HTREEITEM item) const;
  HTREEITEM FindChild(HTREEITEM parent, CTableObj* object);
  int ImageOf(CTableObj* object, bool selected) const;
  bool MayChangeProject() const;
  // True (after bringing it to the front) while a modal dialog of the main window is open.
  bool ModalDialogOpen();
  void SendCommand(UINT command);
  void Repaint();

  // The tree's notifications and the context menu.
  void SupplyText(NMHDR* header);
  void OnClick();
  void OnDoubleClick();
  void OnSelectionChanged();
  void ShowContextMenu();

  CProject& m_project;
  DeviceViewLink& m_view;
  CTreeCtrl m_tree;
  CImageList m_images;
  CString m_text;  // the text last supplied to the tree
  bool m_batch = false;
};

}  // namespace nx::project::external
