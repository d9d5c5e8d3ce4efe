// A BACnet device on the @bacnet-js/client library, for the driver's tests and benchmark.
//   node device.js ADDRESS PORT INSTANCE
//     serves Device INSTANCE (no segmentation, 1476-byte APDUs, ReadProperty, ReadPropertyMultiple
//     and WriteProperty) and analog values 0 to 999 (present value i + 0.5, written values kept);
//     a missing property gets Error (property, unknown property). Runs until SIGTERM.
//   node device.js bench ADDRESS PORT INSTANCE COUNT
//     the library's own client reads AnalogValue 1's present value COUNT times from the device at
//     ADDRESS:PORT, one request at a time: prints round trips a second.
'use strict';
const bac = require('@bacnet-js/client');
const Client = bac.default;
const T = bac.ApplicationTag;

const kDevice = 8, kAnalogValue = 2, kPresentValue = 85;
const kErrorClassProperty = 2, kErrorUnknownProperty = 32;

function key(object, property) { return `${object.type}:${object.instance}:${property}`; }

function serve(address, port, instance) {
  const dev = new Client({ port, interface: address, broadcastAddress: address });
  const values = new Map();
  const device = { type: kDevice, instance };
  values.set(key(device, 107), [{ type: T.ENUMERATED, value: 3 }]);
  values.set(key(device, 62), [{ type: T.UNSIGNED_INTEGER, value: 1476 }]);
  values.set(key(device, 97), [{ type: T.BIT_STRING, value: Client.createBitstring([12, 14, 15]) }]);
  for (let i = 0; i < 1000; ++i) {
    values.set(key({ type: kAnalogValue, instance: i }, kPresentValue), [{ type: T.REAL, value: i + 0.5 }]);
  }
  dev.on('readProperty', (c) => {
    const value = values.get(key(c.payload.objectId, c.payload.property.id));
    if (!value) {
      dev.errorResponse(c.header.sender, c.service, c.invokeId, kErrorClassProperty, kErrorUnknownProperty);
      return;
    }
    dev.readPropertyResponse(c.header.sender, c.invokeId, c.payload.objectId, c.payload.property, value);
  });
  dev.on('readPropertyMultiple', (c) => {
    const results = c.payload.properties.map((spec) => ({
      objectId: spec.objectId,
      values: spec.properties.map((p) => {
        const value = values.get(key(spec.objectId, p.id));
        return value ? { property: p, value }
                     : { property: p, value: [{ value: { type: 'BacnetError', errorClass: kErrorClassProperty,
                                                         errorCode: kErrorUnknownProperty } }] };
      }),
    }));
    dev.readPropertyMultipleResponse(c.header.sender, c.invokeId, results);
  });
  dev.on('writeProperty', (c) => {
    const k = key(c.payload.objectId, c.payload.value.property.id);
    if (!values.has(k)) {
      dev.errorResponse(c.header.sender, c.service, c.invokeId, kErrorClassProperty, kErrorUnknownProperty);
      return;
    }
    values.set(k, c.payload.value.value);
    dev.simpleAckResponse(c.header.sender, c.service, c.invokeId);
  });
  process.on('SIGTERM', () => { dev.close(); process.exit(0); });
}

async function bench(address, port, count) {
  // The client takes the next port of the same address.
  const cli = new Client({ port: port + 1, interface: address, broadcastAddress: address, apduTimeout: 3000 });
  const receiver = { address: `${address}:${port}` };
  const object = { type: kAnalogValue, instance: 1 };
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; ++i) await cli.readProperty(receiver, object, kPresentValue);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  console.log(`${count / seconds}`);
  cli.close();
}

if (process.argv[2] === 'bench') {
  bench(process.argv[3], Number(process.argv[4]), Number(process.argv[6])).catch((e) => {
    console.error(e.message);
    process.exit(1);
  });
} else {
  serve(process.argv[2], Number(process.argv[3]), Number(process.argv[4]));
}
