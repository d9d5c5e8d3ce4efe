// The npm ads-client reading symbols of a simulated ADS target with one sum read: handles for
// the symbols (one sum request), then `rounds` sum reads of all of them. Arguments: the
// target's TCP port, its AMS Net ID and ADS port, the number of symbols (MAIN.V0 ...), their
// size in bytes, and the rounds. Prints "ms_per_read <milliseconds>" and exits 0 when every
// read succeeded.
const { Client } = require('ads-client');

const [port, netId, adsPort, count, size, rounds] = process.argv.slice(2);

async function main() {
  const client = new Client({
    targetAmsNetId: netId,
    targetAdsPort: Number(adsPort),
    localAmsNetId: '127.0.0.1.1.2',
    localAdsPort: 32906,
    routerAddress: '127.0.0.1',
    routerTcpPort: Number(port),
    rawClient: true,
    autoReconnect: false,
    hideConsoleWarnings: true,
  });
  await client.connect();
  const names = Array.from({ length: Number(count) }, (_, i) => `MAIN.V${i}`);
  const created = await client.createVariableHandleMulti(names);
  if (!created.every((result) => result.success)) throw new Error('sum handles failed');
  const requests = created.map((result) => ({ indexGroup: 0xF005, indexOffset: result.handle.handle, size: Number(size) }));
  const start = process.hrtime.bigint();
  for (let round = 0; round < Number(rounds); ++round) {
    const read = await client.readRawMulti(requests);
    if (!read.every((result) => result.success)) throw new Error('sum read failed');
  }
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  console.log(`ms_per_read ${elapsed / Number(rounds)}`);
  await client.deleteVariableHandleMulti(created.map((result) => result.handle.handle));
  await client.disconnect();
}

main().catch((error) => {
  console.log(`failed ${require('util').inspect(error, { depth: 4 })}`);
  process.exit(1);
});
