// Read of 10,000 tags in one call: nexhost serving a project of 10,000 memory tags against
// node-opcua's own server holding 10,000 variables, the same client reading both in the same
// run. Prints, for each server, the time and the server process's CPU per value, and the
// ratio of nexhost's to node-opcua's.
//   node uabridge_read_bench.mjs PROGRAM_FOLDER [ROUNDS]
// Exits 77 (skipped) when node-opcua-client or node-opcua-server is missing (npm ci in this
// folder; the server is looked up here and in NODE_PATH).
import { resolve } from "node:path";
import { benchPackages, benchProject, cpuMs, runAgainstPeer, tagName } from "./ua_bench.mjs";
import { within } from "./ua_program.mjs";

const kTags = 10000;
const { client: opcua, server: serverModule } = benchPackages();
const { OPCUAClient, AttributeIds } = opcua;

const built = resolve(process.argv[2]);
const rounds = Number(process.argv[3] ?? 20);

// `rounds` reads of every node in one call each (after one that fills the server's items):
// the wall time and the server's CPU per value, in microseconds.
async function measure(url, pid, nodeIds) {
  const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "session", client.createSession());
    const nodes = nodeIds.map((nodeId) => ({ nodeId, attributeId: AttributeIds.Value }));
    const read = () => session.read(nodes, 60000);
    const first = await within(60000, "first read", read());
    const bad = first.filter((value) => value.statusCode.name !== "Good").length;
    if (bad !== 0) throw new Error(`${bad} of ${first.length} values are not good at ${url}`);
    const cpuBefore = cpuMs(pid);
    const started = process.hrtime.bigint();
    for (let round = 0; round < rounds; ++round) {
      const values = await within(60000, "read", read());
      if (values.length !== kTags) throw new Error(`${values.length} values from ${url}`);
    }
    const wallUs = Number(process.hrtime.bigint() - started) / 1000;
    const cpuUs = (cpuMs(pid) - cpuBefore) * 1000;
    await session.close();
    return { timePerValue: wallUs / (rounds * kTags), cpuPerValue: cpuUs / (rounds * kTags) };
  } finally {
    await client.disconnect();
  }
}

// One memory device with a Byte tag on each of its registers D0000 to D9999.
const tags = Array.from({ length: kTags }, (_, index) => ({
  name: tagName(index), address: `D${String(index).padStart(4, "0")}`, type: "Byte", access: "Read/Write", scanMs: 1000 }));
await runAgainstPeer({
  built,
  serverModule,
  prefix: "nx-uabridge-bench-",
  // A decoding budget that lets a read of every tag in one call decode (the default, 1 MiB,
  // takes a few thousand; the interface announces how many in MaxNodesPerRead).
  uaSettings: "MaxAlloc=67108864\n",
  project: {
    xml: benchProject({ title: "Read benchmark", driver: "Memory Based", device: "Mem",
                        model: { prefix: "memtags", name: "N/A" }, channels: [{ name: "Bench", tags }] }),
    nodeId: (index) => `ns=1;s=Bench.Mem.${tagName(index)}`,
  },
  peer: { count: kTags, dataType: "Byte" },
  run: async (ourServer, theirServer) => {
    const all = (server) => Array.from({ length: kTags }, (_, index) => server.nodeId(index));
    const ours = await measure(ourServer.url, ourServer.pid, all(ourServer));
    const theirs = await measure(theirServer.url, theirServer.pid, all(theirServer));
    const show = (name, m) =>
      console.log(`${name}: ${m.timePerValue.toFixed(3)} us and ${m.cpuPerValue.toFixed(3)} us of server CPU per value`);
    console.log(`Read of ${kTags} values in one call, ${rounds} rounds each:`);
    show("nexhost   ", ours);
    show("node-opcua", theirs);
    console.log(`ratio nexhost / node-opcua: time ${(ours.timePerValue / theirs.timePerValue).toFixed(2)}, ` +
                `CPU ${(ours.cpuPerValue / theirs.cpuPerValue).toFixed(2)}`);
  },
});
