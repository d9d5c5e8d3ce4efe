#!/usr/bin/python3
# A pymodbus 3.0 serial server speaking Modbus ASCII for the ASCII framing's peer test:
#   mb_ascii_server.py <device>
# Unit 1 only; holding registers 100 + i, input registers 1000 + i, coils alternating from on.
import sys
from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext, ModbusServerContext
from pymodbus.server import StartSerialServer
from pymodbus.transaction import ModbusAsciiFramer

block = lambda values: ModbusSequentialDataBlock(0, values)
slave = ModbusSlaveContext(hr=block([100 + i for i in range(100)]), ir=block([1000 + i for i in range(100)]),
                           co=block([True, False] * 50), di=block([False, True] * 50), zero_mode=True)
context = ModbusServerContext(slaves={1: slave}, single=False)
StartSerialServer(context=context, framer=ModbusAsciiFramer, port=sys.argv[1],
                  baudrate=9600, bytesize=8, parity="N", stopbits=1, timeout=0.1)
