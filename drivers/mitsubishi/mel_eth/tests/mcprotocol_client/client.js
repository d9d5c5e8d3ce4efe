// mcprotocol as a test peer: over TCP to HOST:PORT in FRAME ("1E" or "3E"), writes each
// ADDRESS=VALUE given (VALUE a number, or a comma-separated list for ADDRESS,COUNT), then reads
// each ADDRESS given (in mcprotocol's syntax: "D100,3", "M16,4", "X20"), and prints one JSON
// line: {"writeOk": bool, "readOk": bool, "values": {address: value}}, with "error" when the
// connection failed.
// usage: node client.js HOST PORT FRAME [write:ADDRESS=VALUE]... [read:ADDRESS]...
const MC = require('mcprotocol');

const [host, port, frame, ...ops] = process.argv.slice(2);
const writes = ops.filter((op) => op.startsWith('write:')).map((op) => op.slice(6).split('='));
const reads = ops.filter((op) => op.startsWith('read:')).map((op) => op.slice(5));
const result = { writeOk: true, readOk: true, values: {} };
const finish = () => {
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
};
setTimeout(() => {
  result.readOk = false;
  result.error = 'timed out';
  finish();
}, 10000);

// mcprotocol logs to the console; the JSON line goes to stdout alone.
console.log = () => {};
const connection = new MC();
connection.initiateConnection({ port: Number(port), host, ascii: false, frame }, (err) => {
  if (err !== undefined) {
    result.writeOk = result.readOk = false;
    result.error = String(err);
    finish();
  }
  connection.setTranslationCB((tag) => tag);
  const readAll = () => {
    if (reads.length === 0) return finish();
    connection.addItems(reads);
    connection.readAllItems((bad, values) => {
      if (bad) result.readOk = false;
      result.values = values;
      finish();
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
