// What the terminal says of the OPC UA endpoints: nexhost starts with two endpoints, one on a
// free port and one on a port another program listens on. The terminal names the address the
// first is listened on and says in words why the second cannot be served; a new project made
// on the configuration page (chromium, driven by puppeteer-core) starts the interface again,
// and the terminal says neither again.
//   node uabridge_terminal_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, pause } from "../../../../tests/end_to_end/main_window_page.mjs";
import { freePort, uaProgramFolder } from "./ua_program.mjs";

const puppeteer = await loadPuppeteer();
const occupier = createServer();
await new Promise((done) => occupier.listen(0, "127.0.0.1", done));
const takenPort = occupier.address().port;
const freePortNumber = await freePort();
const freeUrl = `opc.tcp://localhost:${freePortNumber}`;
const takenUrl = `opc.tcp://localhost:${takenPort}`;
const { root, folder, env } = uaProgramFolder(resolve(process.argv[2]), "nx-uabridge-terminal-", freeUrl,
  `EndPoint1_URL=${takenUrl}\nEndPoint1_SecurityPolicy0=None\nEndPoint1_SecurityMode0=None\n`);

const served = `nexhost: the OPC UA endpoint is at ${freeUrl} (listening on 127.0.0.1:${freePortNumber})`;
const refused = `nexhost: OPC UA: cannot listen on 127.0.0.1:${takenPort} for ${takenUrl}: Address already in use`;
const count = (text, part) => text.split(part).length - 1;
// How many times the event log beside the program (UTF-16) says that the endpoint is served.
const startsLogged = () =>
  count(readFileSync(join(folder, "nexhost.log")).toString("utf16le"), `OPC UA: serving ${freeUrl}`);

const program = startProgram(join(folder, "nexhost"), [], env);
try {
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  // Standard error (the port taken) comes through a pipe of its own.
  await program.line(new RegExp(refused.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")), 5000);
  assert.equal(count(program.printed(), served), 1, `the terminal says "${served}"`);
  assert.equal(count(program.printed(), refused), 1, `the terminal says "${refused}"`);
  assert.equal(startsLogged(), 1);

  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(address);
    await page.waitForSelector("xpath/.//div[@role='treeitem'][./span[text()='Simulator']]", { timeout: 20000 });
    await chooseCommand(page, "File", "New");
    await page.waitForSelector("xpath/.//div[@role='treeitem'][./span[text()='Simulator']]",
      { hidden: true, timeout: 30000 });
    for (const until = Date.now() + 30000; startsLogged() < 2; await pause(100)) {
      assert.ok(Date.now() < until, "the interface starts again with the new project");
    }
    await pause(500);
  });
  assert.equal(count(program.printed(), served), 1, "the endpoint's line is not printed again");
  assert.equal(count(program.printed(), refused), 1, "the port taken is not reported again");
  console.log("uabridge_terminal_test: passed");
} finally {
  program.stop();
  assert.equal(await program.exited(), 0, "the server stops in order on SIGTERM");
  occupier.close();
  rmSync(root, { recursive: true, force: true });
}
