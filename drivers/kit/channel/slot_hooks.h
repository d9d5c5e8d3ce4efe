// The slot hooks of a driver whose channel objects are the kit's (channel_object.h):
// NX_KIT_SLOT_HOOKS(table[, args...]) defines drv_CreateChannel, which makes the object in the
// table's lowest free slot with its ChannelSlot and `args` (expressions read at each creation),
// and the five hooks that forward to the object in a slot (NX_FORWARD_SLOT_OPERATIONS).
// NX_KIT_SLOT_HOOKS_BUT_DECODING(table[, args...]) defines all of them but drv_DecodeTagValue,
// which the driver defines itself outside the table's lock
// (NX_FORWARD_SLOT_OPERATIONS_BUT_DECODING says when).
#pragma once

#include "drivers/kit/channel/channel_object.h"
#include "drivers/vallib_3/channel_table.h"

#define NX_KIT_CREATE_CHANNEL_HOOK(table, ...)                                             \
  int drv_CreateChannel(CChannelContext* context, CChannel* channel) {                     \
    return ::nx::kit::CreateChannel((table), context, channel __VA_OPT__(, ) __VA_ARGS__); \
  }

#define NX_KIT_SLOT_HOOKS(table, ...)                          \
  NX_KIT_CREATE_CHANNEL_HOOK(table __VA_OPT__(, ) __VA_ARGS__) \
  NX_FORWARD_SLOT_OPERATIONS(table)

#define NX_KIT_SLOT_HOOKS_BUT_DECODING(table, ...)             \
  NX_KIT_CREATE_CHANNEL_HOOK(table __VA_OPT__(, ) __VA_ARGS__) \
  NX_FORWARD_SLOT_OPERATIONS_BUT_DECODING(table)
