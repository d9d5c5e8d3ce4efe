// The npm ads-client connected straight to a simulated ADS target (no router): area reads and
// writes, a symbol read and written by handle, two symbols by handle in sum commands, the
// upload information and blocks, a data type by name, a structure and a BOOL read by symbol
// name (their types by the data-type service), and a read past the end of an area. With "two",
// two clients connected at once read an area, a handle and a sum read side by side instead.
// Arguments: the target's TCP port, its AMS Net ID and ADS port. Prints one line per step (the
// uploaded symbols and data types as name, type and size); exits 0 when every step gave what
// it should.
const { Client } = require('ads-client');

const [port, netId, adsPort, mode] = process.argv.slice(2);

function expectBytes(what, got, want) {
  const text = Buffer.from(got).toString('hex');
  console.log(`${what} ${text}`);
  if (text !== Buffer.from(want).toString('hex')) throw new Error(`${what}: ${text} instead of ${Buffer.from(want).toString('hex')}`);
}

const connected = async (localAdsPort) => {
  const client = new Client({
    targetAmsNetId: netId,
    targetAdsPort: Number(adsPort),
    localAmsNetId: '127.0.0.1.1.1',
    localAdsPort,
    routerAddress: '127.0.0.1',
    routerTcpPort: Number(port),
    rawClient: true,
    autoReconnect: false,
    hideConsoleWarnings: true,
  });
  await client.connect();
  return client;
};

// The error code of the ADS error a step fails with.
async function adsError(what, step) {
  try {
    await step();
  } catch (error) {
    const code = error.adsError ? error.adsError.errorCode : undefined;
    console.log(`${what} error ${code}`);
    return code;
  }
  throw new Error(`${what}: no error`);
}

// One client's reads while another's go on: an area, a symbol by handle, both in a sum read.
async function sideBySide(client, which) {
  const handle = await client.createVariableHandle('MAIN.COUNTER');
  for (let round = 0; round < 20; ++round) {
    expectBytes(`client ${which} area`, await client.readRaw(0x4020, 100, 2), [0x34, 0x12]);
    expectBytes(`client ${which} handle`, await client.readRawByHandle(handle), [0x34, 0x12]);
    const read = await client.readRawMulti([
      { indexGroup: 0x4020, indexOffset: 100, size: 2 },
      { indexGroup: 0xf005, indexOffset: handle.handle, size: 2 },
    ]);
    expectBytes(`client ${which} sum`, Buffer.concat(read.map((result) => result.value)), [0x34, 0x12, 0x34, 0x12]);
  }
  await client.deleteVariableHandle(handle);
}

async function two() {
  const clients = await Promise.all([connected(32905), connected(32906)]);
  await Promise.all(clients.map((client, which) => sideBySide(client, which)));
  await Promise.all(clients.map((client) => client.disconnect()));
  console.log('done');
}

async function main() {
  if (mode === 'two') return two();
  const client = await connected(32905);
  await client.writeRaw(0x4020, 10, Buffer.from([1, 2, 3]));
  expectBytes('area', await client.readRaw(0x4020, 9, 4), [0, 1, 2, 3]);
  const handle = await client.createVariableHandle('main.counter');
  await client.writeRawByHandle(handle, Buffer.from([0x34, 0x12]));
  expectBytes('handle', await client.readRawByHandle(handle), [0x34, 0x12]);
  await client.deleteVariableHandle(handle);

  const created = await client.createVariableHandleMulti(['MAIN.COUNTER', 'MAIN.FLAG']);
  if (!created.every((result) => result.success)) throw new Error('sum handles failed');
  const handles = created.map((result) => result.handle.handle);
  const written = await client.writeRawMulti([
    { indexGroup: 0xF005, indexOffset: handles[0], value: Buffer.from([0x39, 0x30]) },
    { indexGroup: 0xF005, indexOffset: handles[1], value: Buffer.from([1]) },
  ]);
  if (!written.every((result) => result.success)) throw new Error('sum write failed');
  const read = await client.readRawMulti([
    { indexGroup: 0xF005, indexOffset: handles[0], size: 2 },
    { indexGroup: 0xF005, indexOffset: handles[1], size: 1 },
  ]);
  expectBytes('sum', Buffer.concat(read.map((result) => result.value)), [0x39, 0x30, 1]);
  const deleted = await client.deleteVariableHandleMulti(handles);
  if (!deleted.every((result) => result.success)) throw new Error('sum release failed');

  for (const symbol of Object.values(await client.getSymbols())) {
    console.log(`symbol ${symbol.name} ${symbol.type} ${symbol.size}`);
  }
  for (const type of Object.values(await client.getDataTypes())) {
    const members = type.subItems.map((item) => `${item.name}:${item.type}@${item.offset}`).join(',');
    const dimensions = type.arrayInfos.map((info) => `${info.startIndex}+${info.length}`).join(',');
    console.log(`type ${type.name} ${type.size} [${members}] [${dimensions}]`);
  }

  // The data-type service: the structure, then its members' base types, which the target
  // does not hold and the client knows itself.
  const pair = await client.getDataType('ST_PAIR');
  console.log(`datatype ${pair.type} ${pair.size} ${pair.subItems.map((item) => `${item.name}:${item.type}@${item.offset}`).join(',')}`);
  const value = await client.readValue('MAIN.PAIR');
  console.log(`value MAIN.PAIR ${JSON.stringify(value.value)}`);
  const flag = await client.readValue('MAIN.FLAG');
  console.log(`value MAIN.FLAG ${JSON.stringify(flag.value)}`);
  if ((await adsError('beyond', () => client.readRaw(0x4020, 1022, 4))) !== 0x703) throw new Error('beyond: not 0x703');
  if ((await adsError('no type', () => client.getDataTypeDeclaration('ST_NONE'))) !== 0x710) {
    throw new Error('no type: not 0x710');
  }
  await client.disconnect();
  console.log('done');
}

main().catch((error) => {
  console.log(`failed ${require('util').inspect(error, { depth: 4 })}`);
  process.exit(1);
});
