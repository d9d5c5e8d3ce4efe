// What the OPC UA interface's node tests share: bounded waits, a free loopback port, and
// nexhost in a program folder of its own with an "OPC UA" endpoint on that port.
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, symlinkSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

// node-opcua-client as installed in this folder; exits 77 (skipped) when it is missing.
export function nodeOpcuaClient() {
  try {
    return createRequire(new URL("package.json", import.meta.url))("node-opcua-client");
  } catch {
    console.log("SKIPPED: no node-opcua-client (run npm ci in plugins/uabridge/tests/client)");
    process.exit(77);
  }
}

export function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A program folder under a new temporary root: nexhost copied from `built`, its modules,
// projects and page linked, and an ini file with a page on any port, the endpoint `url` and
// the "OPC UA" lines `uaSettings`. With `ownProjects` the projects folder is a new, empty one
// of its own (the server then starts on an empty project, and the test may save into it).
export function uaProgramFolder(built, prefix, url, uaSettings = "", ownProjects = false) {
  const root = mkdtempSync(join(tmpdir(), prefix));
  const folder = join(root, "bin");
  mkdirSync(folder);
  mkdirSync(join(root, "run"));
  for (const name of readdirSync(built)) {
    if (name === "nexhost") copyFileSync(join(built, name), join(folder, name));
    else if (name === "projects" && ownProjects) mkdirSync(join(folder, name));
    else if (/\.(so|dll)$/.test(name) || ["drivers", "plugins", "projects", "schemas", "web"].includes(name)) {
      symlinkSync(join(built, name), join(folder, name));
    }
  }
  writeFileSync(
    join(folder, "nexhost.ini"),
    "[Web]\nPort=0\n[OPC UA]\n" +
      `EndPoint0_URL=${url}\nEndPoint0_SecurityPolicy0=None\nEndPoint0_SecurityMode0=None\n${uaSettings}`,
  );
  return { root, folder, env: { ...process.env, XDG_RUNTIME_DIR: join(root, "run") } };
}

// Named checks that go on after a failure: `check(name, body)` runs one and says how it went;
// `passed` and `failed` count them.
export function checks() {
  const counts = { passed: 0, failed: 0 };
  counts.check = async (name, body) => {
    try {
      await body();
      ++counts.passed;
      console.log(`ok: ${name}`);
    } catch (error) {
      ++counts.failed;
      console.log(`FAILED: ${name}: ${error?.stack ?? error}`);
    }
  };
  return counts;
}

// The value of the node as node-opcua's client reads it in a session of its own (`opcua` is
// node-opcua-client).
export async function readNodeValue(opcua, url, nodeId) {
  const client = opcua.OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "create session", client.createSession());
    const value = await within(10000, "read", session.read({ nodeId, attributeId: opcua.AttributeIds.Value }));
    await within(5000, "close session", session.close());
    return value;
  } finally {
    await within(5000, "disconnect", client.disconnect());
  }
}

// Writes `value` of node-opcua's `dataType` to the node in a session of its own; the status code.
export async function writeNodeValue(opcua, url, nodeId, dataType, value) {
  const client = opcua.OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "create session", client.createSession());
    const status = await within(10000, "write", session.write({
      nodeId, attributeId: opcua.AttributeIds.Value, value: { value: { dataType, value } },
    }));
    await within(5000, "close session", session.close());
    return status;
  } finally {
    await within(5000, "disconnect", client.disconnect());
  }
}

// Stops the server (startProgram's) with SIGTERM; true when it stopped in order, else said.
export async function stoppedInOrder(program) {
  program.stop();
  const code = await program.exited();
  if (code !== 0) console.log(`FAILED: the server stops in order on SIGTERM (${code})`);
  return code === 0;
}

// Waits until something accepts connections on the port of the host, for 10 s at the most.
export async function listening(port, host = "127.0.0.1") {
  for (let attempt = 0; attempt < 100; ++attempt) {
    const up = await new Promise((resolve) => {
      const socket = connect(port, host, () => {
        socket.destroy();
        resolve(true);
      });
      socket.on("error", () => resolve(false));
    });
    if (up) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`nothing listens on ${host}:${port}`);
}
