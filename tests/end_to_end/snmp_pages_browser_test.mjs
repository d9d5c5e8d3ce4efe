// The SNMP driver's device wizard, property sheet and agent discovery in a real browser, run by
// snmp_pages_end_to_end_test (which serves the page on a project with the SNMP channel "Net"
// and runs snmpd at AGENT_ADDRESS:AGENT_PORT): chromium (driven by puppeteer-core)
// - adds the device "Switch" through the new-device wizard from its valid default ID: an ID
//   refused says what is valid, the ID page's discovery finds the agent with the community
//   "nx4com" it answers, which the community page then shows in its editable list (whose list
//   the keyboard opens, works and closes, and into which the community is typed again); on
//   port 1161 and with a scan rate floor of 250 ms, seeing the driver's pages in their order
//   and, of the MIB modules the repository lacks, one message naming them all, and no error box;
// - opens the device's property sheet and its SNMP pages;
// - opens the discovery dialog with the device ID's wizard button, scans the device's ID on
//   the agent's port with the agent's community, picks the agent found and applies the sheet.
// Screenshots of the pages and the dialog go to the artifacts folder; the community page with its
// list open is compared with kept reference images at 1280x800 and 1920x1080.
//   node snmp_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER AGENT_ADDRESS AGENT_PORT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { expectLikeReference, loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, chooseTreeItem, clickOn, control, expand, expectLikeReferences, pause, treeItem,
} from "./main_window_page.mjs";

const [address, artifacts, agentAddress, agentPort] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
const IDCANCEL = 2;
const ID_WIZNEXT = 0x3024;
const ID_WIZFINISH = 0x3025;
// The server's device pages.
const NAME_EDIT = 1007;
const ID_EDIT = 1009;
const ID_WIZARD = 1280;
// The driver's pages.
const PORT = 1001, PROTOCOL = 1002, COMMUNITY = 1003, VERSION = 1004, FLOOR = 1036, LOCK = 1037;
const TRAP_ENABLED = 1011, ANALYST_ENABLED = 1038;
// The discovery dialog.
const SCAN_COMMUNITY = 1021, SCAN_PORT = 1027, START_SCAN = 1028, START_ADDRESS = 1031, END_ADDRESS = 1032,
  AGENTS = 1033;
// A message box: its text and OK alone.
const MESSAGE_TEXT = 0xFFFF;
const messageBox = `#desktop > .window:has(${control(MESSAGE_TEXT)}):has(${control(IDOK)}):not(:has(${control(IDCANCEL)}))`;
// The community the agent answers, which is not in the page's list.
const COMMUNITY_TEXT = "nx4com";

const wizard = `#desktop > .window:has(${control(ID_WIZNEXT)})`;
const sheet = `#desktop > .window:not(:has(> .menubar)):has([role=tab]):has(${control(IDCANCEL)})`;
const discovery = `#desktop > .window:has(${control(START_SCAN)})`;
const addItem = (what) => `xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a ${what}')]]`;

const references = join(dirname(fileURLToPath(import.meta.url)), "reference");

mkdirSync(artifacts, { recursive: true });
async function keepPicture(handle, name) {
  const file = join(artifacts, `${name}.png`);
  writeFileSync(file, await handle.screenshot());
  console.log(`screenshot: ${file}`);
}

// The shown control of that ID in the window, or null after `limit` ms: pages share control
// IDs, and only the page in front shows.
async function shownOrNull(page, where, id, limit = 0) {
  for (const until = Date.now() + limit; ;) {
    for (const element of await page.$$(`${where} ${control(id)}`)) {
      if (await element.evaluate((node) => node.checkVisibility())) return element;
    }
    if (Date.now() >= until) return null;
    await pause(100);
  }
}
async function shown(page, where, id) {
  const element = await shownOrNull(page, where, id, 30000);
  if (!element) assert.fail(`control ${id} does not show`);
  return element;
}

async function typeInto(page, where, id, text) {
  await (await shown(page, where, id)).click({ count: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}
// What an edit holds, or the entry a list shows.
const value = async (page, where, id) => (await shown(page, where, id)).evaluate((element) =>
  element.tagName === "SELECT" ? element.selectedOptions[0]?.textContent ?? "" : (element.querySelector("input") ?? element).value);
const caption = (page, where) => page.$eval(`${where} > .caption`, (element) => element.textContent);
const enabled = async (page, where, id) =>
  (await shown(page, where, id)).evaluate((element) => !(element.querySelector("input") ?? element).disabled);
// What `read` gives once the server has answered (the page redraws from the server's state);
// what it gives after 30 s otherwise.
async function settled(read, expected) {
  const until = Date.now() + 30000;
  let state = await read();
  while (Date.now() < until && JSON.stringify(state) !== JSON.stringify(expected)) {
    await pause(50);
    state = await read();
  }
  return state;
}

async function showTab(page, name, id) {
  await page.evaluate((text) => [...document.querySelectorAll("[role=tab]")].find((tab) => tab.textContent === text).click(),
    name);
  await shown(page, sheet, id);
}

// The texts of the message boxes shown, each answered with OK.
async function answerMessageBoxes(page, texts) {
  for (let box = await page.$(messageBox); box; box = await page.$(messageBox)) {
    const text = await box.$eval(control(MESSAGE_TEXT), (element) => element.textContent).catch(() => null);
    if (text === null) continue;
    texts.push(text);
    // It names the program folder, a temporary one: kept as a picture, not as a reference.
    if (text.startsWith("These MIB modules")) await keepPicture(box, "snmp_wizard_modules_left_out");
    await answerWindow(page, messageBox, IDOK);
  }
}

// Next through the wizard until Finish, acting once on each page whose caption and control
// an action names; the captions of the driver's pages in the order shown, and the texts of
// the message boxes that Next brought.
async function walkDeviceWizard(page, actions) {
  const captions = [];
  const messages = [];
  const done = new Set();
  for (let step = 0; step < 40; ++step) {
    const title = await caption(page, wizard);
    if (title.startsWith("New Device - SNMP") || title === "New Device - Network Analyst") captions.push(title);
    for (const [index, [where, id, act]] of actions.entries()) {
      if (done.has(index) || (where !== null && where !== title)) continue;
      const element = await shownOrNull(page, wizard, id);
      if (!element) continue;
      await act(element);
      done.add(index);
    }
    const finish = await shownOrNull(page, wizard, ID_WIZFINISH);
    if (finish && (await finish.evaluate((button) => !button.disabled))) {
      assert.equal(done.size, actions.length, "every action's page was shown");
      await finish.click();
      await page.waitForSelector(wizard, { hidden: true, timeout: 30000 });
      return { captions, messages };
    }
    const before = `${title}|${await page.$eval(wizard, (window) => window.innerText)}`;
    await (await shown(page, wizard, ID_WIZNEXT)).click();
    for (let wait = 0; wait < 100; ++wait) {
      await answerMessageBoxes(page, messages);
      const now = `${await caption(page, wizard)}|${await page.$eval(wizard, (window) => window.innerText)}`;
      if (now !== before) break;
      await pause(100);
    }
    await answerMessageBoxes(page, messages);
  }
  assert.fail("the wizard never offered Finish");
}

// On the wizard's ID page: the default ID is a valid one; an ID refused says what is valid;
// the discovery of the ID's wizard button finds the agent with the community it answers.
async function chooseAgentOnIdPage(page, edit) {
  assert.equal(await edit.evaluate((element) => element.value), "127.0.0.1", "a valid default ID");
  await edit.click({ count: 3 });
  await page.keyboard.type("127.0.0.255");
  await page.keyboard.press("Tab");
  await (await shown(page, wizard, ID_WIZNEXT)).click();
  const box = await page.waitForSelector(messageBox, { visible: true, timeout: 30000 });
  await keepPicture(box, "snmp_wizard_id_refused");
  await expectLikeReferences(page, messageBox, "snmp_wizard_id_refused");
  assert.equal(await box.$eval(control(MESSAGE_TEXT), (element) => element.textContent),
    "'127.0.0.255' is not a valid SNMP device ID. Type the agent's IPv4 address, such as 192.168.1.20 " +
    "(its last number neither 0 nor 255), or its host name.", "the refusal says what is valid");
  await answerWindow(page, messageBox, IDOK);
  await (await shown(page, wizard, ID_WIZARD)).click();
  await shown(page, discovery, START_SCAN);
  assert.equal(await value(page, discovery, START_ADDRESS), "127.0.0.1", "the scan starts at the device's ID");
  await typeInto(page, discovery, START_ADDRESS, agentAddress);
  await typeInto(page, discovery, SCAN_PORT, agentPort);
  await typeInto(page, discovery, SCAN_COMMUNITY, COMMUNITY_TEXT);
  await pickScannedAgent(page);
  assert.equal(await settled(() => value(page, wizard, ID_EDIT), agentAddress), agentAddress, "the agent's address is the ID");
}

// Starts the discovery's scan, waits for the agent's row and picks it with OK.
async function pickScannedAgent(page) {
  await (await shown(page, discovery, START_SCAN)).click();
  const row = `${discovery} ${control(AGENTS)} [role=row]`;
  try {
    await page.waitForFunction((selector, text) => [...document.querySelectorAll(selector)].some(
      (found) => found.textContent.includes(text)), { timeout: 60000 }, row, agentAddress);
    assert.equal(await settled(() => enabled(page, discovery, START_SCAN), true), true, "the scan ends");
  } finally {
    await keepPicture(await page.$(discovery), "snmp_discovery_dialog");
  }
  const found = await page.$$eval(row, (rows) => rows.map((each) => each.innerText.replace(/\s+/g, " ").trim()));
  assert.deepEqual(found, [`${agentAddress} V2c`], "the agent is found once, answering SNMPv2c");
  await clickOn(page, row);
  await page.waitForSelector(`${row}.selected`, { timeout: 30000 });
  await (await shown(page, discovery, IDOK)).click();
  await page.waitForSelector(discovery, { hidden: true, timeout: 30000 });
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });

  // The device through the wizard.
  await expand(page, treeItem("Net"));
  // A click on the item while the page draws the tree anew is lost with the old item.
  await clickOn(page, addItem("device"));
  for (let attempt = 0; !(await shownOrNull(page, wizard, NAME_EDIT, 10000)); ++attempt) {
    assert.ok(attempt < 3, "the new-device wizard opens");
    await clickOn(page, addItem("device"));
  }
  await typeInto(page, wizard, NAME_EDIT, "Switch");
  const communications = "New Device - SNMP Communications";
  const { captions, messages } = await walkDeviceWizard(page, [
    [null, ID_EDIT, (edit) => chooseAgentOnIdPage(page, edit)],
    [communications, COMMUNITY, async () => {
      assert.equal(await value(page, wizard, COMMUNITY), COMMUNITY_TEXT, "the discovery's community");
      await expectLikeReferences(page, wizard, "snmp_wizard_discovered_community");
      // The community's list opens from the keyboard; Enter takes the item marked and Escape
      // closes the list, neither reaching the wizard's buttons. Then the community is typed.
      const box = await shown(page, wizard, COMMUNITY);
      const edit = await box.$("input[role=combobox]");
      assert.ok(edit, "the community is an edit with its list");
      const options = () => box.$$eval("[role=listbox]:not([hidden]) > [role=option]", (all) => all.map((o) => o.textContent));
      await edit.click();
      await page.keyboard.press("ArrowDown");
      assert.deepEqual(await settled(options, ["public", "private"]), ["public", "private"], "the list opened by Down");
      await keepPicture(await page.$(wizard), "snmp_wizard_community_list");
      // The comparison's own tab takes the focus, and the list closes with it: the list is
      // opened again as it was.
      const reopen = async () => {
        await page.bringToFront();
        if ((await options()).length !== 0) return;
        await edit.click();
        await page.keyboard.press("ArrowDown");
        assert.deepEqual(await settled(options, ["public", "private"]), ["public", "private"], "the list open again");
      };
      // The wizard with the open list, which may reach past the wizard's frame.
      for (const [width, height] of [[1280, 800], [1920, 1080]]) {
        await page.setViewport({ width, height });
        await reopen();
        const clip = await page.evaluate((where) => {
          const boxes = [document.querySelector(where), document.querySelector(`${where} [role=listbox]:not([hidden])`)]
            .map((element) => element.getBoundingClientRect());
          const [left, top] = [Math.min(...boxes.map((b) => b.left)), Math.min(...boxes.map((b) => b.top))];
          return { x: left, y: top, width: Math.max(...boxes.map((b) => b.right)) - left,
            height: Math.max(...boxes.map((b) => b.bottom)) - top };
        }, wizard);
        await expectLikeReference(browser, await page.screenshot({ clip }),
          join(references, `snmp_wizard_community_list_${width}x${height}.png`));
      }
      await page.setViewport({ width: 1280, height: 800 });
      await reopen();
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      assert.equal(await settled(() => value(page, wizard, COMMUNITY), "private"), "private", "Enter took the item");
      assert.deepEqual(await options(), [], "the list closed");
      await page.keyboard.down("Alt");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.up("Alt");
      assert.deepEqual(await settled(options, ["public", "private"]), ["public", "private"], "the list opened by Alt+Down");
      await page.keyboard.press("Escape");
      assert.deepEqual(await options(), [], "Escape closed the list");
      assert.equal(await caption(page, wizard), communications, "the wizard stays on its page");
      await edit.click({ count: 3 });
      await page.keyboard.type(COMMUNITY_TEXT);
      await page.keyboard.press("Tab");
      await keepPicture(await page.$(wizard), "snmp_wizard_community_typed");
    }],
    [communications, VERSION, async (list) => {
      assert.deepEqual(await list.evaluate((select) => [...select.options].map((option) => option.textContent)),
        ["Version 1", "Version 2c"], "the version list");
      await keepPicture(await page.$(wizard), "snmp_wizard_version_page");
    }],
    [communications, PORT, async () => {
      await typeInto(page, wizard, PORT, "1161");
      await keepPicture(await page.$(wizard), "snmp_wizard_port_page");
    }],
    [communications, FLOOR, async () => {
      await typeInto(page, wizard, FLOOR, "0");
      assert.equal(await settled(() => enabled(page, wizard, LOCK), false), false, "no lock for a floor of 0");
      await typeInto(page, wizard, FLOOR, "250");
      assert.equal(await settled(() => enabled(page, wizard, LOCK), true), true, "a floor can be locked");
      await keepPicture(await page.$(wizard), "snmp_wizard_community_page");
    }],
    ["New Device - SNMP Trap", TRAP_ENABLED, async () => keepPicture(await page.$(wizard), "snmp_wizard_trap_page")],
    ["New Device - Network Analyst", ANALYST_ENABLED,
      async () => keepPicture(await page.$(wizard), "snmp_wizard_analyst_page")],
  ]);
  assert.deepEqual(captions, [communications, communications, communications, "New Device - SNMP Trap",
    "New Device - Network Analyst"], "the driver's wizard pages of a Version 2c device");
  // The program folder's MIB repository holds none of the template's modules.
  assert.equal(messages.length, 1, `one message of the MIB pages: ${JSON.stringify(messages)}`);
  assert.match(messages[0], /^These MIB modules are not installed in the MIB repository \(.*\) and are left out: (RFC1213-MIB, MAU-MIB, P-BRIDGE-MIB, BRIDGE-MIB, RMON-MIB)\./);

  // The device's property sheet.
  await chooseTreeItem(page, "Switch");
  await chooseCommand(page, "Edit", "Properties");
  await page.waitForSelector(`${sheet} ${control(IDCANCEL)}`, { timeout: 30000 });
  await showTab(page, "SNMP Communications", VERSION);
  assert.equal(await value(page, sheet, PORT), "1161", "the wizard's port");
  assert.equal(await value(page, sheet, FLOOR), "250", "the wizard's floor");
  await shown(page, sheet, PROTOCOL);
  assert.equal(await value(page, sheet, COMMUNITY), COMMUNITY_TEXT, "the community typed in the wizard");
  await keepPicture(await page.$(sheet), "snmp_communications_page");
  await showTab(page, "SNMP Trap", TRAP_ENABLED);
  await keepPicture(await page.$(sheet), "snmp_trap_page");
  await showTab(page, "Network Analyst", ANALYST_ENABLED);
  await keepPicture(await page.$(sheet), "snmp_analyst_page");

  // The tab with the device ID's wizard button, and the discovery dialog from it.
  const tabs = await page.$$eval(`${sheet} [role=tab]`, (all) => all.map((tab) => tab.textContent));
  let button = null;
  for (const name of tabs) {
    await page.evaluate((text) => [...document.querySelectorAll("[role=tab]")].find((tab) => tab.textContent === text).click(),
      name);
    button = await shownOrNull(page, sheet, ID_WIZARD, 2000);
    if (button) break;
  }
  assert.ok(button, "a tab of the sheet has the device ID's wizard button");
  await button.click();
  await shown(page, discovery, START_SCAN);
  assert.equal(await value(page, discovery, START_ADDRESS), agentAddress, "the scan starts at the device's ID");
  await typeInto(page, discovery, END_ADDRESS, agentAddress);
  await typeInto(page, discovery, SCAN_PORT, agentPort);
  await typeInto(page, discovery, SCAN_COMMUNITY, COMMUNITY_TEXT);
  await pickScannedAgent(page);
  assert.equal(await settled(() => value(page, sheet, ID_EDIT), agentAddress), agentAddress, "the agent's address is the ID");
  await keepPicture(await page.$(sheet), "snmp_device_id_chosen");
  await (await shown(page, sheet, IDOK)).click();
  await page.waitForSelector(sheet, { hidden: true, timeout: 30000 });
});
console.log("snmp_pages_browser_test: passed");
