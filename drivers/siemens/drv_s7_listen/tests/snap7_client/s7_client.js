// node-snap7's S7 client against the listener: connects to rack 0, slot 2 on the port given,
// writes and reads back DB1, flags, inputs and outputs, then reads DB1 bytes 100-107 (which
// the test's tags wrote). Prints one JSON line with what it read; exits 1 on any failure.
const snap7 = require('node-snap7');

const port = Number(process.argv[2]);
const c = new snap7.S7Client();
c.SetParam(c.RemotePort, port);
function check(ok, what) {
  if (!ok) {
    console.error(what + ': ' + c.ErrorText(c.LastError()));
    process.exit(1);
  }
}
check(c.ConnectTo('127.0.0.1', 0, 2), 'connect');
check(c.DBWrite(1, 0, 4, Buffer.from([0x11, 0x22, 0x33, 0x44])), 'DBWrite');
check(c.MBWrite(10, 2, Buffer.from([0xAA, 0xBB])), 'MBWrite');
check(c.EBWrite(0, 1, Buffer.from([0x5A])), 'EBWrite');
check(c.ABWrite(3, 1, Buffer.from([0xA5])), 'ABWrite');
const out = {
  db: c.DBRead(1, 0, 4),
  mb: c.MBRead(10, 2),
  eb: c.EBRead(0, 1),
  ab: c.ABRead(3, 1),
  tags: c.DBRead(1, 100, 8),
  pdu: c.PDULength(),
};
for (const key of Object.keys(out)) check(out[key] !== false, key);
const hex = (b) => Buffer.from(b).toString('hex');
console.log(JSON.stringify({db: hex(out.db), mb: hex(out.mb), eb: hex(out.eb), ab: hex(out.ab), tags: hex(out.tags),
                            pdu: out.pdu}));
c.Disconnect();
