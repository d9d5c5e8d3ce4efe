// What the browser tests of serial drivers share: a simulated device on a pseudo-terminal (its
// program prints "device: PATH"), nexhost on an empty project in a program folder of its own
// with that line as COM1 and its OPC UA endpoint on a free port, and chromium on the
// configuration page. `test` gets the page, node-opcua's client, the endpoint's URL and the
// device's program. The process then ends: 0 when the test passed and the server stopped in
// order, 1 otherwise, 77 (skipped) when node-opcua-client, chromium, puppeteer-core or a
// pseudo-terminal pair is missing.
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, startPtyDevice, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  freePort, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder,
} from "../../plugins/uabridge/tests/client/ua_program.mjs";

export async function runOnPtyLine({ name, built, device: devicePath, deviceArgs = [] }, test) {
  const opcua = nodeOpcuaClient();
  const puppeteer = await loadPuppeteer();
  const { device, tty } = await startPtyDevice(resolve(devicePath), deviceArgs);
  const url = `opc.tcp://127.0.0.1:${await freePort()}`;
  const { root, folder, env } = uaProgramFolder(resolve(built), `nx-${name}-`, url, "", true);
  const program = startProgram(join(folder, "nexhost"), [], { ...env, NX_COM1: tty });
  let passed = false;
  try {
    await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
    const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
    await withBrowser(puppeteer, program, async (browser) => {
      const page = await browser.newPage();
      await page.goto(address);
      await test({ page, opcua, url, device });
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
