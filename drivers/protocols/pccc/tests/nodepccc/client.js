// nodepccc as a test peer: connects to HOST:PORT (EtherNet/IP with PCCC), writes each
// ADDRESS=VALUE given, then reads all the ADDRESSes given at once (nodepccc packs neighbours
// into one read), and prints one JSON line:
// {"writeOk": bool, "readOk": bool, "values": {address: value}, "agree": bool}. A value the
// controller refused is nodepccc's "BAD ..." quality text (and readOk is false).
// With clients:N, N connections are made, and once all are connected each does the same writes
// and reads at the same time as the others; "agree" says whether they all read the same, and
// the values are the first connection's.
// usage: node client.js HOST PORT [clients:N] [write:ADDRESS=VALUE]... [read:ADDRESS]...
const NodePCCC = require('nodepccc');

const [host, port, ...ops] = process.argv.slice(2);
const writes = ops.filter((op) => op.startsWith('write:')).map((op) => op.slice(6).split('='));
const reads = ops.filter((op) => op.startsWith('read:')).map((op) => op.slice(5));
const clientsOp = ops.find((op) => op.startsWith('clients:'));
const clientCount = clientsOp ? Number(clientsOp.slice(8)) : 1;

const result = { writeOk: true, readOk: true, values: {}, agree: true };
const finish = () => {
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
};
setTimeout(() => {
  result.readOk = false;
  finish();
}, 10000);

const connect = () =>
  new Promise((resolve) => {
    const conn = new NodePCCC({ silent: true });
    conn.initiateConnection({ host, port: Number(port) }, (err) => {
      if (err !== undefined) {
        result.writeOk = result.readOk = false;
        return finish();
      }
      conn.setTranslationCB((tag) => tag);
      resolve(conn);
    });
  });

// One connection's writes, then its reads; what it read, by address.
const run = (conn) =>
  new Promise((resolve) => {
    const readAll = () => {
      if (reads.length === 0) return resolve({});
      conn.addItems(reads);
      conn.readAllItems((bad, values) => {
        if (bad) result.readOk = false;
        resolve(values);
      });
    };
    if (writes.length === 0) return readAll();
    conn.writeItems(writes.map((w) => w[0]), writes.map((w) => Number(w[1])), (bad) => {
      if (bad) result.writeOk = false;
      readAll();
    });
  });

(async () => {
  const connections = await Promise.all(Array.from({ length: clientCount }, connect));
  const all = await Promise.all(connections.map(run));
  result.values = all[0];
  result.agree = all.every((values) => JSON.stringify(values) === JSON.stringify(all[0]));
  finish();
})();
