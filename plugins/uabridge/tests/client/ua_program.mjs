// What the OPC UA interface's node tests share: bounded waits, a free loopback port, and
// nexhost in a program folder of its own with an "OPC UA" endpoint on that port.
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, symlinkSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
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
