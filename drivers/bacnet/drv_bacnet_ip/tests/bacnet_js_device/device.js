// A BACnet device on the @bacnet-js/client library, for the driver's tests and benchmark.
//   node device.js ADDRESS PORT INSTANCE [BURST [WRITES_FILE]]
//     serves Device INSTANCE (no segmentation, 1476-byte APDUs, ReadProperty, ReadPropertyMultiple,
//     WriteProperty and SubscribeCOV) and analog values 0 to 999 (present value i + 0.5, written
//     values kept, status flags in alarm when INSTANCE is odd, else none), listed in the device's
//     object list (read whole or by array index, 0 giving its length); a missing property gets
//     Error (property, unknown property), an index past the list Error (property, invalid array
//     index).
//     A subscription to an analog value is acknowledged and notified at once, and again whenever
//     its present value or status flags are written, confirmed when the subscriber asked for it;
//     with BURST, a subscription is notified BURST times at once. With WRITES_FILE, the APDU of
//     each WriteProperty request, as it came, is appended to that file in hex, a line each.
//     Runs until SIGTERM.
//   node device.js bench ADDRESS PORT INSTANCE COUNT
//     the library's own client reads AnalogValue 1's present value COUNT times from the device at
//     ADDRESS:PORT, one request at a time: prints round trips a second.
//   node device.js bench-rpm ADDRESS PORT INSTANCE COUNT
//     the library's own client reads the present values of analog values 0 to 999 COUNT times,
//     16 to a ReadPropertyMultiple, one request at a time: prints values read a second.
//   node device.js bench-cov ADDRESS PORT INSTANCE COUNT
//     the library's own client subscribes to AnalogValue 1 without confirmations at the device,
//     started with BURST COUNT, and takes its notifications until COUNT came or none came for a
//     second: prints notifications a second and how many came.
'use strict';
const fs = require('fs');
const bac = require('@bacnet-js/client');
const Transport = require('@bacnet-js/client/dist/lib/transport').default;
const Client = bac.default;
const T = bac.ApplicationTag;

const kDevice = 8, kAnalogValue = 2, kPresentValue = 85, kStatusFlags = 111;
const kObjectList = 76, kArrayAll = 0xFFFFFFFF;
const kErrorClassProperty = 2, kErrorUnknownProperty = 32, kErrorInvalidArrayIndex = 42;

const kConfirmedRequest = 0, kWritePropertyService = 15;
const kNpduDestination = 0x20, kNpduSource = 0x08;

function key(object, property) { return `${object.type}:${object.instance}:${property}`; }

// The APDU of a BACnet/IP datagram (BVLC, then the NPDU and its optional addresses), if any.
function apduOf(datagram) {
  if (datagram.length < 6) return null;
  const control = datagram[5];
  let at = 6;
  if (control & kNpduDestination) at += 3 + (datagram[at + 2] ?? 0);
  if (control & kNpduSource) at += 3 + (datagram[at + 2] ?? 0);
  if (control & kNpduDestination) at += 1;  // the hop count
  return at < datagram.length ? datagram.subarray(at) : null;
}

function serve(address, port, instance, burst, writesFile) {
  const transport = new Transport({ port, interface: address, broadcastAddress: address, reuseAddr: true });
  if (writesFile) {
    transport.on('message', (datagram) => {
      const apdu = apduOf(datagram);
      if (apdu && apdu.length > 3 && apdu[0] >> 4 === kConfirmedRequest && apdu[3] === kWritePropertyService) {
        fs.appendFileSync(writesFile, `${apdu.toString('hex')}\n`);
      }
    });
  }
  const dev = new Client({ transport, port, interface: address, broadcastAddress: address });
  const values = new Map();
  const device = { type: kDevice, instance };
  values.set(key(device, 107), [{ type: T.ENUMERATED, value: 3 }]);
  values.set(key(device, 62), [{ type: T.UNSIGNED_INTEGER, value: 1476 }]);
  values.set(key(device, 97), [{ type: T.BIT_STRING, value: Client.createBitstring([5, 12, 14, 15]) }]);
  const objects = [{ type: T.OBJECTIDENTIFIER, value: device }];
  for (let i = 0; i < 1000; ++i) {
    const object = { type: kAnalogValue, instance: i };
    objects.push({ type: T.OBJECTIDENTIFIER, value: object });
    values.set(key(object, kPresentValue), [{ type: T.REAL, value: i + 0.5 }]);
    const flags = instance % 2 === 1 ? 1 : 0;  // the first bit: in alarm
    values.set(key(object, kStatusFlags), [{ type: T.BIT_STRING, value: { bitsUsed: 4, value: [flags] } }]);
  }
  values.set(key(device, kObjectList), objects);
  // The value of an array element (an index of 0: the array's length); none past its end.
  const element = (value, index) => {
    if (index === undefined || index === kArrayAll) return value;
    if (index === 0) return [{ type: T.UNSIGNED_INTEGER, value: value.length }];
    return index <= value.length ? [value[index - 1]] : null;
  };
  // Subscriptions by object: the subscriber, its process and whether it asked for confirmation.
  const subscriptions = new Map();
  const notify = (object) => {
    const s = subscriptions.get(`${object.type}:${object.instance}`);
    if (!s) return;
    const list = [kPresentValue, kStatusFlags].map((id) => ({ property: { id }, value: values.get(key(object, id)) }));
    if (s.confirmed) {
      dev.confirmedCOVNotification(s.receiver, object, s.processId, instance, s.lifetime, list).catch(() => {});
    } else {
      dev.unconfirmedCOVNotification(s.receiver, s.processId, instance, object, s.lifetime, list);
    }
  };
  dev.on('subscribeCov', (c) => {
    const object = c.payload.monitoredObjectId;
    if (!values.has(key(object, kPresentValue))) {
      dev.errorResponse(c.header.sender, c.service, c.invokeId, kErrorClassProperty, kErrorUnknownProperty);
      return;
    }
    subscriptions.set(`${object.type}:${object.instance}`, {
      receiver: c.header.sender, processId: c.payload.subscriberProcessId,
      confirmed: c.payload.issueConfirmedNotifications, lifetime: c.payload.lifetime || 0,
    });
    dev.simpleAckResponse(c.header.sender, c.service, c.invokeId);
    for (let i = 0; i < burst; ++i) notify(object);
  });
  dev.on('readProperty', (c) => {
    const whole = values.get(key(c.payload.objectId, c.payload.property.id));
    if (!whole) {
      dev.errorResponse(c.header.sender, c.service, c.invokeId, kErrorClassProperty, kErrorUnknownProperty);
      return;
    }
    const value = element(whole, c.payload.property.index);
    if (!value) {
      dev.errorResponse(c.header.sender, c.service, c.invokeId, kErrorClassProperty, kErrorInvalidArrayIndex);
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
    notify(c.payload.objectId);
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

async function benchMultiple(address, port, count) {
  const cli = new Client({ port: port + 1, interface: address, broadcastAddress: address, apduTimeout: 3000 });
  const receiver = { address: `${address}:${port}` };
  const batches = [];
  for (let first = 0; first < 1000; first += 16) {
    const specs = [];
    for (let i = first; i < Math.min(first + 16, 1000); ++i) {
      specs.push({ objectId: { type: kAnalogValue, instance: i }, properties: [{ id: kPresentValue }] });
    }
    batches.push(specs);
  }
  const start = process.hrtime.bigint();
  for (let round = 0; round < count; ++round) {
    for (const specs of batches) await cli.readPropertyMultiple(receiver, specs);
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  console.log(`${(count * 1000) / seconds}`);
  cli.close();
}

async function benchCov(address, port, count) {
  const cli = new Client({ port: port + 1, interface: address, broadcastAddress: address, apduTimeout: 3000 });
  const receiver = { address: `${address}:${port}` };
  let received = 0;
  let last = process.hrtime.bigint();
  cli.on('covNotifyUnconfirmed', () => {
    ++received;
    last = process.hrtime.bigint();
  });
  const start = process.hrtime.bigint();
  await cli.subscribeCov(receiver, { type: kAnalogValue, instance: 1 }, 1, false, false, 0);
  while (received < count && Number(process.hrtime.bigint() - last) < 1e9) {
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  const seconds = Number(last - start) / 1e9;
  console.log(`${seconds > 0 ? received / seconds : 0} ${received}`);
  cli.close();
}

const benches = { bench, 'bench-rpm': benchMultiple, 'bench-cov': benchCov };
if (benches[process.argv[2]]) {
  benches[process.argv[2]](process.argv[3], Number(process.argv[4]), Number(process.argv[6])).catch((e) => {
    console.error(e.message);
    process.exit(1);
  });
} else {
  serve(process.argv[2], Number(process.argv[3]), Number(process.argv[4]), Number(process.argv[5] || 1),
        process.argv[6]);
}
