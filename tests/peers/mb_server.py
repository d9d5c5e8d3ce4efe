#!/usr/bin/python3
# A pymodbus 3.0 server for the Modbus client tests, either on an address of its own,
#   mb_server.py tcp|udp <address> <port>
# or on the bound socket (listening, for tcp) the caller passes as descriptor <fd>, so that
# the caller knows the port before the server starts and no one else can take it:
#   mb_server.py tcp|udp <fd>
# or on a serial line in Modbus ASCII or RTU (9600 baud, 8N1, as pseudo-terminals take it):
#   mb_server.py ascii|rtu <device>
# Units 0 and 1, one device; holding registers 100 + i, input registers 1000 + i, from address 0.
import asyncio
import socket
import sys
from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext, ModbusServerContext
from pymodbus.server import StartSerialServer
from pymodbus.server.async_io import ModbusTcpServer, ModbusUdpServer
from pymodbus.transaction import ModbusAsciiFramer, ModbusRtuFramer, ModbusSocketFramer

block = lambda values: ModbusSequentialDataBlock(0, values)
slave = ModbusSlaveContext(hr=block([100 + i for i in range(100)]), ir=block([1000 + i for i in range(100)]),
                           co=block([True, False] * 50), di=block([False, True] * 50), zero_mode=True)
context = ModbusServerContext(slaves={0: slave, 1: slave}, single=False)


async def serve(protocol, address, sock):
    if protocol == "tcp":
        server = ModbusTcpServer(context, framer=ModbusSocketFramer, address=address)
    else:
        server = ModbusUdpServer(context, framer=ModbusSocketFramer, address=address)
    if sock is not None:
        # The socket replaces the address the server would bind.
        server.address = (None, None)
        server.factory_parms = {"sock": sock}
    await server.serve_forever()


if sys.argv[1] in ("ascii", "rtu"):
    StartSerialServer(context=context, framer=ModbusAsciiFramer if sys.argv[1] == "ascii" else ModbusRtuFramer,
                      port=sys.argv[2], baudrate=9600, bytesize=8, parity="N", stopbits=1, timeout=0.1)
elif len(sys.argv) == 3:
    asyncio.run(serve(sys.argv[1], None, socket.socket(fileno=int(sys.argv[2]))))
else:
    asyncio.run(serve(sys.argv[1], (sys.argv[2], int(sys.argv[3])), None))
