// omron-fins as a test peer: over UDP (or, with "tcp", FINS/TCP) to HOST:PORT, writes each
// ADDRESS=VALUE given, then reads COUNT words (or bits, of a bit address such as CIO5.3) from
// each ADDRESS given and reads each list of addresses given with one multiple memory area read,
// and prints one JSON line:
// {"writeOk": bool, "readOk": bool, "values": {address: [values]}, "endCodes": {address: code},
//  "agree": bool}, with "error" when a client failed. A read's end code is the controller's
// ("0000" when it served it); a read answered with another has no values.
// With clients:N, N clients connect, and once all are connected each does the same writes and
// reads at the same time as the others; "agree" says whether they all read the same, and the
// values and end codes are the first client's.
// With bench:ADDRESS:COUNT:MS it reads COUNT words from ADDRESS one read after the other for MS
// milliseconds instead, and prints {"reads": n}.
// usage: node client.js HOST PORT [tcp] [clients:N] [write:ADDRESS=VALUE]... [read:ADDRESS:COUNT]...
//        [multi:ADDRESS,ADDRESS...]...
//        node client.js HOST PORT bench:ADDRESS:COUNT:MS
const fins = require('omron-fins');

const [host, port, ...ops] = process.argv.slice(2);
const writes = ops.filter((op) => op.startsWith('write:')).map((op) => op.slice(6).split('='));
const reads = ops
  .filter((op) => op.startsWith('read:') || op.startsWith('multi:'))
  .map((op) => (op.startsWith('read:') ? { key: op.slice(5).split(':')[0], count: Number(op.split(':')[2]) } : { key: op.slice(6), list: op.slice(6).split(',') }));
const clientsOp = ops.find((op) => op.startsWith('clients:'));
const clientCount = clientsOp ? Number(clientsOp.slice(8)) : 1;
const result = { writeOk: true, readOk: true, values: {}, endCodes: {}, agree: true };
const finish = () => {
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
};
setTimeout(() => {
  result.readOk = false;
  result.error = 'timed out';
  finish();
}, 10000);

const protocol = ops.includes('tcp') ? 'tcp' : 'udp';
const clients = [];
for (let i = 0; i < clientCount; ++i) {
  const client = fins.FinsClient(Number(port), host, { protocol, timeout: 2000, DA1: 10, SA1: 20 + i });
  client.on('error', (err) => {
    result.writeOk = result.readOk = false;
    result.error = String(err);
    finish();
  });
  clients.push(client);
}

const done = (err, msg) => !err && msg && !msg.error && !msg.timeout;
// One client's writes, then its reads; what it read, by address.
const run = (client) =>
  new Promise((resolve) => {
    const got = { values: {}, endCodes: {} };
    const readNext = (i) => {
      if (i === reads.length) return resolve(got);
      const { key, count, list } = reads[i];
      const take = (err, msg) => {
        if (!done(err, msg)) result.readOk = false;
        else {
          got.endCodes[key] = msg.response.endCode;
          if (msg.response.endCode === '0000') got.values[key] = msg.response.values;
        }
        readNext(i + 1);
      };
      if (list) client.readMultiple(list, take);
      else client.read(key, count, take);
    };
    const writeNext = (i) => {
      if (i === writes.length) return readNext(0);
      const [address, value] = writes[i];
      client.write(address, Number(value), (err, msg) => {
        if (!done(err, msg) || msg.response.endCode !== '0000') result.writeOk = false;
        writeNext(i + 1);
      });
    };
    writeNext(0);
  });

const bench = ops.find((op) => op.startsWith('bench:'));
const benchReads = (client) => {
  const [address, count, ms] = bench.slice(6).split(':');
  const end = Date.now() + Number(ms);
  let reads = 0;
  const next = () => {
    if (Date.now() >= end) {
      process.stdout.write(JSON.stringify({ reads }) + '\n');
      process.exit(0);
    }
    client.read(address, Number(count), (err, msg) => {
      if (done(err, msg)) ++reads;
      next();
    });
  };
  next();
};

// A client counts as connected only once its 'open' handlers have run.
Promise.all(clients.map((client) => new Promise((resolve) => client.on('open', () => setImmediate(resolve))))).then(
  async () => {
    if (bench) return benchReads(clients[0]);
    const all = await Promise.all(clients.map(run));
    result.values = all[0].values;
    result.endCodes = all[0].endCodes;
    result.agree = all.every((got) => JSON.stringify(got) === JSON.stringify(all[0]));
    finish();
  },
);
