// The npm ads-client connected straight to a simulated ADS target (no router): area reads and
// writes, a symbol read and written by handle, two symbols by handle in sum commands, and the
// upload information and blocks. Arguments: the target's TCP port, its AMS Net ID and ADS
// port. Prints one line per step (the uploaded symbols and data types as name, type and size);
// exits 0 when every step gave what it should.
const { Client } = require('ads-client');

const [port, netId, adsPort] = process.argv.slice(2);

function expectBytes(what, got, want) {
  const text = Buffer.from(got).toString('hex');
  console.log(`${what} ${text}`);
  if (text !== Buffer.from(want).toString('hex')) throw new Error(`${what}: ${text} instead of ${Buffer.from(want).toString('hex')}`);
}

async function main() {
  const client = new Client({
    targetAmsNetId: netId,
    targetAdsPort: Number(adsPort),
    localAmsNetId: '127.0.0.1.1.1',
    localAdsPort: 32905,
    routerAddress: '127.0.0.1',
    routerTcpPort: Number(port),
    rawClient: true,
    autoReconnect: false,
    hideConsoleWarnings: true,
  });
  await client.connect();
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
  await client.disconnect();
  console.log('done');
}

main().catch((error) => {
  console.log(`failed ${require('util').inspect(error, { depth: 4 })}`);
  process.exit(1);
});
