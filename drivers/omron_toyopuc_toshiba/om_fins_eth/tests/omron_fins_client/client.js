// omron-fins as a test peer: over UDP (or, with "tcp", FINS/TCP) to HOST:PORT, writes each
// ADDRESS=VALUE given, then reads
// COUNT words from each ADDRESS given, and prints one JSON line:
// {"writeOk": bool, "readOk": bool, "values": {address: [words]}}, with "error" when the client
// failed.
// With bench:ADDRESS:COUNT:MS it reads COUNT words from ADDRESS one read after the other for MS
// milliseconds instead, and prints {"reads": n}.
// usage: node client.js HOST PORT [tcp] [write:ADDRESS=VALUE]... [read:ADDRESS:COUNT]...
//        node client.js HOST PORT bench:ADDRESS:COUNT:MS
const fins = require('omron-fins');

const [host, port, ...ops] = process.argv.slice(2);
const writes = ops.filter((op) => op.startsWith('write:')).map((op) => op.slice(6).split('='));
const reads = ops.filter((op) => op.startsWith('read:')).map((op) => op.slice(5).split(':'));
const result = { writeOk: true, readOk: true, values: {} };
const finish = () => {
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
};
setTimeout(() => {
  result.readOk = false;
  finish();
}, 10000);

const protocol = ops.includes('tcp') ? 'tcp' : 'udp';
const client = fins.FinsClient(Number(port), host, { protocol, timeout: 2000, DA1: 10, SA1: 20 });
client.on('error', (err) => {
  result.writeOk = result.readOk = false;
  result.error = String(err);
  finish();
});

const readNext = (i) => {
  if (i === reads.length) return finish();
  const [address, count] = reads[i];
  client.read(address, Number(count), (err, msg) => {
    if (err || msg.error || msg.timeout) result.readOk = false;
    else result.values[address] = msg.response.values;
    readNext(i + 1);
  });
};
const writeNext = (i) => {
  if (i === writes.length) return readNext(0);
  const [address, value] = writes[i];
  client.write(address, Number(value), (err, msg) => {
    if (err || msg.error || msg.timeout) result.writeOk = false;
    writeNext(i + 1);
  });
};
const bench = ops.find((op) => op.startsWith('bench:'));
const benchReads = () => {
  const [address, count, ms] = bench.slice(6).split(':');
  const end = Date.now() + Number(ms);
  let reads = 0;
  const next = () => {
    if (Date.now() >= end) {
      process.stdout.write(JSON.stringify({ reads }) + '\n');
      process.exit(0);
    }
    client.read(address, Number(count), (err, msg) => {
      if (!err && !msg.error && !msg.timeout) ++reads;
      next();
    });
  };
  next();
};
// The client counts as connected only once its 'open' handlers have run.
client.on('open', () => setImmediate(() => (bench ? benchReads() : writeNext(0))));
