// The OPC UA server interface against node-opcua's client: nexhost started on its default
// project in a program folder of its own, with an endpoint on a free loopback port. A client
// reads the endpoints, opens a session, reads the Server object's ServerStatus and closes; a
// secure channel renewed by the client goes on serving; ten clients do the same at once; a
// client that vanishes without closing holds its sessions until their time-out, and then they
// are gone. The project's tags are an address space under Objects: a client browses the whole
// tree (a few references at a time, through continuation points), reads every tag's value,
// data type and access level, writes a memory tag and reads it back, and is refused a write
// to a read-only tag and a read of a node that does not exist. A subscription makes the
// simulator's device scan its tags and its deletion stops that, as the channel's statistics
// tags show. RegisterNodes, the Server object's ServiceLevel, profiles and diagnostics,
// GetMonitoredItems and other methods through Call, and a sampling interval of -1.
//   node uabridge_client_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client is missing (run npm ci in this folder).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { rmSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { startProgram } from "../../../../platform/ui_web/tests/browser/harness.mjs";
import { freePort, uaProgramFolder, within } from "./ua_program.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
let opcua;
try {
  opcua = require("node-opcua-client");
} catch {
  console.log("SKIPPED: no node-opcua-client (run npm ci in plugins/uabridge/tests/client)");
  process.exit(77);
}
const { OPCUAClient, ClientSubscription, ClientMonitoredItem, TimestampsToReturn, AttributeIds, BrowseDirection, DataType, MessageSecurityMode, NodeClass, SecurityPolicy, makeBrowsePath } =
  opcua;

const kSessionTimeoutMs = 5000;
const kMaxSessions = 10;

function newClient() {
  return OPCUAClient.create({
    endpointMustExist: false,
    securityMode: MessageSecurityMode.None,
    securityPolicy: SecurityPolicy.None,
    connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 200 },
    requestedSessionTimeout: kSessionTimeoutMs,
  });
}

// Connects, opens a session, reads ServerStatus and closes; gives what was read.
async function oneClient(url) {
  const client = newClient();
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "create session", client.createSession());
    const status = await within(5000, "read", session.read({ nodeId: "i=2256", attributeId: AttributeIds.Value }));
    const state = await within(5000, "read", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
    await within(5000, "close session", session.close());
    return { status, state };
  } finally {
    await within(5000, "disconnect", client.disconnect());
  }
}

// Every node below `start` through hierarchical references, each as { nodeId, nodeClass,
// browseName }, browsed `perCall` references at a time.
async function browseTree(session, start, perCall) {
  session.requestedMaxReferencesPerNode = perCall;
  const found = [];
  const seen = new Set([start]);
  const queue = [start];
  let continued = 0;
  while (queue.length > 0) {
    const nodeId = queue.shift();
    let result = await within(5000, "browse", session.browse({
      nodeId,
      referenceTypeId: "HierarchicalReferences",
      includeSubtypes: true,
      browseDirection: BrowseDirection.Forward,
      resultMask: 63,
    }));
    assert.equal(result.statusCode.name, "Good", `browse ${nodeId}`);
    const references = [...result.references];
    while (result.continuationPoint && result.continuationPoint.length > 0) {
      ++continued;
      result = await within(5000, "browse next", session.browseNext(result.continuationPoint, false));
      assert.equal(result.statusCode.name, "Good", `browse next ${nodeId}`);
      references.push(...result.references);
    }
    for (const reference of references) {
      const id = reference.nodeId.toString();
      if (seen.has(id)) continue;
      seen.add(id);
      found.push({ nodeId: id, nodeClass: reference.nodeClass, browseName: reference.browseName.toString() });
      queue.push(id);
    }
  }
  return { found, continued };
}

async function createSessionOrError(url) {
  const client = newClient();
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "create session", client.createSession());
    await within(5000, "close session", session.close());
    return null;
  } catch (error) {
    return String(error?.message ?? error);
  } finally {
    await within(5000, "disconnect", client.disconnect());
  }
}

// The vanishing client: a process of its own that opens `count` sessions (the first with a
// subscription of `monitored` items over the simulator's tags), says so, and is then killed
// without closing anything. Gives the time its first session was opened.
async function vanishingClient(url, count, monitored = 0) {
  const script = `
    const opcua = require(${JSON.stringify(require.resolve("node-opcua-client"))});
    const { OPCUAClient, ClientSubscription, ClientMonitoredItemGroup, TimestampsToReturn } = opcua;
    (async () => {
      for (let i = 0; i < ${count}; ++i) {
        // A call of 1,000 items can take longer than the client's default 15 s on a loaded machine.
        const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 },
                                            requestedSessionTimeout: ${kSessionTimeoutMs},
                                            defaultTransactionTimeout: 60000 });
        await client.connect(${JSON.stringify(url)});
        const session = await client.createSession();
        if (i === 0) console.log("first session at " + Date.now());
        if (i === 0 && ${monitored} > 0) {
          const subscription = ClientSubscription.create(session, { requestedPublishingInterval: 100,
            requestedLifetimeCount: 100, requestedMaxKeepAliveCount: 10, publishingEnabled: true });
          await new Promise((resolve) => subscription.on("started", resolve));
          const tags = ["Ramp", "Counter", "Random"];
          // In calls of 1,000 items, within the request's decoding budget.
          const groups = [];
          for (let first = 0; first < ${monitored}; first += 1000) {
            const items = Array.from({ length: Math.min(1000, ${monitored} - first) }, (_, n) =>
              ({ nodeId: "ns=1;s=Simulator.Functions." + tags[(first + n) % 3], attributeId: opcua.AttributeIds.Value }));
            const group = ClientMonitoredItemGroup.create(subscription, items, { samplingInterval: 100, queueSize: 10 },
                                                          TimestampsToReturn.Both);
            await new Promise((resolve, reject) => { group.on("initialized", resolve); group.on("err", reject); });
            groups.push(group);
          }
          let changes = 0;
          for (const group of groups) group.on("changed", () => ++changes);
          while (changes < ${monitored}) await new Promise((resolve) => setTimeout(resolve, 100));
        }
      }
      console.log("sessions open");
      setInterval(() => {}, 1000);
    })().catch((e) => { console.log("failed " + (e?.message ?? e)); process.exit(1); });`;
  const child = spawn(process.execPath, ["-e", script], { stdio: ["ignore", "pipe", "inherit"] });
  let first = 0;
  await within(monitored > 0 ? 150000 : 60000, "the vanishing client's sessions", new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (data) => {
      out += data;
      first = Number(out.match(/first session at (\d+)/)?.[1] ?? 0);
      if (out.includes("sessions open")) resolve();
      if (out.includes("failed")) reject(new Error(out));
    });
    child.on("exit", () => reject(new Error(`the vanishing client ended: ${out}`)));
  }));
  const gone = new Promise((resolve) => child.on("exit", resolve));
  child.kill("SIGKILL");
  await gone;
  return first;
}

const built = resolve(process.argv[2]);
const port = await freePort();
const url = `opc.tcp://127.0.0.1:${port}`;
const { root, folder, env } = uaProgramFolder(
  built,
  "nx-uabridge-",
  url,
  `MaxSessionCount=${kMaxSessions}\nMinSessionTimeout(ms)=${kSessionTimeoutMs}\nMaxSessionTimeout(ms)=${kSessionTimeoutMs}\n`,
);

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok: ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAILED: ${name}: ${error?.stack ?? error}`);
  }
}

const program = startProgram(join(folder, "nexhost"), [], env);
try {
  const [, offered] = await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  await program.line(/the configuration page is at (\S+)/, 60000);
  assert.equal(offered, url);

  await check("a client reads the endpoints, opens a session, reads ServerStatus and closes", async () => {
    const client = newClient();
    await within(10000, "connect", client.connect(url));
    try {
      const endpoints = await within(5000, "get endpoints", client.getEndpoints());
      assert.equal(endpoints.length, 1);
      assert.equal(endpoints[0].endpointUrl, url);
      assert.equal(endpoints[0].securityMode, MessageSecurityMode.None);
      assert.equal(endpoints[0].securityPolicyUri, SecurityPolicy.None);
      const servers = await within(5000, "find servers", client.findServers());
      assert.equal(servers.length, 1);
      assert.deepEqual(servers[0].discoveryUrls, [url]);
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
    const { status, state } = await oneClient(url);
    assert.equal(status.statusCode.name, "Good");
    const value = status.value.value;
    assert.equal(value.state, 0 /* Running */);
    assert.ok(value.currentTime instanceof Date && Math.abs(value.currentTime - Date.now()) < 60000);
    assert.ok(value.startTime <= value.currentTime);
    assert.equal(state.value.value, 0);
  });

  await check("a secure channel renewed by the client goes on serving its session", async () => {
    const client = OPCUAClient.create({
      endpointMustExist: false,
      connectionStrategy: { maxRetry: 0 },
      defaultSecureTokenLifetime: 10000,
    });
    await within(10000, "connect", client.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const sessionId = session.sessionId.toString();
      let token = null;
      client.once("security_token_renewed", (_, renewed) => {
        token = renewed;
      });
      // Reads keep the session (time-out 5 s) alive until the token (10 s) is renewed, and one after.
      for (const started = Date.now(); token === null && Date.now() - started < 15000; ) {
        const state = await within(5000, "read", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
        assert.equal(state.value.value, 0);
        await new Promise((resolve) => setTimeout(resolve, 1000));
      }
      assert.ok(token !== null && token.tokenId > 1, "the client renewed its token");
      const state = await within(5000, "read", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
      assert.equal(state.value.value, 0);
      assert.equal(session.sessionId.toString(), sessionId, "the same session throughout");
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  // Before any check reads the simulator's tags (a read keeps its tag scanned for a minute).
  await check("a subscription makes the device scan its tags and its deletion stops it, as the channel's statistics show", async () => {
    const client = newClient();
    await within(10000, "connect", client.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const diagnostics = "ns=1;s=Simulator._System._EnableDiagnostics";
      const enable = (on) => within(5000, "write", session.write({
        nodeId: diagnostics, attributeId: AttributeIds.Value, value: { value: { dataType: DataType.Boolean, value: on } },
      }));
      assert.equal((await enable(true)).name, "Good");
      // The counter tag's item follows every count: its value is never older than a minute.
      const goodReads = async () => {
        const read = await within(5000, "read", session.read(
          { nodeId: "ns=1;s=Simulator._Statistics._SuccessfulReads", attributeId: AttributeIds.Value }, 60000));
        assert.equal(read.statusCode.name, "Good", "the channel's count of good reads");
        return read.value.value;
      };
      const pause = (ms) => new Promise((done) => setTimeout(done, ms));
      const idle = await goodReads();
      await pause(1000);
      assert.equal(await goodReads(), idle, "nothing is scanned before a client asks");

      const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: 100, requestedLifetimeCount: 100, requestedMaxKeepAliveCount: 10, publishingEnabled: true,
      });
      await within(5000, "subscribe", new Promise((resolve) => subscription.on("started", resolve)));
      let changes = 0;
      for (const tag of ["Functions.Ramp", "Registers.Register1"]) {
        const item = ClientMonitoredItem.create(subscription, { nodeId: `ns=1;s=Simulator.${tag}`, attributeId: AttributeIds.Value },
          { samplingInterval: 100, queueSize: 10 }, TimestampsToReturn.Both);
        item.on("changed", () => ++changes);
      }
      await pause(2000);
      const scanning = await goodReads();
      // Two tags at 100 ms for two seconds: some forty reads, whatever the blocks.
      assert.ok(scanning - idle >= 10, `the device is scanned while subscribed (${scanning - idle} reads)`);
      assert.ok(changes > 0, "the subscription reported changes");

      await within(5000, "terminate", subscription.terminate());
      await pause(500);  // a read already under way completes
      const stopped = await goodReads();
      await pause(1500);
      assert.equal(await goodReads(), stopped, "no reads once the subscription is deleted");
      assert.equal((await enable(false)).name, "Good");
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("a client browses the project's tags from Objects down, reads them and writes a memory tag", async () => {
    const client = newClient();
    await within(10000, "connect", client.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const { found, continued } = await browseTree(session, "i=85", 3);
      assert.ok(continued > 0, "the tree came in pieces through continuation points");
      const ids = found.map((node) => node.nodeId);
      for (const id of ["ns=0;i=2253", "ns=1;s=Simulator", "ns=1;s=Simulator.Functions", "ns=1;s=Memory.Setpoints",
                        "ns=1;s=Simulator.Functions.Counter", "ns=1;s=Memory.Setpoints.Setpoint"]) {
        assert.ok(ids.includes(id), `${id} is in the tree`);
      }
      assert.ok(ids.some((id) => id.startsWith("ns=1;s=_System.")), "the server's _System tags are in the tree");
      const tags = found.filter((node) => node.nodeId.startsWith("ns=1;") && node.nodeClass === NodeClass.Variable);
      assert.ok(tags.length >= 10, `the project's tags (${tags.length})`);

      const attributes = [AttributeIds.Value, AttributeIds.DataType, AttributeIds.AccessLevel];
      const reads = tags.flatMap((tag) => attributes.map((attributeId) => ({ nodeId: tag.nodeId, attributeId })));
      const values = await within(10000, "read every tag", session.read(reads));
      const byTag = new Map();
      tags.forEach((tag, index) => byTag.set(tag.nodeId, values.slice(3 * index, 3 * index + 3)));
      for (const [id, [value, type, access]] of byTag) {
        assert.equal(type.statusCode.name, "Good", `${id} data type`);
        assert.equal(access.statusCode.name, "Good", `${id} access level`);
        assert.ok((access.value.value & 1) === 1, `${id} is readable`);
        if (id.startsWith("ns=1;s=Simulator.") || id.startsWith("ns=1;s=Memory.")) {
          assert.equal(value.statusCode.name, "Good", `${id} value`);
        }
      }
      const [counterValue, counterType, counterAccess] = byTag.get("ns=1;s=Simulator.Functions.Counter");
      assert.equal(counterType.value.value.toString(), "ns=0;i=6", "a Long tag is an Int32");
      assert.equal(counterValue.value.dataType, DataType.Int32);
      assert.equal(counterAccess.value.value, 1, "the counter is read only");
      const [, setpointType, setpointAccess] = byTag.get("ns=1;s=Memory.Setpoints.Setpoint");
      assert.equal(setpointType.value.value.toString(), "ns=0;i=10", "a Float tag is a Float");
      assert.equal(setpointAccess.value.value, 3, "the setpoint is read and write");

      const setpoint = "ns=1;s=Memory.Setpoints.Setpoint";
      const written = await within(5000, "write", session.write({
        nodeId: setpoint,
        attributeId: AttributeIds.Value,
        value: { value: { dataType: DataType.Float, value: 42.5 } },
      }));
      assert.equal(written.name, "Good");
      let readBack = null;
      for (const started = Date.now(); Date.now() - started < 10000; ) {
        readBack = await within(5000, "read back", session.read({ nodeId: setpoint, attributeId: AttributeIds.Value }));
        if (readBack.value.value === 42.5) break;
      }
      assert.equal(readBack.statusCode.name, "Good");
      assert.equal(readBack.value.value, 42.5);

      const wrongType = await within(5000, "write", session.write({
        nodeId: setpoint,
        attributeId: AttributeIds.Value,
        value: { value: { dataType: DataType.String, value: "high" } },
      }));
      assert.equal(wrongType.name, "BadTypeMismatch");
      const readOnly = await within(5000, "write", session.write({
        nodeId: "ns=1;s=Simulator.Functions.Counter",
        attributeId: AttributeIds.Value,
        value: { value: { dataType: DataType.Int32, value: 7 } },
      }));
      assert.equal(readOnly.name, "BadNotWritable");
      const unknown = await within(5000, "read", session.read({ nodeId: "ns=1;s=No.Such.Tag", attributeId: AttributeIds.Value }));
      assert.equal(unknown.statusCode.name, "BadNodeIdUnknown");

      const [translated] = await within(5000, "translate", session.translateBrowsePath([
        makeBrowsePath("i=85", "/1:Memory/1:Setpoints/1:Setpoint"),
      ]));
      assert.equal(translated.statusCode.name, "Good");
      assert.equal(translated.targets[0].targetId.toString(), setpoint);

      const limits = await within(5000, "read", session.read({ nodeId: "i=11705", attributeId: AttributeIds.Value }));
      assert.ok(limits.value.value >= 1000 && limits.value.value <= 20000, `MaxNodesPerRead ${limits.value.value}`);
      const perCall = await within(5000, "read", session.read({ nodeId: "i=11714", attributeId: AttributeIds.Value }));
      assert.ok(perCall.value.value >= 1000 && perCall.value.value <= 10000, `MaxMonitoredItemsPerCall ${perCall.value.value}`);
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("a subscription delivers every change of ramp, counter and random tags in order, keep-alives, and ends", async () => {
    const client = newClient();
    await within(10000, "connect", client.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: 100,
        requestedLifetimeCount: 100,
        requestedMaxKeepAliveCount: 5,
        maxNotificationsPerPublish: 0,
        publishingEnabled: true,
      });
      await within(5000, "subscribe", new Promise((resolve) => subscription.on("started", resolve)));
      // Revised to the settings' bounds: keep-alives at least every 5 s.
      assert.ok(subscription.publishingInterval >= 50);
      assert.ok(subscription.maxKeepAliveCount * subscription.publishingInterval >= 5000);
      const tags = ["Ramp", "Counter", "Random"].map((name) => `ns=1;s=Simulator.Functions.${name}`);
      const seen = new Map(tags.map((tag) => [tag, []]));
      for (const tag of tags) {
        const item = ClientMonitoredItem.create(subscription, { nodeId: tag, attributeId: AttributeIds.Value },
          { samplingInterval: 100, queueSize: 100, discardOldest: true }, TimestampsToReturn.Both);
        item.on("changed", (value) => seen.get(tag).push(value));
      }
      await new Promise((resolve) => setTimeout(resolve, 4000));
      for (const [tag, values] of seen) {
        assert.ok(values.length >= 3, `${tag}: ${values.length} changes`);
        for (let i = 1; i < values.length; ++i) {
          assert.ok(values[i].sourceTimestamp > values[i - 1].sourceTimestamp, `${tag}: source times increase`);
        }
      }
      // The ramp (0.5 every 100 ms) changes at every scan. It steps with the simulator's clock,
      // not with the scans: a scan that comes late on a loaded machine reads it a step further
      // on. Every value the device read comes, in order, each once.
      const ramp = seen.get(tags[0]);
      assert.ok(ramp.length >= 20, `the ramp's changes: ${ramp.length}`);
      for (let i = 1; i < ramp.length; ++i) {
        const step = (ramp[i].value.value - ramp[i - 1].value.value + 100.5) % 100.5;
        const steps = step / 0.5;
        assert.ok((steps >= 1 && Math.abs(steps - Math.round(steps)) < 1e-6) || ramp[i].value.value === 0,
          `each ramp value once and in order (${step})`);
      }

      // A subscription of a tag that does not change sends keep-alives.
      const quiet = ClientSubscription.create(session, {
        requestedPublishingInterval: 100,
        requestedLifetimeCount: 300,
        requestedMaxKeepAliveCount: 5,
        publishingEnabled: true,
      });
      await within(5000, "subscribe", new Promise((resolve) => quiet.on("started", resolve)));
      let keepAlives = 0;
      quiet.on("keepalive", () => ++keepAlives);
      ClientMonitoredItem.create(quiet, { nodeId: "ns=1;s=Memory.Setpoints.Setpoint", attributeId: AttributeIds.Value },
        { samplingInterval: 100, queueSize: 1 }, TimestampsToReturn.Both);
      await new Promise((resolve) => setTimeout(resolve, 6000 + 1000));
      assert.ok(keepAlives >= 1, `keep-alives: ${keepAlives}`);

      await within(5000, "terminate", subscription.terminate());
      await within(5000, "terminate", quiet.terminate());
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("RegisterNodes gives the ids back; the Server object has ServiceLevel, its profiles and diagnostics; Call runs GetMonitoredItems", async () => {
    const setpoint = "ns=1;s=Memory.Setpoints.Setpoint";
    const values = (session, ids) =>
      session.read(ids.map((id) => ({ nodeId: `i=${id}`, attributeId: AttributeIds.Value })));
    const client = newClient();
    const other = newClient();
    await within(10000, "connect", client.connect(url));
    await within(10000, "connect", other.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const registered = await within(5000, "register", session.registerNodes([setpoint, "i=2259"]));
      assert.deepEqual(registered.map((id) => id.toString()), [setpoint, "ns=0;i=2259"]);
      await within(5000, "unregister", session.unregisterNodes(registered));

      const [level, profiles, summary, current, enabled] =
        await within(5000, "read", values(session, [2267, 2269, 2275, 2277, 2294]));
      assert.equal(level.value.value, 255, "ServiceLevel");
      assert.ok(profiles.value.value.length > 0 && profiles.value.value.every((uri) => uri.startsWith("http://opcfoundation.org/UA-Profile/")),
        `ServerProfileArray ${profiles.value.value}`);
      assert.equal(summary.value.value.currentSessionCount, current.value.value);
      assert.equal(enabled.statusCode.name, "Good");
      assert.equal(enabled.value.dataType, DataType.Boolean);
      // One more session counts one more.
      const otherSession = await within(10000, "create session", other.createSession());
      const [, counted] = await within(5000, "read", values(session, [2275, 2277]));
      assert.equal(counted.value.value, current.value.value + 1, "CurrentSessionCount");

      const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: 200, requestedLifetimeCount: 100, requestedMaxKeepAliveCount: 10, publishingEnabled: true,
      });
      await within(5000, "subscribe", new Promise((resolve) => subscription.on("started", resolve)));
      const items = ["Simulator.Functions.Ramp", "Memory.Setpoints.Setpoint"].map((tag) =>
        ClientMonitoredItem.create(subscription, { nodeId: `ns=1;s=${tag}`, attributeId: AttributeIds.Value },
          { samplingInterval: 100, queueSize: 1 }, TimestampsToReturn.Both));
      await within(5000, "monitor", Promise.all(items.map((item) => new Promise((resolve) => item.on("initialized", resolve)))));
      const handles = await within(5000, "GetMonitoredItems", session.getMonitoredItems(subscription.subscriptionId));
      assert.deepEqual([...handles.serverHandles], items.map((item) => item.monitoredItemId));
      assert.deepEqual([...handles.clientHandles], items.map((item) => item.monitoringParameters.clientHandle));
      const definition = await within(5000, "arguments", session.getArgumentDefinition("i=11492"));
      assert.deepEqual(definition.inputArguments.map((a) => a.name), ["SubscriptionId"]);
      assert.deepEqual(definition.outputArguments.map((a) => a.name), ["ServerHandles", "ClientHandles"]);

      const getItems = (id) => ({ objectId: "i=2253", methodId: "i=11492", inputArguments: [{ dataType: DataType.UInt32, value: id }] });
      const [foreign] = await within(5000, "call", otherSession.call([getItems(subscription.subscriptionId)]));
      assert.equal(foreign.statusCode.name, "BadUserAccessDenied", "another session's subscription");
      const [missing, wrongType, none, otherMethod, noObject] = await within(5000, "call", session.call([
        getItems(subscription.subscriptionId + 1000),
        { objectId: "i=2253", methodId: "i=11492", inputArguments: [{ dataType: DataType.String, value: "1" }] },
        { objectId: "i=2253", methodId: "i=11492", inputArguments: [] },
        { objectId: "i=2253", methodId: "i=11489", inputArguments: [] },
        { objectId: "ns=1;s=No.Such.Object", methodId: "i=11492", inputArguments: [] },
      ]));
      assert.equal(missing.statusCode.name, "BadSubscriptionIdInvalid");
      assert.equal(wrongType.statusCode.name, "BadInvalidArgument");
      assert.equal(wrongType.inputArgumentResults[0].name, "BadTypeMismatch");
      assert.equal(none.statusCode.name, "BadArgumentsMissing");
      assert.equal(otherMethod.statusCode.name, "BadMethodInvalid");
      assert.equal(noObject.statusCode.name, "BadNodeIdUnknown");

      await within(5000, "terminate", subscription.terminate());
      await within(5000, "close session", otherSession.close());
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", other.disconnect());
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("a monitored item asking for a sampling interval of -1 gets its subscription's publishing interval", async () => {
    const client = newClient();
    await within(10000, "connect", client.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: 250, requestedLifetimeCount: 100, requestedMaxKeepAliveCount: 10, publishingEnabled: true,
      });
      await within(5000, "subscribe", new Promise((resolve) => subscription.on("started", resolve)));
      const item = ClientMonitoredItem.create(subscription,
        { nodeId: "ns=1;s=Simulator.Functions.Ramp", attributeId: AttributeIds.Value },
        { samplingInterval: -1, queueSize: 1 }, TimestampsToReturn.Both);
      await within(5000, "monitor", new Promise((resolve) => item.on("initialized", resolve)));
      assert.equal(item.result.revisedSamplingInterval, subscription.publishingInterval);
      await within(5000, "terminate", subscription.terminate());
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("ten clients at once", async () => {
    const results = await Promise.all(Array.from({ length: 10 }, () => oneClient(url)));
    for (const { status } of results) assert.equal(status.value.value.state, 0);
  });

  await check("a client with 10,000 monitored items that vanishes is cleaned up", async () => {
    await vanishingClient(url, 1, 10000);
    // Its session and subscription go after the session's time-out; the server serves on.
    await new Promise((resolve) => setTimeout(resolve, kSessionTimeoutMs + 2000));
    assert.equal(await createSessionOrError(url), null);
  });

  await check("a client that vanishes without closing is cleaned up after its session time-out", async () => {
    // The first session's time-out runs from its opening: opening the others takes a while
    // on a loaded machine.
    const opened = await vanishingClient(url, kMaxSessions);
    const vanished = Date.now();
    // Its sessions outlive its connections...
    const refused = await createSessionOrError(url);
    assert.ok(refused && refused.includes("BadTooManySessions"), `a new session was refused: ${refused}`);
    // ... until their time-out has passed.
    let error = refused;
    while (error !== null && Date.now() - vanished < 4 * kSessionTimeoutMs) {
      await new Promise((resolve) => setTimeout(resolve, 500));
      error = await createSessionOrError(url);
    }
    assert.equal(error, null, "a session can be opened once the vanished client's have timed out");
    const waited = Date.now() - opened;
    assert.ok(waited >= kSessionTimeoutMs - 1000, `the sessions lived their time-out (${waited} ms)`);
  });
} finally {
  program.stop();
  const code = await program.exited();
  if (code !== 0) {
    ++failed;
    console.log(`FAILED: the server stops in order on SIGTERM (${code})`);
  }
  rmSync(root, { recursive: true, force: true });
}
console.log(`uabridge_client_test: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
