// The EGD driver from a user's side in a real browser, run by ge_egd_pages_end_to_end_test
// (which serves the page on a project with the EGD channel "Plant", a simulated EGD node at
// NODE_ADDRESS producing exchange 10 with %R1 = 77 to the channel, and that node listening for
// the channel's productions): chromium (driven by puppeteer-core)
// - adds the device "Node1" through the new-device wizard, and on its Exchange Configuration page
//   adds a consumer exchange (exchange 10 of NODE_ADDRESS) with the range %R1-%R4 and a producer
//   exchange (exchange 5 to NODE_ADDRESS) with the range %R1-%R2, each through the exchange and
//   range dialogs; a bit range with a low point of 2 is refused with its message on the way;
// - generates the device's tags with the property sheet's "Generate now";
// - opens the OPC test client and reads the consumer's %R1 tag: 77 with Good quality.
// Screenshots go to the artifacts folder.
//   node ge_egd_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER NODE_ADDRESS
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addDevice, answerWindow, chooseCommand, chooseTreeItem, clickOn, client, clientCell as cell, control,
  generateTagsNow, showChild, showClientGroup, shownElement, treeItem, until, wizard,
} from "./main_window_page.mjs";

const [address, artifacts, nodeAddress] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
// The driver's Exchange Configuration page and its dialogs.
const TABS = 5300;
const CONSUMER_LIST = 5302;
const PRODUCER_LIST = 5301;
const CONSUMER_RANGES = 5304;
const PRODUCER_RANGES = 5303;
const ADD_EXCHANGE = 5305;
const ADD_RANGE = 5309;
const ID_EDIT = 5336;
const NUMBER_EDIT = 5307;
const PRODUCER_ID = 5319;
const PERIOD = 5314;
const TIMEOUT = 5316;
const CONSUMED_TYPE = 5318;
const CONSUMED_ADDRESS = 5320;
const INTERVAL = 5322;
const REFERENCE = 5321;
const LOW_POINT = 5326;
const HIGH_POINT = 5328;
const consumerDialog = `.window:has(${control(PRODUCER_ID)})`;
const producerDialog = `.window:has(${control(CONSUMED_TYPE)})`;
const rangeDialog = `.window:has(${control(REFERENCE)})`;

async function shown(page, selector) {
  const found = await until(() => shownElement(page, selector), (element) => element !== null);
  assert.ok(found, `${selector} shows`);
  return found;
}

// The edit's text replaced as a user types it, then Tab.
async function typeIn(page, where, id, text) {
  const edit = await shown(page, `${where} ${control(id)}`);
  await edit.click({ count: 3 });
  await edit.type(text);
  await edit.press("Tab");
}

const rowsOf = (page, list) =>
  page.$$eval(`${wizard} ${control(list)} [role=row]`, (rows) => rows.map((row) => row.innerText.split("\n").join(" ")));

// A message box of that text answered with OK.
async function answerBox(page, text) {
  await page.waitForFunction((shown) => document.body.innerText.includes(shown), { timeout: 30000 }, text);
  await clickOn(page, `xpath/.//div[contains(@class,'window')][.//*[contains(text(),"${text}")]]//*[@data-control-id='${IDOK}']`);
  await page.waitForFunction((shown) => !document.body.innerText.includes(shown), { timeout: 30000 }, text);
}

// A range added to the exchange chosen in `list` through the range dialog.
async function addRange(page, list, ranges, reference, low, high, refusal = null) {
  await clickOn(page, `${wizard} ${control(list)} [role=row][data-row="0"]`);
  await page.waitForFunction((selector) => !document.querySelector(selector)?.disabled, { timeout: 30000 },
    `${wizard} ${control(ADD_RANGE)}`);
  await (await shown(page, `${wizard} ${control(ADD_RANGE)}`)).click();
  await (await shown(page, `${rangeDialog} ${control(REFERENCE)}`)).select(reference);
  await typeIn(page, rangeDialog, LOW_POINT, low);
  await typeIn(page, rangeDialog, HIGH_POINT, high);
  if (refusal) {
    await (await shown(page, `${rangeDialog} ${control(IDOK)}`)).click();
    await answerBox(page, refusal);
    await page.screenshot({ path: join(artifacts, "ge_egd_range_refused.png") });
    await typeIn(page, rangeDialog, LOW_POINT, "1");
  }
  await answerWindow(page, rangeDialog, IDOK);
  await until(() => rowsOf(page, ranges), (rows) => rows.length > 0);
}

async function configureExchanges(page) {
  // A consumer of the node's exchange 10.
  await (await shown(page, `${wizard} ${control(ADD_EXCHANGE)}`)).click();
  await shown(page, `${consumerDialog} ${control(ID_EDIT)}`);
  assert.equal(await page.$eval(`${consumerDialog} ${control(ID_EDIT)}`, (e) => (e.querySelector("input") ?? e).value), "0",
    "the first free ID is proposed");
  await typeIn(page, consumerDialog, PRODUCER_ID, nodeAddress);
  await typeIn(page, consumerDialog, NUMBER_EDIT, "10");
  await typeIn(page, consumerDialog, PERIOD, "100");
  await typeIn(page, consumerDialog, TIMEOUT, "1000");
  await page.screenshot({ path: join(artifacts, "ge_egd_consumer_dialog.png") });
  await answerWindow(page, consumerDialog, IDOK);
  assert.deepEqual(await until(() => rowsOf(page, CONSUMER_LIST), (rows) => rows.length === 1),
    [`0 10 ${nodeAddress} 0 100 1000`]);
  await addRange(page, CONSUMER_LIST, CONSUMER_RANGES, "%I", "2", "8",
    "Please enter a valid low point address for a bit reference.");
  await addRange(page, CONSUMER_LIST, CONSUMER_RANGES, "%R", "1", "4");
  assert.deepEqual(await until(() => rowsOf(page, CONSUMER_RANGES), (rows) => rows.length === 2),
    ["1 0 %I 1 8", "2 1 %R 1 4"], "the ranges with their offsets");

  // A producer of exchange 5 to the node.
  await page.evaluate((selector) => [...document.querySelectorAll(`${selector} [role=tab]`)]
    .find((tab) => tab.textContent === "Producer Exchanges").click(), `${wizard} ${control(TABS)}`);
  await shown(page, `${wizard} ${control(PRODUCER_LIST)}`);
  await (await shown(page, `${wizard} ${control(ADD_EXCHANGE)}`)).click();
  await shown(page, `${producerDialog} ${control(CONSUMED_ADDRESS)}`);
  await typeIn(page, producerDialog, NUMBER_EDIT, "5");
  await typeIn(page, producerDialog, CONSUMED_ADDRESS, nodeAddress);
  await typeIn(page, producerDialog, INTERVAL, "100");
  await answerWindow(page, producerDialog, IDOK);
  await until(() => rowsOf(page, PRODUCER_LIST), (rows) => rows.length === 1);
  await addRange(page, PRODUCER_LIST, PRODUCER_RANGES, "%R", "1", "2");
  assert.deepEqual(await rowsOf(page, PRODUCER_LIST), [`0 5 IP ${nodeAddress} 100 0`]);
  await page.screenshot({ path: join(artifacts, "ge_egd_exchange_configuration.png") });
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector(treeItem("Plant"), { timeout: 20000 });

  await addDevice(page, "Plant", "Node1", {
    [`New Device - Exchange Configuration|${ADD_EXCHANGE}`]: () => configureExchanges(page),
  });
  await page.waitForSelector(treeItem("Node1"), { timeout: 30000 });

  // One tag a point of each range.
  await generateTagsNow(page, "Node1");
  await chooseTreeItem(page, "Node1");
  await showChild(page, "Node1", "ConsumerEx_00000");

  // The node's %R1 as the consumer received it.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  const tag = "Plant.Node1.ConsumerEx_00000.C00000_00002_R00001";
  await showClientGroup(page, "Plant.Node1.ConsumerEx_00000", tag);
  const read = await until(async () => [await cell(page, tag, 5), await cell(page, tag, 3)],
    ([quality]) => quality === "Good");
  assert.deepEqual(read, ["Good", "77"], "the node's %R1 read from its production");
  await page.screenshot({ path: join(artifacts, "ge_egd_client_values.png") });
});
console.log("ge_egd_pages_browser_test: passed");
