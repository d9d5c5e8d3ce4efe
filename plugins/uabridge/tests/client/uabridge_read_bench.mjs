// Read of 10,000 tags in one call: nexhost serving a project of 10,000 memory tags against
// node-opcua's own server holding 10,000 variables, the same client reading both in the same
// run. Prints, for each server, the time and the server process's CPU per value, and the
// ratio of nexhost's to node-opcua's.
//   node uabridge_read_bench.mjs PROGRAM_FOLDER [ROUNDS]
// Exits 77 (skipped) when node-opcua-client or node-opcua-server is missing (npm ci in this
// folder; the server is looked up here and in NODE_PATH).
import { spawn } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { freePort, uaProgramFolder, within } from "./ua_program.mjs";

const kTags = 10000;
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
let opcua;
let serverModule;
try {
  opcua = require("node-opcua-client");
  serverModule = require.resolve("node-opcua-server", { paths: [here, ...(process.env.NODE_PATH ?? "").split(":")] });
} catch {
  console.log("SKIPPED: node-opcua-client and node-opcua-server are needed");
  process.exit(77);
}
const { OPCUAClient, AttributeIds } = opcua;

const built = resolve(process.argv[2]);
const rounds = Number(process.argv[3] ?? 20);
const tagName = (index) => `T${String(index).padStart(5, "0")}`;

// One memory device with a Byte tag on each of its registers D0000 to D9999.
function benchProject() {
  const tags = Array.from({ length: kTags }, (_, index) =>
    `<nexhost:Tag><nexhost:Name>${tagName(index)}</nexhost:Name>` +
    `<nexhost:Address>D${String(index).padStart(4, "0")}</nexhost:Address><nexhost:DataType>Byte</nexhost:DataType>` +
    "<nexhost:ReadWriteAccess>Read/Write</nexhost:ReadWriteAccess>" +
    "<nexhost:ScanRateMilliseconds>1000</nexhost:ScanRateMilliseconds></nexhost:Tag>").join("\n");
  return `<?xml version="1.0" encoding="UTF-8"?>
<nexhost:Project xmlns:nexhost="http://nexhost.local/schemas/nexhost">
  <nexhost:Title>Read benchmark</nexhost:Title>
  <nexhost:ChannelList><nexhost:Channel>
    <nexhost:Name>Bench</nexhost:Name><nexhost:Driver>Memory Based</nexhost:Driver>
    <nexhost:DeviceList><nexhost:Device>
      <nexhost:Name>Mem</nexhost:Name><nexhost:Enabled>true</nexhost:Enabled><nexhost:Simulated>false</nexhost:Simulated>
      <nexhost:ModelInfo xmlns:memtags="http://nexhost.local/schemas/memtags"><memtags:Model>N/A</memtags:Model></nexhost:ModelInfo>
      <nexhost:ID Format="Decimal">1</nexhost:ID>
      <nexhost:TagList>${tags}</nexhost:TagList>
    </nexhost:Device></nexhost:DeviceList>
  </nexhost:Channel></nexhost:ChannelList>
  <nexhost:PlugInList/>
</nexhost:Project>
`;
}

// A process started with `args`, once it has printed `ready` on its standard output.
async function started(what, args, env, ready) {
  const child = spawn(args[0], args.slice(1), { stdio: ["ignore", "pipe", "inherit"], env });
  await within(120000, what, new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (data) => {
      out += data;
      if (ready.test(out)) resolve();
      if (out.includes("failed")) reject(new Error(out));
    });
    child.on("exit", () => reject(new Error(`${what} ended: ${out}`)));
  }));
  return child;
}

// node-opcua's server in a process of its own, so that its CPU time is its own.
function startPeer(port) {
  const script = `
    const { OPCUAServer } = require(${JSON.stringify(serverModule)});
    const kByte = 3;
    (async () => {
      const server = new OPCUAServer({ port: ${port}, hostname: "127.0.0.1", maxConnections: 10,
        serverCapabilities: { maxArrayLength: 65535, operationLimits: { maxNodesPerRead: 20000 } } });
      await server.initialize();
      const space = server.engine.addressSpace;
      const ns = space.getOwnNamespace();
      const folder = ns.addFolder(space.rootFolder.objects, { browseName: "Bench" });
      for (let index = 0; index < ${kTags}; ++index) {
        const name = "T" + String(index).padStart(5, "0");
        ns.addVariable({ componentOf: folder, browseName: name, nodeId: "s=" + name, dataType: "Byte",
                         value: { dataType: kByte, value: index & 0xFF } });
      }
      await server.start();
      console.log("peer ready");
    })().catch((e) => { console.log("failed " + e.message); process.exit(1); });`;
  return started("node-opcua's server", [process.execPath, "-e", script], process.env, /peer ready/);
}

// User and system CPU of a process so far, in milliseconds.
function cpuMs(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
}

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

const ourPort = await freePort();
const peerPort = await freePort();
const ourUrl = `opc.tcp://127.0.0.1:${ourPort}`;
// A decoding budget that lets a read of every tag in one call decode (the default, 1 MiB,
// takes a few thousand; the interface announces how many in MaxNodesPerRead).
const { root, folder, env } = uaProgramFolder(built, "nx-uabridge-bench-", ourUrl, "MaxAlloc=67108864\n");
const project = join(root, "bench.xml");
writeFileSync(project, benchProject());
let program = null;
let peer = null;
let failed = false;
try {
  program = await started("nexhost", [join(folder, "nexhost"), project], env, /the configuration page is at/);
  peer = await startPeer(peerPort);
  const ours = await measure(
    ourUrl, program.pid, Array.from({ length: kTags }, (_, index) => `ns=1;s=Bench.Mem.${tagName(index)}`));
  const theirs = await measure(
    `opc.tcp://127.0.0.1:${peerPort}`, peer.pid, Array.from({ length: kTags }, (_, index) => `ns=1;s=${tagName(index)}`));
  const show = (name, m) =>
    console.log(`${name}: ${m.timePerValue.toFixed(3)} us and ${m.cpuPerValue.toFixed(3)} us of server CPU per value`);
  console.log(`Read of ${kTags} values in one call, ${rounds} rounds each:`);
  show("nexhost   ", ours);
  show("node-opcua", theirs);
  console.log(`ratio nexhost / node-opcua: time ${(ours.timePerValue / theirs.timePerValue).toFixed(2)}, ` +
              `CPU ${(ours.cpuPerValue / theirs.cpuPerValue).toFixed(2)}`);
} catch (error) {
  failed = true;
  console.log(`FAILED: ${error?.stack ?? error}`);
} finally {
  peer?.kill("SIGKILL");
  if (program !== null) {
    const gone = new Promise((resolve) => program.on("exit", resolve));
    program.kill("SIGTERM");
    await gone;
  }
  rmSync(root, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
