// What the OPC UA benchmarks share: node-opcua's client and server packages (exit 77 where
// either is missing), nexhost on a project of many tags and node-opcua's server with as many
// variables, each in a process of its own so that its CPU time is its own, the CPU time of a
// process, and the run of both with their clean-up.
import { spawn } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { freePort, uaProgramFolder, within } from "./ua_program.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));

// node-opcua-client, and the path of node-opcua-server (looked up here and in NODE_PATH).
export function benchPackages() {
  try {
    const client = require("node-opcua-client");
    const server = require.resolve("node-opcua-server", { paths: [here, ...(process.env.NODE_PATH ?? "").split(":")] });
    return { client, server };
  } catch {
    console.log("SKIPPED: node-opcua-client and node-opcua-server are needed (npm ci in this folder)");
    return process.exit(77);
  }
}

// The name of tag or variable `index` in either server.
export const tagName = (index) => `T${String(index).padStart(5, "0")}`;

// A project of channels of `driver`, each { name, tags } with one device `device` of `model`
// holding its tags, each { name, address, type, access, scanMs }.
export function benchProject({ title, driver, device, model, channels }) {
  const tagList = (tags) => tags
    .map((tag) =>
      `<nexhost:Tag><nexhost:Name>${tag.name}</nexhost:Name><nexhost:Address>${tag.address}</nexhost:Address>` +
      `<nexhost:DataType>${tag.type}</nexhost:DataType><nexhost:ReadWriteAccess>${tag.access}</nexhost:ReadWriteAccess>` +
      `<nexhost:ScanRateMilliseconds>${tag.scanMs}</nexhost:ScanRateMilliseconds></nexhost:Tag>`)
    .join("\n");
  const channelList = channels.map((channel) => `<nexhost:Channel>
    <nexhost:Name>${channel.name}</nexhost:Name><nexhost:Driver>${driver}</nexhost:Driver>
    <nexhost:DeviceList><nexhost:Device>
      <nexhost:Name>${device}</nexhost:Name><nexhost:Enabled>true</nexhost:Enabled><nexhost:Simulated>false</nexhost:Simulated>
      <nexhost:ModelInfo xmlns:${model.prefix}="http://nexhost.local/schemas/${model.prefix}"><${model.prefix}:Model>${model.name}</${model.prefix}:Model></nexhost:ModelInfo>
      <nexhost:ID Format="Decimal">1</nexhost:ID>
      <nexhost:TagList>${tagList(channel.tags)}</nexhost:TagList>
    </nexhost:Device></nexhost:DeviceList>
  </nexhost:Channel>`).join("\n");
  return `<?xml version="1.0" encoding="UTF-8"?>
<nexhost:Project xmlns:nexhost="http://nexhost.local/schemas/nexhost">
  <nexhost:Title>${title}</nexhost:Title>
  <nexhost:ChannelList>${channelList}</nexhost:ChannelList>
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

// node-opcua's server on `port` with `count` variables "T00000"... (ns=1;s=name) of
// `dataType` (Byte or Int32) under a folder of Objects, valued with their index; with
// `changeEveryMs`, every variable takes its next value (one more) at that interval.
const kBuiltInTypes = { Byte: 3, Int32: 6 };
function startPeer(serverModule, port, { count, dataType, changeEveryMs = 0 }) {
  const script = `
    const { OPCUAServer } = require(${JSON.stringify(serverModule)});
    (async () => {
      const server = new OPCUAServer({ port: ${port}, hostname: "127.0.0.1", maxConnections: 10,
        serverCapabilities: { maxArrayLength: 65535,
          operationLimits: { maxNodesPerRead: 20000, maxMonitoredItemsPerCall: 20000 } } });
      await server.initialize();
      const space = server.engine.addressSpace;
      const ns = space.getOwnNamespace();
      const folder = ns.addFolder(space.rootFolder.objects, { browseName: "Bench" });
      const type = ${kBuiltInTypes[dataType]};
      const variables = [];
      for (let index = 0; index < ${count}; ++index) {
        const name = "T" + String(index).padStart(5, "0");  // as tagName
        variables.push(ns.addVariable({ componentOf: folder, browseName: name, nodeId: "s=" + name,
                                        dataType: ${JSON.stringify(dataType)}, value: { dataType: type, value: index & 0x7F } }));
      }
      if (${changeEveryMs} > 0) {
        let step = 0;
        setInterval(() => {
          ++step;
          for (let index = 0; index < variables.length; ++index)
            variables[index].setValueFromSource({ dataType: type, value: index + step });
        }, ${changeEveryMs});
      }
      await server.start();
      console.log("peer ready");
    })().catch((e) => { console.log("failed " + e.message); process.exit(1); });`;
  return started("node-opcua's server", [process.execPath, "-e", script], process.env, /peer ready/);
}

// User and system CPU of a process so far, in milliseconds.
export function cpuMs(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
}

// nexhost in a program folder of its own on `project.xml` (with the "OPC UA" lines
// `uaSettings`), whose tag `index` is the node `project.nodeId(index)`, and node-opcua's
// server with `peer` (see startPeer); `run(ours, theirs)` gets each as { url, pid,
// nodeId(index) } and measures. Exits 1 when anything fails.
export async function runAgainstPeer({ built, serverModule, prefix, uaSettings, project, peer, run }) {
  const ourPort = await freePort();
  const peerPort = await freePort();
  const ourUrl = `opc.tcp://127.0.0.1:${ourPort}`;
  const { root, folder, env } = uaProgramFolder(built, prefix, ourUrl, uaSettings);
  const projectPath = join(root, "bench.xml");
  writeFileSync(projectPath, project.xml);
  let program = null;
  let peerProcess = null;
  let failed = false;
  try {
    program = await started("nexhost", [join(folder, "nexhost"), projectPath], env, /the configuration page is at/);
    peerProcess = await startPeer(serverModule, peerPort, peer);
    await run(
      { url: ourUrl, pid: program.pid, nodeId: project.nodeId },
      { url: `opc.tcp://127.0.0.1:${peerPort}`, pid: peerProcess.pid, nodeId: (index) => `ns=1;s=${tagName(index)}` });
  } catch (error) {
    failed = true;
    console.log(`FAILED: ${error?.stack ?? error}`);
  } finally {
    peerProcess?.kill("SIGKILL");
    if (program !== null) {
      const gone = new Promise((resolve) => program.on("exit", resolve));
      program.kill("SIGTERM");
      await gone;
    }
    rmSync(root, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}
