// nodes7 against the listener: connects to rack 0, slot 2 on the port given (asking for TPDU
// size 1024 and a PDU of 960), writes DB1 INT 0 and flag byte 4, then reads them and 600 bytes
// of DB1 from byte 100 in one job. Prints one JSON line with what it read; exits 1 on failure.
const NodeS7 = require('nodes7');

const port = Number(process.argv[2]);
const conn = new NodeS7({silent: true});
function fail(what) {
  console.error(what);
  process.exit(1);
}
conn.initiateConnection({port: port, host: '127.0.0.1', rack: 0, slot: 2, timeout: 3000}, (err) => {
  if (err) fail('connect: ' + err);
  conn.setTranslationCB((tag) => tag);
  conn.addItems(['DB1,INT0', 'MB4', 'DB1,BYTE100.600']);
  conn.writeItems(['DB1,INT0', 'MB4'], [4660, 90], (bad) => {
    if (bad) fail('write');
    conn.readAllItems((bad, values) => {
      if (bad) fail('read');
      const big = values['DB1,BYTE100.600'];
      console.log(JSON.stringify({
        int: values['DB1,INT0'],
        mb: values['MB4'],
        bytes: big.length,
        sum: big.reduce((a, b) => a + b, 0),
        pdu: conn.maxPDU,
      }));
      conn.dropConnection(() => process.exit(0));
    });
  });
});
