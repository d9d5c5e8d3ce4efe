// nodepccc as a test peer: connects to HOST:PORT (EtherNet/IP with PCCC), writes each
// ADDRESS=VALUE given, then reads each ADDRESS given, and prints one JSON line:
// {"writeOk": bool, "readOk": bool, "values": {address: value}}.
// usage: node client.js HOST PORT [write:ADDRESS=VALUE]... [read:ADDRESS]...
const NodePCCC = require('nodepccc');

const [host, port, ...ops] = process.argv.slice(2);
const writes = ops.filter((op) => op.startsWith('write:')).map((op) => op.slice(6).split('='));
const reads = ops.filter((op) => op.startsWith('read:')).map((op) => op.slice(5));

const conn = new NodePCCC({ silent: true });
const result = { writeOk: true, readOk: true, values: {} };
const finish = () => {
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
};
setTimeout(() => {
  result.readOk = false;
  finish();
}, 10000);

const readAll = () => {
  if (reads.length === 0) return finish();
  conn.addItems(reads);
  conn.readAllItems((bad, values) => {
    result.readOk = !bad;
    result.values = values;
    finish();
  });
};

conn.initiateConnection({ host, port: Number(port) }, (err) => {
  if (err !== undefined) {
    result.writeOk = result.readOk = false;
    return finish();
  }
  conn.setTranslationCB((tag) => tag);
  if (writes.length === 0) return readAll();
  conn.writeItems(writes.map((w) => w[0]), writes.map((w) => Number(w[1])), (bad) => {
    result.writeOk = !bad;
    readAll();
  });
});
