// The @bacnet-js/client library as an independent encoder and decoder of service parameters.
//   node codec.js build             one line "name hex" for each frame the library builds
//   node codec.js decode KIND HEX   one JSON line: the library's decoding of the bytes
//   node codec.js bench HEX COUNT   the ReadPropertyMultiple-ACK decoded COUNT times: replies a second
'use strict';
const services = require('@bacnet-js/client/dist/lib/services');

const T = { NULL: 0, BOOLEAN: 1, UNSIGNED: 2, REAL: 4, CHARACTER_STRING: 7, BIT_STRING: 8, ENUMERATED: 9 };

function built(encode) {
  const buffer = { buffer: Buffer.alloc(1500), offset: 0 };
  encode(buffer);
  return buffer.buffer.subarray(0, buffer.offset).toString('hex');
}

const frames = {
  readProperty: (b) => services.ReadProperty.encode(b, 8, 1234, 85, 0xFFFFFFFF),
  readPropertyIndex: (b) => services.ReadProperty.encode(b, 8, 1234, 85, 3),
  writeProperty: (b) => services.WriteProperty.encode(b, 0, 1, 85, 0xFFFFFFFF, 8, [{ type: T.REAL, value: 1.0 }]),
  subscribeCov: (b) => services.SubscribeCov.encode(b, 7, { type: 0, instance: 1 }, false, true, 300),
  subscribeCovCancel: (b) => services.SubscribeCov.encode(b, 7, { type: 0, instance: 1 }, true),
  subscribeCovProperty: (b) => services.SubscribeProperty.encode(b, 7, { type: 0, instance: 1 }, false, false, 60,
                                                                 { id: 85, index: 0xFFFFFFFF }, false, 0),
  readPropertyMultiple: (b) => services.ReadPropertyMultiple.encode(b, [
    { objectId: { type: 0, instance: 1 }, properties: [{ id: 85, index: 0xFFFFFFFF }, { id: 111, index: 0xFFFFFFFF }] },
    { objectId: { type: 1, instance: 2 }, properties: [{ id: 87, index: 8 }] },
  ]),
  whoIs: (b) => services.WhoIs.encode(b, 1234, 1234),
  readPropertyAck: (b) => services.ReadProperty.encodeAcknowledge(b, { type: 0, instance: 1 }, 85, 0xFFFFFFFF,
                                                                  [{ type: T.REAL, value: 21.5 }]),
  readPropertyAckText: (b) => services.ReadProperty.encodeAcknowledge(b, { type: 8, instance: 1234 }, 77, 0xFFFFFFFF,
                                                                      [{ type: T.CHARACTER_STRING, value: 'Boiler' }]),
  readPropertyAckList: (b) => services.ReadProperty.encodeAcknowledge(b, { type: 8, instance: 1234 }, 76, 0xFFFFFFFF,
                                                                      [{ type: 12, value: { type: 8, instance: 1234 } },
                                                                       { type: 12, value: { type: 0, instance: 1 } }]),
  readPropertyMultipleAck: (b) => services.ReadPropertyMultiple.encodeAcknowledge(b, [{
    objectId: { type: 0, instance: 1 },
    values: [
      { property: { id: 85, index: 0xFFFFFFFF }, value: [{ type: T.REAL, value: 21.5 }] },
      { property: { id: 28, index: 0xFFFFFFFF }, value: [{ type: T.CHARACTER_STRING, value: 'Hall' }] },
      { property: { id: 117, index: 0xFFFFFFFF }, value: [{ type: T.ENUMERATED, value: 62 }] },
    ],
  }]),
  covNotification: (b) => services.CovNotify.encode(b, 7, 1234, { type: 0, instance: 1 }, 60, [
    { property: { id: 85, index: 0xFFFFFFFF }, value: [{ type: T.REAL, value: 21.5 }] },
    { property: { id: 111, index: 0xFFFFFFFF }, value: [{ type: T.BIT_STRING, value: { value: [2], bitsUsed: 4 } }] },
  ]),
  iAm: (b) => services.IAm.encode(b, 1234, 1476, 3, 15),
  error: (b) => services.ErrorService.encode(b, 2, 32),
};

function plain(value) {
  return JSON.parse(JSON.stringify(value, (key, v) => (typeof v === 'bigint' ? Number(v) : v)));
}

const decoders = {
  readProperty: (buf) => services.ReadProperty.decode(buf, 0, buf.length),
  writeProperty: (buf) => services.WriteProperty.decode(buf, 0, buf.length),
  subscribeCov: (buf) => services.SubscribeCov.decode(buf, 0, buf.length),
  subscribeCovProperty: (buf) => services.SubscribeProperty.decode(buf, 0),
  readPropertyMultiple: (buf) => services.ReadPropertyMultiple.decode(buf, 0, buf.length),
  whoIs: (buf) => services.WhoIs.decode(buf, 0, buf.length),
};

const [mode, kind, hex] = process.argv.slice(2);
if (mode === 'build') {
  for (const [name, encode] of Object.entries(frames)) console.log(`${name} ${built(encode)}`);
} else if (mode === 'decode') {
  console.log(JSON.stringify(plain(decoders[kind](Buffer.from(hex, 'hex')))));
} else if (mode === 'bench') {
  const buf = Buffer.from(kind, 'hex');
  const count = Number(hex);
  let values = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; ++i) {
    values += services.ReadPropertyMultiple.decodeAcknowledge(buf, 0, buf.length).values.length;
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  console.log(`${count / seconds} ${values}`);
} else {
  process.exit(2);
}
