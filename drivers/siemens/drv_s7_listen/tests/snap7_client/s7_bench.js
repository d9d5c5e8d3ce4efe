// node-snap7's S7 server and clients for the S7 listener's benchmark.
//   node s7_bench.js serve PORT             node-snap7's S7Server on 127.0.0.1:PORT with data
//                                           block 1 (1024 bytes) until SIGTERM; prints "ready"
//                                           once listening
//   node s7_bench.js clients PORT N MS      N S7Clients connected to rack 0, slot 2 of
//                                           127.0.0.1:PORT, each reading DB1 bytes 0-63 in one
//                                           job after another for MS ms; prints the jobs
//                                           answered, or "failed"
// The clients run at once in the thread pool (UV_THREADPOOL_SIZE, set by the caller to N).
'use strict';
const snap7 = require('node-snap7');

const [mode, port] = process.argv.slice(2);

function serve() {
  const server = new snap7.S7Server();
  server.RegisterArea(server.srvAreaDB, 1, Buffer.alloc(1024, 0x5A));
  server.SetParam(server.LocalPort, Number(port));
  if (!server.StartTo('127.0.0.1')) {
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

function clients(count, ms) {
  const all = [];
  for (let i = 0; i < count; ++i) {
    const client = new snap7.S7Client();
    client.SetParam(client.RemotePort, Number(port));
    if (!client.ConnectTo('127.0.0.1', 0, 2)) {
      console.log('failed');
      process.exit(1);
    }
    all.push(client);
  }
  let jobs = 0;
  let running = count;
  const end = Date.now() + ms;
  const next = (client) => {
    if (Date.now() >= end) {
      client.Disconnect();
      if (--running === 0) console.log(String(jobs));
      return;
    }
    client.DBRead(1, 0, 64, (error) => {
      if (!error) ++jobs;
      next(client);
    });
  };
  for (const client of all) next(client);
}

if (mode === 'serve') serve();
else clients(Number(process.argv[4]), Number(process.argv[5]));
