#!/usr/bin/python3
# A pymodbus 3.0 server for the Modbus client tests: mb_server.py tcp|udp <address> <port>.
# Unit 1 only; holding registers 100 + i, input registers 1000 + i, from address 0.
import sys
from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext, ModbusServerContext
from pymodbus.server import StartTcpServer, StartUdpServer
from pymodbus.transaction import ModbusSocketFramer

block = lambda values: ModbusSequentialDataBlock(0, values)
slave = ModbusSlaveContext(hr=block([100 + i for i in range(100)]), ir=block([1000 + i for i in range(100)]),
                           co=block([True, False] * 50), di=block([False, True] * 50), zero_mode=True)
context = ModbusServerContext(slaves={1: slave}, single=False)
if sys.argv[1] == "tcp":
    StartTcpServer(context=context, address=(sys.argv[2], int(sys.argv[3])))
else:
    StartUdpServer(context=context, framer=ModbusSocketFramer, address=(sys.argv[2], int(sys.argv[3])))
