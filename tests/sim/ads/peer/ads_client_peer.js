// The npm ads-client connected straight to a simulated ADS target (no router): area reads and
// writes and a symbol read and written by handle. Arguments: the target's TCP port, its AMS
// Net ID and ADS port. Prints one line per step; exits 0 when every step gave what it should.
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
  await client.disconnect();
  console.log('done');
}

main().catch((error) => {
  console.log(`failed ${require('util').inspect(error, { depth: 4 })}`);
  process.exit(1);
});
