// The slot hooks of a driver whose channels are Modbus TCP channel objects:
// NX_MODBUS_TCP_SLOT_HOOKS(table, dialect) defines them over a CDriverChannelTable of
// CModbusTcpChannel and the driver's dialect. Channels are created with the dialect; a tick and
// an ask for tag generation reach the channel object under the table's lock; the byte hook does
// nothing (the channel's sockets receive on its event loop).
//
// drv_DecodeTagValue takes no lock: it runs on the thread that completes a block read, which
// may hold a channel object's lock, and needs nothing but the record.
#pragma once

#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/vallib_3/channel_table.h"

#define NX_MODBUS_TCP_SLOT_HOOKS(table, dialect)                                                                    \
  int drv_CreateChannel(CChannelContext* context, CChannel* channel) {                                              \
    return (table).Create(context, channel, (dialect));                                                             \
  }                                                                                                                 \
  void drv_DeleteChannel(int slot) { (table).Delete(slot); }                                                        \
  void drv_Tick(int slot, DWORD elapsedMs) {                                                                        \
    (table).With(slot, [elapsedMs](nx::modbus::CModbusTcpChannel& channel) { channel.OnTick(elapsedMs); });         \
  }                                                                                                                 \
  void drv_ReceiveByte(int, BYTE, DWORD) {}                                                                         \
  void drv_DecodeTagValue(int, CScanTag* record) {                                                                  \
    if (record != nullptr) nx::modbus::DecodeBlockMember(*record, (dialect));                                       \
  }                                                                                                                 \
  void drv_AutoGenerateTagDatabase(int slot, CDevice* device) {                                                     \
    (table).With(slot, [device](nx::modbus::CModbusTcpChannel& channel) { channel.SetPendingGeneration(device); }); \
  }
