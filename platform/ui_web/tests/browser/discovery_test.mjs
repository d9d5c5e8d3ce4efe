// The SNMP driver's network discovery dialog in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_discovery), which runs the
// device-ID wizard; the test starts the npm net-snmp agent on a loopback address, types that
// address and the agent's port, starts the scan, picks the agent found and presses OK, and
// the device must take the agent's address, protocol, version and port. A screenshot of the
// dialog with its row is kept in the temporary folder as "snmp_discovery.png".
//   node discovery_test.mjs PATH_TO_ui_web_discovery PATH_TO_DRIVER_MODULE PATH_TO_snmp_agent.js
// Exits 77 (skipped) when chromium, puppeteer-core or the agent's packages are missing.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createSocket } from "node:dgram";
import { existsSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const START_ADDRESS = 1031;
const PORT = 1027;
const START_SCAN = 1028;
const AGENTS = 1033;
const STATUS = 1034;
const AGENT_ADDRESS = "127.0.0.77";

const [, , programPath, modulePath, agentScript] = process.argv;
if (!existsSync(join(dirname(agentScript), "node_modules", "net-snmp"))) {
  console.log("skipped: the agent's npm packages are missing (scripts/setup-deps installs them)");
  process.exit(77);
}
const puppeteer = await loadPuppeteer();

// A UDP port free on the agent's address now.
const port = await new Promise((resolve, reject) => {
  const probe = createSocket("udp4");
  probe.on("error", reject);
  probe.bind(0, AGENT_ADDRESS, () => {
    const { port: free } = probe.address();
    probe.close(() => resolve(free));
  });
});
const agent = spawn(process.execPath, [agentScript, JSON.stringify({ address: AGENT_ADDRESS, port, objects: [] })], {
  stdio: "ignore",
});
// The agent goes with the test, however it ends.
process.on("exit", () => agent.kill("SIGTERM"));

const program = startProgram(programPath, [modulePath]);
const [, address] = await program.line(/page: (\S+)/);

try {
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(address);
    const control = (id) => `[data-control-id="${id}"]`;
    const dialog = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='SNMP Network Discovery']]";
    await page.waitForSelector(dialog);
    await page.waitForFunction((s) => document.querySelector(s)?.value === "127.0.0.1", {}, control(START_ADDRESS));

    await page.click(control(START_ADDRESS), { clickCount: 3 });
    await page.keyboard.type(AGENT_ADDRESS);
    await page.keyboard.press("Tab");
    await page.click(control(PORT), { clickCount: 3 });
    await page.keyboard.type(String(port));
    await page.keyboard.press("Tab");
    await page.waitForFunction((s, p) => document.querySelector(s).value === p, {}, control(PORT), String(port));
    await page.click(control(START_SCAN));

    const row = `${control(AGENTS)} .row[data-row="0"]`;
    await page.waitForSelector(row, { timeout: 10000 });
    await page.waitForFunction((s) => document.querySelector(s).textContent === "Search completed", {}, control(STATUS));
    assert.match(await page.$eval(row, (r) => r.textContent), /127\.0\.0\.77\s*V2c/);
    const shot = await (await page.waitForSelector(dialog)).screenshot();
    writeFileSync(join(tmpdir(), "snmp_discovery.png"), shot);

    await page.click(row);
    await page.waitForFunction((s) => document.querySelector(s)?.classList.contains("selected"), {}, row);
    await page.click(control(1));
    const [, chosen, id, protocol, version, chosenPort] =
      await program.line(/chosen: (\d+) (\S+) protocol=(\d+) version=(\d+) port=(\d+)/);
    assert.equal(chosen, "1");
    assert.equal(id, AGENT_ADDRESS);
    assert.equal(protocol, "1", "UDP");
    assert.equal(version, "1", "SNMPv2c");
    assert.equal(chosenPort, String(port));
  });
} finally {
  agent.kill("SIGTERM");
}
console.log("discovery_test: passed");
