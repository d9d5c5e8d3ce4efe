// The table of the net-snmp calls the driver binds by name, typed from the library's own
// headers (the trap receiver's calls, which have no installed header, are declared here).
#pragma once

// The library's configuration first, then what depends on it.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/fd_event_manager.h>
// clang-format on

extern "C" {
struct netsnmp_trapd_handler_s;
using netsnmp_trapd_handler = netsnmp_trapd_handler_s;
using Netsnmp_Trap_Handler = int(netsnmp_pdu* pdu, netsnmp_transport* transport, netsnmp_trapd_handler* handler);
// The trap receiver's handler record; the driver sets its authorisation types.
struct netsnmp_trapd_handler_s {
  oid* trapoid;
  int trapoid_len;
  char* token;
  char* format;
  int version;
  int authtypes;
  int flags;
  Netsnmp_Trap_Handler* handler;
  void* handler_data;
  netsnmp_trapd_handler* nexth;
  netsnmp_trapd_handler* prevt;
  netsnmp_trapd_handler* nextt;
};
netsnmp_trapd_handler* netsnmp_add_global_traphandler(int list, Netsnmp_Trap_Handler* handler);
netsnmp_trapd_handler* netsnmp_add_default_traphandler(Netsnmp_Trap_Handler* handler);
void snmptrapd_register_configs(void);
int snmp_input(int op, netsnmp_session* session, int reqid, netsnmp_pdu* pdu, void* magic);
}

// Every name the driver binds, in binding order.
#define NX_SNMP_CALLS(X)               \
  X(get_tree)                          \
  X(get_tree_head)                     \
  X(snmp_parse_oid)                    \
  X(netsnmp_transport_open_server)     \
  X(snmp_sess_init)                    \
  X(snmp_close)                        \
  X(snmp_send)                         \
  X(snmp_sess_perror)                  \
  X(snmp_add)                          \
  X(snmp_input)                        \
  X(run_alarms)                        \
  X(snmp_read)                         \
  X(netsnmp_external_event_info)       \
  X(snmp_select_info)                  \
  X(netsnmp_add_default_traphandler)   \
  X(netsnmp_ds_toggle_boolean)         \
  X(netsnmp_ds_register_config)        \
  X(netsnmp_add_global_traphandler)    \
  X(read_all_mibs)                     \
  X(snmptrapd_register_configs)        \
  X(netsnmp_set_mib_directory)         \
  X(snmp_disable_log)                  \
  X(snmp_shutdown)                     \
  X(snprint_objid)                     \
  X(snmp_errstring)                    \
  X(snmp_fix_pdu)                      \
  X(snmp_add_null_var)                 \
  X(snmp_pdu_create)                   \
  X(snmp_add_var)                      \
  X(init_snmp)                         \
  X(init_mib)                          \
  X(netsnmp_ds_set_boolean)            \
  X(netsnmp_ds_set_string)             \
  X(netsnmp_register_loghandler)       \
  X(snmp_free_pdu)                     \
  X(snmp_open_ex)                      \
  X(snmp_timeout)                      \
  X(snmp_api_errstring)                \
  X(snmp_sess_pointer)                 \
  X(netsnmp_ds_set_int)                \
  X(netsnmp_ds_get_int)                \
  X(netsnmp_sprint_realloc_objid_tree) \
  X(generate_Ku)                       \
  X(snmp_pdu_add_variable)

namespace nx::snmp {

// The callback of the driver's sessions: queues a copy of what net-snmp reports for the
// session whose id is the callback's magic (netsnmp_library.cpp).
int QueueSessionEvent(int operation, netsnmp_session* session, int requestId, netsnmp_pdu* pdu, void* magic);

struct NetSnmpCalls {
#define NX_SNMP_CALL_MEMBER(name) decltype(&::name) name = nullptr;
  NX_SNMP_CALLS(NX_SNMP_CALL_MEMBER)
#undef NX_SNMP_CALL_MEMBER
};

}  // namespace nx::snmp
