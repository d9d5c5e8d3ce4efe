// mcprotocol as a test peer: over TCP to HOST:PORT in FRAME ("1E" or "3E"), writes each
// ADDRESS=VALUE given (VALUE a number, or a comma-separated list for ADDRESS,COUNT), then reads
// all the ADDRESSes given at once (in mcprotocol's syntax: "D100,3", "M16,4", "X20"; it packs
// them into as few requests as it can), and prints one JSON line:
// {"writeOk": bool, "readOk": bool, "values": {address: value}, "agree": bool}, with "error"
// when the connection failed. A value the PLC refused is mcprotocol's "BAD ..." quality text
// (and readOk is false).
// With clients:N, N connections are made, and once all are connected each does the same writes
// and reads at the same time as the others; "agree" says whether they all read the same, and
// the values are the first connection's.
// With bench:ADDRESS:MS it reads ADDRESS one read after the other for MS milliseconds instead,
// and prints {"reads": n}.
// usage: node client.js HOST PORT FRAME [clients:N] [write:ADDRESS=VALUE]... [read:ADDRESS]...
//        node client.js HOST PORT FRAME bench:ADDRESS:MS
const MC = require('mcprotocol');

const [host, port, frame, ...ops] = process.argv.slice(2);
const writes = ops.filter((op) => op.startsWith('write:')).map((op) => op.slice(6).split('='));
const reads = ops.filter((op) => op.startsWith('read:')).map((op) => op.slice(5));
const bench = ops.find((op) => op.startsWith('bench:'));
const clientsOp = ops.find((op) => op.startsWith('clients:'));
const clientCount = clientsOp ? Number(clientsOp.slice(8)) : 1;
const result = { writeOk: true, readOk: true, values: {}, agree: true };
const finish = () => {
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
};
setTimeout(() => {
  result.readOk = false;
  result.error = 'timed out';
  finish();
}, 10000 + (bench ? Number(bench.split(':').pop()) : 0));

// mcprotocol logs to the console; the JSON line goes to stdout alone.
console.log = () => {};

const connect = () =>
  new Promise((resolve) => {
    const connection = new MC();
    connection.initiateConnection({ port: Number(port), host, ascii: false, frame }, (err) => {
      if (err !== undefined) {
        result.writeOk = result.readOk = false;
        result.error = String(err);
        finish();
      }
      connection.setTranslationCB((tag) => tag);
      resolve(connection);
    });
  });

// One connection's writes, then its reads; what it read, by address.
const run = (connection) =>
  new Promise((resolve) => {
    const readAll = () => {
      if (reads.length === 0) return resolve({});
      connection.addItems(reads);
      connection.readAllItems((bad, values) => {
        if (bad) result.readOk = false;
        resolve(values);
      });
    };
    const writeNext = (i) => {
      if (i === writes.length) return readAll();
      const [address, text] = writes[i];
      const value = text.includes(',') ? text.split(',').map(Number) : text === 'true' || text === 'false' ? text === 'true' : Number(text);
      connection.writeItems(address, value, (bad) => {
        if (bad) result.writeOk = false;
        writeNext(i + 1);
      });
    };
    writeNext(0);
  });

const benchReads = (connection) => {
  const [address, ms] = bench.slice(6).split(':');
  const end = Date.now() + Number(ms);
  let count = 0;
  connection.addItems([address]);
  const next = () => {
    if (Date.now() >= end) {
      process.stdout.write(JSON.stringify({ reads: count }) + '\n');
      process.exit(0);
    }
    connection.readAllItems((bad) => {
      if (!bad) ++count;
      next();
    });
  };
  next();
};

(async () => {
  const connections = await Promise.all(Array.from({ length: clientCount }, connect));
  if (bench) return benchReads(connections[0]);
  const all = await Promise.all(connections.map(run));
  result.values = all[0];
  result.agree = all.every((values) => JSON.stringify(values) === JSON.stringify(all[0]));
  finish();
})();
