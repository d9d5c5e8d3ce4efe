// The project's table of channels. It makes, copies and loads channels, reads the channel
// list of a legacy ".kdp" project, starts and stops every channel, and adds a new channel to
// the project with its checks, its wizard and its notifications. It is the directory through
// which the server callbacks find a driver's channels.
#pragma once

#include <vector>

#include "common/tables/table.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/channel_directory.h"

class CChannel;
class CDriver;
class CWnd;

namespace nx::bytes {
class ByteReader;
}

class CChannelTable : public CTable, public nx::model::host::ChannelDirectory {
 public:
  CChannelTable();
  ~CChannelTable() override;

  std::vector<nx::model::host::DriverChannel> ListChannels() override;

  // A new channel with the default settings; null when it cannot be made.
  CTableObj* CreateRecord() override;
  // The base loads, then the internal aliases of the loaded channel's internal groups.
  int LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) override;
  int LoadRecord(CFile* file, int index) override;
  // A copy of the channel at the index; null outside the table or when it cannot be made.
  CTableObj* CopyRecord(int index) const override;

  // Start or stop every channel in table order.
  void Start();
  void Stop();

  // Reads `count` channels of a legacy archive of that version. 1 read; 0 at the first channel
  // that fails, the channels before it staying in the table.
  int LoadKDP(nx::bytes::ByteReader& archive, UINT version, int count);

  // Adds a channel: a given one under a name unique in the table (interactively, within the
  // driver's number of channels and after its property sheet); without one the new-channel
  // wizard makes it for the driver. The channel then starts. `name`, when given, receives
  // its name. 1 added, 0 refused or cancelled (a given channel then stays the caller's).
  int AddChannel(CChannel* channel, bool interactive, CWnd* parent, CDriver* driver, CString* name);
  // Shows the channel's property sheet until the user closes it.
  void EditChannel(CChannel* channel, CWnd* parent);

 private:
  // Whether the driver already serves the most channels it allows in this table.
  bool IsDriverFull(CDriver* driver) const;
  // The alias map's internal aliases of the channel's internal groups.
  static void CreateGroupAliases(CChannel* channel);
  int AddChannelUnguarded(CChannel* channel, bool interactive, CWnd* parent, CDriver* driver, CString* name);
};
