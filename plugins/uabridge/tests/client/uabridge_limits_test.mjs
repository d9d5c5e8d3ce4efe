// The OPC UA server interface against unfriendly or careless clients, with node-opcua's
// client as the good one: 2,000 idle TCP connections, 1,000 sessions created and never
// activated, and a call of more operations than the server takes. Each time the good client
// is still served in time, and the server stays calm meanwhile.
//   node uabridge_limits_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client is missing (run npm ci in this folder).
import assert from "node:assert/strict";
import { readdirSync, readFileSync, readlinkSync, rmSync } from "node:fs";
import { connect } from "node:net";
import { join, resolve } from "node:path";
import { startProgram } from "../../../../platform/ui_web/tests/browser/harness.mjs";
import { checks, freePort, nodeOpcuaClient, uaProgramFolder, within } from "./ua_program.mjs";

const { OPCUAClient, AttributeIds, CreateSessionRequest, ActivateSessionRequest } = nodeOpcuaClient();

const kIdleConnections = 2000;
const kUnactivatedSessions = 1000;
// The server's activation time-out, with room for a loaded machine.
const kActivationTimeoutMs = 10000;
const kMaxSessions = 50;
const kClockTicksPerSecond = 100;

// The process running the program at `path` (its pid, found by its executable).
function pidOf(path) {
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      if (readlinkSync(`/proc/${name}/exe`) === path) return Number(name);
    } catch {
      // a process that is gone, or not ours to look at
    }
  }
  throw new Error(`no process runs ${path}`);
}

// The CPU time the process has used, user and system, in seconds.
function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return (Number(fields[11]) + Number(fields[12])) / kClockTicksPerSecond;
}

// The share of a core the process uses over the next `ms`.
async function load(pid, ms) {
  const before = cpuSeconds(pid);
  const started = Date.now();
  await sleep(ms);
  return (cpuSeconds(pid) - before) / ((Date.now() - started) / 1000);
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// A good client: connects, opens a session, reads the server's state and closes.
async function goodClientReads(url) {
  const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
  await within(5000, "connect", client.connect(url));
  try {
    const session = await within(5000, "create session", client.createSession());
    const state = await within(5000, "read", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
    assert.equal(state.value.value, 0, "the server is running");
    await within(5000, "close session", session.close());
  } finally {
    await within(5000, "disconnect", client.disconnect());
  }
}

// Opens `count` TCP connections that send nothing; resolves with them once each has
// connected or been closed.
function idleConnections(port, count) {
  return new Promise((resolve) => {
    const sockets = [];
    let settled = 0;
    const settle = () => {
      if (++settled === count) resolve(sockets);
    };
    for (let index = 0; index < count; ++index) {
      const socket = connect({ host: "127.0.0.1", port });
      let done = false;
      const once = () => {
        if (!done) {
          done = true;
          settle();
        }
      };
      socket.on("connect", once);
      socket.on("error", once);
      socket.on("close", once);
      sockets.push(socket);
    }
  });
}

function transaction(client, request) {
  return new Promise((resolve, reject) =>
    client.performMessageTransaction(request, (error, response) => (error ? reject(error) : resolve(response))),
  );
}

const built = resolve(process.argv[2]);
const port = await freePort();
const url = `opc.tcp://127.0.0.1:${port}`;
const { root, folder, env } = uaProgramFolder(built, "nx-ualimits-", url, `MaxSessionCount=${kMaxSessions}\n`);
// With the 1,024 descriptors a process gets by default, fewer than the idle connections: the
// server must neither spin nor lock the good client out when it runs out of them.
const program = startProgram("prlimit", ["--nofile=1024:1024", join(folder, "nexhost")], env);
const counts = checks();
try {
  await program.line(/the configuration page is at (\S+)/, 60000);
  await program.line(/the OPC UA endpoint is at (\S+)/, 5000);
  const pid = pidOf(join(folder, "nexhost"));

  await counts.check("2,000 idle connections: a good client reads within 5 s, the server stays calm", async () => {
    // What the idle connections cost is what the server uses beyond its own running (its
    // simulated devices, its page), measured alike just before.
    const baseline = await load(pid, 2000);
    const sockets = await within(20000, "idle connections", idleConnections(port, kIdleConnections));
    try {
      const loaded = await load(pid, 2000);
      const percent = (share) => `${(share * 100).toFixed(1)} %`;
      assert.ok(loaded - baseline < 0.1, `idle connections cost ${percent(loaded - baseline)} of a core`);
      const reading = Date.now();
      await within(5000, "the good client", goodClientReads(url));
      console.log(`  cpu ${percent(baseline)} alone, ${percent(loaded)} with the idle connections; ` +
        `good client served in ${Date.now() - reading} ms`);
    } finally {
      for (const socket of sockets) socket.destroy();
    }
  });

  await counts.check("1,000 sessions never activated go soon and lock nobody out", async () => {
    const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
    await within(5000, "connect", client.connect(url));
    const tokens = [];
    try {
      for (let batch = 0; batch < kUnactivatedSessions / 100; ++batch) {
        const created = await within(
          20000,
          "create sessions",
          Promise.all(
            Array.from({ length: 100 }, () =>
              transaction(client, new CreateSessionRequest({ requestedSessionTimeout: 3600000 })),
            ),
          ),
        );
        for (const response of created) tokens.push(response.authenticationToken);
      }
      const createdAt = Date.now();
      // Meanwhile a good client is served: waiting sessions are not counted against the limit.
      await within(10000, "the good client among waiting sessions", goodClientReads(url));
      await sleep(Math.max(0, createdAt + kActivationTimeoutMs + 2000 - Date.now()));
      for (const token of [tokens[0], tokens[tokens.length - 1]]) {
        const refused = await within(
          5000,
          "activate a forgotten session",
          transaction(client, new ActivateSessionRequest({ requestHeader: { authenticationToken: token } })).then(
            () => "activated",
            (error) => String(error?.message ?? error),
          ),
        );
        assert.ok(refused.includes("BadSessionIdInvalid"), `the session is gone: ${refused}`);
      }
      await within(10000, "the good client afterwards", goodClientReads(url));
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await counts.check("a Read of 20,000 nodes gets Bad_TooManyOperations and the connection stays", async () => {
    const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
    await within(5000, "connect", client.connect(url));
    try {
      const session = await within(5000, "create session", client.createSession());
      const nodes = Array.from({ length: 20000 }, () => ({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
      const refused = await within(10000, "read 20,000 nodes", session.read(nodes)).then(
        () => "read",
        (error) => String(error?.message ?? error),
      );
      assert.ok(refused.includes("BadTooManyOperations"), `the read is refused: ${refused}`);
      const state = await within(5000, "read after", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
      assert.equal(state.value.value, 0, "the session and its connection serve on");
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });
} finally {
  program.stop();
  const code = await program.exited();
  if (code !== 0) {
    ++counts.failed;
    console.log(`FAILED: the server stops in order on SIGTERM (${code})`);
  }
  rmSync(root, { recursive: true, force: true });
}
console.log(`uabridge_limits_test: ${counts.passed} passed, ${counts.failed} failed`);
process.exit(counts.failed === 0 ? 0 : 1);
