// A DX connection made by drag and drop in a real browser: nexhost runs with "OPC DX" on and
// an OPC UA endpoint; the user opens the data exchange client with the server's Tools command,
// drags the simulator's tag Ramp from the source browser onto the memory tag Setpoint in the
// target browser and accepts the questions and the two dialogs that follow. node-opcua's client
// then reads the memory tag taking the ramp's values, and the client's monitor view shows the
// new connection "operational". Screenshots go to the artifacts folder.
//   node dxclient_drag_test.mjs PROGRAM_FOLDER ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium, puppeteer-core or node-opcua-client is missing.
import assert from "node:assert/strict";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { freePort, within } from "../../plugins/uabridge/tests/client/ua_program.mjs";
import { answerWindow, chooseCommand, clickOn, control, pause, programFolder, typeInto, withServerPage } from "./main_window_page.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../../plugins/uabridge/tests/client/package.json"));
let opcua;
try {
  opcua = require("node-opcua-client");
} catch {
  console.log("SKIPPED: no node-opcua-client (run npm ci in plugins/uabridge/tests/client)");
  process.exit(77);
}
const { OPCUAClient, AttributeIds } = opcua;

const IDOK = 1;
const IDYES = 6;
// The source server dialog (its Browse button is its own) and the DX connection dialog (its
// target-connected box is its own); their name fields share an ID.
const NAME_EDIT = 1026;
const sourceServerDialog = `.window:has(${control(1037)})`;
const connectionDialog = `.window:has(${control(1032)})`;
const messageBox = `.window:has(${control(IDYES)})`;
const MONITOR_VIEW = 40018;

const clientWindow = "//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'Data Exchange Client')]]";
// The client's trees in the order the page draws them: the DX server pane, the source browser
// and the target browser.
const pane = (index) => `(${clientWindow}//div[@role='tree'])[${index}]`;
const DX_PANE = 1;
const SOURCE_PANE = 2;
const TARGET_PANE = 3;
const item = (index, text) => `xpath/${pane(index)}//div[@role='treeitem'][./span[text()='${text}']]`;
const startsWith = (index, text) => `xpath/${pane(index)}//div[@role='treeitem'][./span[starts-with(text(),'${text}')]]`;

const puppeteer = await loadPuppeteer();
const built = resolve(process.argv[2]);
const artifacts = resolve(process.argv[3]);
mkdirSync(artifacts, { recursive: true });
const where = programFolder(built, "nx-dxdrag-");
const port = await freePort();
const url = `opc.tcp://127.0.0.1:${port}`;
writeFileSync(
  join(where.folder, "nexhost.ini"),
  "[Web]\nPort=0\n[OPC DX]\nEnabled=1\n[OPC UA]\n" +
    `EndPoint0_URL=${url}\nEndPoint0_SecurityPolicy0=None\nEndPoint0_SecurityMode0=None\n`,
);

// Opens the children of the tree item `parent` until `child` shows: a click on the expander of
// an item the page draws anew at that moment is lost with the old item.
async function open(page, parent, child) {
  for (let attempt = 0; ; ++attempt) {
    const row = await page.waitForSelector(parent, { timeout: 30000 });
    try {
      if ((await row.evaluate((element) => element.getAttribute("aria-expanded"))) !== "true") {
        await (await row.$(".expander")).click();
      }
      return await page.waitForSelector(child, { timeout: 10000 });
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

// A drag with the mouse from the middle of one element to the middle of another.
async function drag(page, fromSelector, toSelector) {
  const from = await (await page.waitForSelector(fromSelector, { timeout: 20000 })).boundingBox();
  const to = await (await page.waitForSelector(toSelector, { timeout: 20000 })).boundingBox();
  await page.mouse.move(from.x + from.width / 4, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 4, to.y + to.height / 2, { steps: 10 });
  await page.mouse.up();
}

// Reads the two tags through OPC UA until the memory tag has taken three of the ramp's values
// (steps of 0.5 between 0 and 100), one of them close to the ramp's value read beside it.
async function memoryFollowsRamp() {
  const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 3 } });
  await within(20000, "connect", client.connect(url));
  try {
    const session = await within(20000, "create session", client.createSession());
    const read = async (nodeId) => {
      const value = await within(20000, `read ${nodeId}`, session.read({ nodeId, attributeId: AttributeIds.Value }));
      assert.equal(value.statusCode.name, "Good", nodeId);
      return value.value.value;
    };
    const seen = new Set();
    let close = false;
    const deadline = Date.now() + 60000;
    while (Date.now() < deadline && (seen.size < 3 || !close)) {
      const ramp = await read("ns=1;s=Simulator.Functions.Ramp");
      const setpoint = await read("ns=1;s=Memory.Setpoints.Setpoint");
      if (setpoint !== 0) {
        assert.ok(Number.isInteger(setpoint * 2) && setpoint >= 0 && setpoint <= 100, `a value of the ramp: ${setpoint}`);
        seen.add(setpoint);
        // The ramp climbs 5 a second and starts again at 100: the two are near, maybe across the wrap.
        const apart = Math.abs(ramp - setpoint);
        if (Math.min(apart, 100 - apart) <= 20) close = true;
      }
      await pause(300);
    }
    assert.ok(seen.size >= 3, `the memory tag took the ramp's values: ${[...seen]}`);
    assert.ok(close, "the memory tag keeps close to the ramp");
    await within(10000, "close session", session.close());
  } finally {
    await within(10000, "disconnect", client.disconnect());
  }
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await chooseCommand(page, "Tools", "Data Exchange Client");
    await page.waitForSelector(`xpath/${clientWindow}`, { visible: true, timeout: 30000 });
    const server = "Valdora.Plexaro";

    // The split bar above the browsers dragged up, so that they show the tags below.
    const browsers = await page.waitForSelector(`xpath/${pane(SOURCE_PANE)}`, { visible: true, timeout: 30000 });
    const before = await browsers.boundingBox();
    const dxPane = await (await page.waitForSelector(`xpath/${pane(DX_PANE)}`, { visible: true })).boundingBox();
    const bar = { x: before.x + before.width / 2, y: (dxPane.y + dxPane.height + before.y) / 2 };
    for (let attempt = 0; ; ++attempt) {
      await page.mouse.move(bar.x, bar.y);
      await page.mouse.down();
      await page.mouse.move(bar.x, dxPane.y + 60, { steps: 10 });
      await page.mouse.up();
      try {
        await page.waitForFunction((selector, top) => document.evaluate(selector, document, null,
          XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.getBoundingClientRect().top < top - 100,
          { timeout: 10000 }, pane(SOURCE_PANE), before.y);
        break;
      } catch (error) {
        if (attempt >= 3) throw error;
      }
    }

    // The ramp in the source browser, the memory tag in the target browser.
    await open(page, item(SOURCE_PANE, "Local Computer"), startsWith(SOURCE_PANE, server));
    await open(page, startsWith(SOURCE_PANE, server), item(SOURCE_PANE, "Simulator"));
    await open(page, item(SOURCE_PANE, "Simulator"), item(SOURCE_PANE, "Functions"));
    await open(page, item(SOURCE_PANE, "Functions"), item(SOURCE_PANE, "Ramp"));
    await open(page, item(TARGET_PANE, "Local Computer"), startsWith(TARGET_PANE, server));
    await open(page, startsWith(TARGET_PANE, server), item(TARGET_PANE, "Memory"));
    await open(page, item(TARGET_PANE, "Memory"), item(TARGET_PANE, "Setpoints"));
    await open(page, item(TARGET_PANE, "Setpoints"), item(TARGET_PANE, "Setpoint"));
    await page.screenshot({ path: join(artifacts, "dxclient_drag_before.png") });

    // The drop asks whether to add this server as a source server first. A drag the page lost
    // while it drew the trees anew shows nothing: it is made again (a second one made while
    // the question shows goes nowhere, the window being inert then).
    for (let attempt = 0; ; ++attempt) {
      await drag(page, item(SOURCE_PANE, "Ramp"), item(TARGET_PANE, "Setpoint"));
      try {
        await page.waitForSelector(messageBox, { visible: true, timeout: 15000 });
        break;
      } catch (error) {
        if (attempt >= 3) throw error;
      }
    }
    await answerWindow(page, messageBox, IDYES);
    await page.waitForSelector(`${sourceServerDialog} ${control(NAME_EDIT)}`, { visible: true, timeout: 30000 });
    await typeInto(page, `${sourceServerDialog} ${control(NAME_EDIT)}`, "This");
    await page.screenshot({ path: join(artifacts, "dxclient_drag_source_server.png") });
    await answerWindow(page, sourceServerDialog, IDOK);
    await page.waitForSelector(`${connectionDialog} ${control(NAME_EDIT)}`, { visible: true, timeout: 30000 });
    await typeInto(page, `${connectionDialog} ${control(NAME_EDIT)}`, "RampCopy");
    await page.screenshot({ path: join(artifacts, "dxclient_drag_connection.png") });
    await answerWindow(page, connectionDialog, IDOK);

    await memoryFollowsRamp();

    // The monitor view shows the new connection's live state once it is chosen in the DX
    // server pane.
    for (let attempt = 0; ; ++attempt) {
      await clickOn(page, `xpath/${clientWindow}//div[@role='toolbar']//button[@data-command='${MONITOR_VIEW}']`);
      try {
        await page.waitForSelector(`xpath/${clientWindow}/div[@class='caption'][contains(text(),'[Monitor View]')]`,
          { timeout: 10000 });
        break;
      } catch (error) {
        if (attempt >= 5) throw error;
      }
    }
    await open(page, item(DX_PANE, "Local Computer"), startsWith(DX_PANE, server));
    await open(page, startsWith(DX_PANE, server), item(DX_PANE, "DX Connections"));
    await open(page, item(DX_PANE, "DX Connections"), item(DX_PANE, "RampCopy"));
    const state = `xpath/${clientWindow}//div[contains(@class,'listview')]//div[@role='row'][./div[2][text()='operational']]`;
    for (let attempt = 0; ; ++attempt) {
      await clickOn(page, item(DX_PANE, "RampCopy"));
      try {
        await page.waitForSelector(state, { visible: true, timeout: 10000 });
        break;
      } catch (error) {
        if (attempt >= 5) {
          await page.screenshot({ path: join(artifacts, "dxclient_drag_monitor.png") });
          throw error;
        }
      }
    }
    // The values are drawn again as they change: the written value moves on with the ramp.
    const written = `${clientWindow}//div[contains(@class,'listview')]//div[@role='row'][./div[1][text()='Write value']]/div[2]`;
    const first = await (await page.waitForSelector(`xpath/${written}`, { timeout: 20000 })).evaluate((cell) => cell.textContent);
    await page.waitForFunction((selector, before) => {
      const cell = document.evaluate(selector, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
      return cell !== null && cell.textContent !== before;
    }, { timeout: 30000 }, written, first);
    await page.screenshot({ path: join(artifacts, "dxclient_drag_monitor.png") });
    assert.deepEqual(page.errors, [], "the browser reports no errors of the page");
  });
  console.log("dxclient_drag_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
