// node-snap7's S7 server and client as the Ethernet S7 driver's peer.
//   node s7_peer.js serve ADDRESS PORT   serves data block 1 (48 bytes), flags, inputs, outputs,
//                                        counters and timers until SIGTERM; prints "ready" once
//                                        listening. A client of any model (rack, slot or TSAP)
//                                        is served the same areas.
//   node s7_peer.js read ADDRESS PORT    prints each of those areas as the client reads them,
//                                        one line of hexadecimal bytes each
//   node s7_peer.js bench ADDRESS PORT MS  reads word 0 of data blocks 2 to 19 in one request
//                                        after another for MS ms; prints the items read and
//                                        the CPU milliseconds it took
// Data blocks 2 to 19 hold 32 bytes each.
'use strict';
const snap7 = require('node-snap7');

const [mode, address, port] = process.argv.slice(2);

function serve() {
  const server = new snap7.S7Server();
  // Words and a real, then an S7 string of at most 10 characters ("Hello") at 16 and 8
  // characters at 28.
  const db1 = Buffer.alloc(48, 0);
  Buffer.from([0x12, 0x34, 0x00, 0x01, 0x86, 0xA0, 0x41, 0x20, 0x00, 0x00]).copy(db1, 0);
  Buffer.from([10, 5, 0x48, 0x65, 0x6C, 0x6C, 0x6F]).copy(db1, 16);
  Buffer.from('ABCDEFGH', 'latin1').copy(db1, 28);
  server.RegisterArea(server.srvAreaDB, 1, db1);
  for (let number = 2; number <= 19; ++number) server.RegisterArea(server.srvAreaDB, number, Buffer.alloc(32, number));
  server.RegisterArea(server.srvAreaMK, Buffer.from([0x02, 0, 0, 0, 0, 0, 0, 0]));
  server.RegisterArea(server.srvAreaPE, Buffer.from([0x5A, 0, 0, 0]));
  server.RegisterArea(server.srvAreaPA, Buffer.from([0xA5, 0, 0, 0]));
  server.RegisterArea(server.srvAreaCT, Buffer.from([0x01, 0x23, 0, 0, 0, 0, 0, 0]));
  server.RegisterArea(server.srvAreaTM, Buffer.from([0x21, 0x23, 0, 0, 0, 0, 0, 0]));
  server.SetParam(server.LocalPort, Number(port));
  if (!server.StartTo(address)) {
    console.log('failed');
    process.exit(1);
  }
  console.log('ready');
  process.on('SIGTERM', () => {
    server.Stop();
    process.exit(0);
  });
  setInterval(() => {}, 1000);
}

function read() {
  const client = new snap7.S7Client();
  client.SetParam(client.RemotePort, Number(port));
  if (!client.ConnectTo(address, 0, 2)) {
    console.log('failed ' + client.ErrorText(client.LastError()));
    process.exit(1);
  }
  const lines = [client.DBRead(1, 0, 48), client.MBRead(0, 8), client.EBRead(0, 4), client.ABRead(0, 4),
                 client.CTRead(0, 1), client.TMRead(0, 1)];
  for (const bytes of lines) console.log(bytes ? bytes.toString('hex') : 'failed');
  client.Disconnect();
}

function bench(ms) {
  const client = new snap7.S7Client();
  client.SetParam(client.RemotePort, Number(port));
  if (!client.ConnectTo(address, 0, 2)) {
    console.log('failed');
    process.exit(1);
  }
  const items = [];
  for (let number = 2; number <= 19; ++number) {
    items.push({Area: client.S7AreaDB, WordLen: client.S7WLByte, DBNumber: number, Start: 0, Amount: 2});
  }
  const cpu = process.cpuUsage();
  const end = Date.now() + ms;
  let read = 0;
  while (Date.now() < end) {
    const result = client.ReadMultiVars(items);
    if (result) read += result.filter(item => item.Result === 0).length;
  }
  const used = process.cpuUsage(cpu);
  console.log(read + ' ' + Math.round((used.user + used.system) / 1000));
  client.Disconnect();
}

if (mode === 'serve') serve();
else if (mode === 'bench') bench(Number(process.argv[5]));
else read();
