// 10,000 monitored items at 100 ms (or INTERVAL_MS) delivered to one client: nexhost serving
// 10,000 simulator ramps (on ten channels) that step at every scan, against node-opcua's own
// server holding 10,000 variables that a timer steps as often; the same client subscribes to both in the same
// run. Prints, for each server, the notifications per second of wall-clock time and the
// server process's CPU per notification, and the ratios of nexhost's to node-opcua's; and how
// busy the client was, which bounds what either server can deliver to it.
//   node uabridge_subscription_bench.mjs PROGRAM_FOLDER [SECONDS] [INTERVAL_MS]
// Exits 77 (skipped) when node-opcua-client or node-opcua-server is missing (npm ci in this
// folder; the server is looked up here and in NODE_PATH).
import { resolve } from "node:path";
import { benchPackages, benchProject, cpuMs, runAgainstPeer, tagName } from "./ua_bench.mjs";
import { within } from "./ua_program.mjs";

const kItems = 10000;
const kIntervalMs = Number(process.argv[4] ?? 100);
const kItemsPerCall = 1000;
const { client: opcua, server: serverModule } = benchPackages();
const { OPCUAClient, ClientSubscription, ClientMonitoredItemGroup, TimestampsToReturn, AttributeIds } = opcua;

const built = resolve(process.argv[2]);
const seconds = Number(process.argv[3] ?? 10);
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// One subscription of every node at the interval; once every item has reported its first
// value, the notifications that arrive in `seconds`, per second, and the server's CPU per
// notification in microseconds.
async function measure({ url, pid, nodeId }) {
  const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "session", client.createSession());
    const subscription = ClientSubscription.create(session, {
      requestedPublishingInterval: kIntervalMs,
      requestedLifetimeCount: 600,
      requestedMaxKeepAliveCount: 20,
      maxNotificationsPerPublish: 0,
      publishingEnabled: true,
    });
    await within(10000, "subscribe", new Promise((done) => subscription.on("started", done)));
    let notifications = 0;
    let bad = 0;
    const reported = new Set();
    subscription.on("raw_notification", (message) => {
      for (const data of message.notificationData ?? []) {
        for (const change of data.monitoredItems ?? []) {
          ++notifications;
          if (change.value.statusCode.name !== "Good") ++bad;
          if (reported.size < kItems) reported.add(change.clientHandle);
        }
      }
    });
    for (let first = 0; first < kItems; first += kItemsPerCall) {
      const items = Array.from({ length: Math.min(kItemsPerCall, kItems - first) }, (_, n) =>
        ({ nodeId: nodeId(first + n), attributeId: AttributeIds.Value }));
      const group = ClientMonitoredItemGroup.create(subscription, items,
        { samplingInterval: kIntervalMs, queueSize: 2, discardOldest: true }, TimestampsToReturn.Both);
      await within(60000, "monitor", new Promise((done, fail) => {
        group.on("initialized", done);
        group.on("err", fail);
      }));
    }
    for (const started = Date.now(); reported.size < kItems; await pause(100)) {
      if (Date.now() - started > 60000) throw new Error(`${reported.size} of ${kItems} items reported at ${url}`);
    }
    if (bad !== 0) throw new Error(`${bad} notifications are not good at ${url}`);
    await pause(1000);
    const countBefore = notifications;
    const cpuBefore = cpuMs(pid);
    const clientBefore = process.cpuUsage();
    const startedAt = process.hrtime.bigint();
    await pause(seconds * 1000);
    const count = notifications - countBefore;
    const wallUs = Number(process.hrtime.bigint() - startedAt) / 1000;
    const cpuUs = (cpuMs(pid) - cpuBefore) * 1000;
    const clientCpu = process.cpuUsage(clientBefore);
    if (count === 0) throw new Error(`no notifications from ${url}`);
    await within(10000, "terminate", subscription.terminate());
    await within(10000, "close", session.close());
    return { perSecond: (count * 1e6) / wallUs, cpuPerNotification: cpuUs / count,
             clientLoad: (clientCpu.user + clientCpu.system) / wallUs };
  } finally {
    await client.disconnect();
  }
}

// Simulator channels of 1,000 tags each, a ramp of its own in every tag scanned at the
// interval: a channel serves about 20,000 reads a second, so that ten serve every change.
const kTagsPerChannel = 1000;
const channels = Array.from({ length: kItems / kTagsPerChannel }, (_, channel) => ({
  name: `Bench${channel}`,
  tags: Array.from({ length: kTagsPerChannel }, (_, n) => {
    const index = channel * kTagsPerChannel + n;
    return { name: tagName(index), address: `RAMP (${kIntervalMs}, ${index}, 2000000000, 1)`, type: "Long",
             access: "Read Only", scanMs: kIntervalMs };
  }),
}));
await runAgainstPeer({
  built,
  serverModule,
  prefix: "nx-uabridge-subscription-bench-",
  uaSettings: "",
  project: {
    xml: benchProject({ title: "Subscription benchmark", driver: "Simulator", device: "Sim",
                        model: { prefix: "drv_sim_basic", name: "16 Bit Device" }, channels }),
    nodeId: (index) => `ns=1;s=Bench${Math.floor(index / kTagsPerChannel)}.Sim.${tagName(index)}`,
  },
  peer: { count: kItems, dataType: "Int32", changeEveryMs: kIntervalMs },
  run: async (ourServer, theirServer) => {
    const ours = await measure(ourServer);
    const theirs = await measure(theirServer);
    const show = (name, m) =>
      console.log(`${name}: ${m.perSecond.toFixed(0)} notifications/s and ` +
                  `${m.cpuPerNotification.toFixed(3)} us of server CPU per notification ` +
                  `(the client busy ${(100 * m.clientLoad).toFixed(0)}% of a core)`);
    console.log(`${kItems} monitored items at ${kIntervalMs} ms (${(kItems * 1000) / kIntervalMs} changes/s), ` +
                `${seconds} s each:`);
    show("nexhost   ", ours);
    show("node-opcua", theirs);
    const cpuRatio = ours.cpuPerNotification / theirs.cpuPerNotification;
    console.log(`ratio nexhost / node-opcua: notifications/s ${(ours.perSecond / theirs.perSecond).toFixed(2)}, ` +
                `CPU per notification ${cpuRatio.toFixed(2)} (${cpuRatio <= 0.2 ? "within" : "above"} a fifth)`);
  },
});
