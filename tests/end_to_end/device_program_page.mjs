// What the browser tests of drivers against a simulated device program share: the device's
// program started, nexhost on an empty project in a program folder of its own with its OPC UA
// endpoint on a free port, and chromium on the configuration page; `test` gets the page,
// node-opcua's client, the endpoint's URL, the device's program, the program folder and what its
// first line told.
// The process then ends: 0 when the test passed and the server stopped in order, 1 otherwise,
// 77 (skipped) when node-opcua-client, chromium, puppeteer-core or a pseudo-terminal pair is
// missing.
//   runOnPtyLine: the device on a pseudo-terminal (it prints "device: PATH"), the server's COM1.
//   runBesideNetworkDevice: the device on a network port (it prints "port: N").
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, startPtyDevice, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  freePort, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder,
} from "../../plugins/uabridge/tests/client/ua_program.mjs";

async function runWithServer(name, built, device, env, test) {
  const opcua = nodeOpcuaClient();
  const puppeteer = await loadPuppeteer();
  const url = `opc.tcp://127.0.0.1:${await freePort()}`;
  const { root, folder, env: programEnv } = uaProgramFolder(resolve(built), `nx-${name}-`, url, "", true);
  const program = startProgram(join(folder, "nexhost"), [], { ...programEnv, ...env });
  let passed = false;
  try {
    await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
    const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
    await withBrowser(puppeteer, program, async (browser) => {
      const page = await browser.newPage();
      await page.goto(address);
      await test({ page, opcua, url, device, folder });
    });
    passed = true;
    console.log(`${name}: passed`);
  } finally {
    passed = (await stoppedInOrder(program)) && passed;
    device.stop();
    rmSync(root, { recursive: true, force: true });
  }
  process.exit(passed ? 0 : 1);
}

export async function runOnPtyLine({ name, built, device: devicePath, deviceArgs = [] }, test) {
  const { device, tty } = await startPtyDevice(resolve(devicePath), deviceArgs);
  await runWithServer(name, built, device, { NX_COM1: tty }, test);
}

// `test` also gets the device's port.
export async function runBesideNetworkDevice({ name, built, device: devicePath, deviceArgs = [] }, test) {
  const device = startProgram(resolve(devicePath), deviceArgs);
  const [, port] = await device.line(/port: (\d+)/, 20000);
  await runWithServer(name, built, device, {}, (parts) => test({ ...parts, port }));
}

// The item read again while its device's first answers are still to come, until it is Good
// (or the tries are spent); the last reading.
export async function readWhenGood(opcua, url, nodeId, tries = 40) {
  let read = await readNodeValue(opcua, url, nodeId);
  for (let tried = 0; tried < tries && read.statusCode.name !== "Good"; ++tried) {
    await new Promise((done) => setTimeout(done, 250));
    read = await readNodeValue(opcua, url, nodeId);
  }
  return read;
}
