// Every driver's channel wizard walked in a real browser as a new user walks it: nexhost starts
// on a copy of the default project in a program folder of its own, chromium (driven by
// puppeteer-core) deletes the project's channels and, for each driver of the table below, makes
// a channel through the wizard from the device tree's "Click to add" item, the driver chosen by
// its name and every page taken with its defaults (a data source or a server named where the
// driver cannot do without), to Finish; the pages shown must be the server's and the driver's
// own of the table, never another driver's; the channel is deleted again. Then the ID page of a
// new device of the ControlLogix, S7 and SNMP drivers is typed a plain IP address, and the line
// under the field says what the ID takes. On the S7 channel a data block address is refused for
// a tag of the S7-200 device with the models that take it named, and taken on an S7-300 device.
//   node wizard_walk_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, addDevice, addFurtherDevice, answerWindow, chooseTreeItem, clickOn, control, deleteChannels, programFolder,
  shownElement, tagRow, typeInto, typeIntoShown, wizard, withServerPage,
} from "../end_to_end/main_window_page.mjs";

const IDOK = 1;
const IDCANCEL = 2;
const MODEL_LIST = 2104;
const TAG_NAME_EDIT = 1249;
const TAG_ADDRESS_EDIT = 1252;
const ID_WIZNEXT = 0x3024;
const ID_EDIT = 1009;
const ID_HINT = 1283;
const DATA_SOURCE_LIST = 1003;
const PROG_ID_EDIT = 1001;
const SERVICE_ID_EDIT = 1001;
const DATA_SOURCE = "nexwalk";
const MIB_TEMPLATE_LIST = 1051;

// The server's own pages of the channel wizard.
const serverPages = new Set([
  "New Channel", "New Channel - Name", "New Channel - Driver", "New Channel - Communications", "New Channel - Modem",
  "New Channel - Manual RTS Flow Control", "New Channel - Ethernet Encapsulation",
  "New Channel - Unsolicited Encapsulation", "New Channel - Network Interface", "New Channel - Write Optimizations",
  "New Channel - Summary",
]);

const chooseSource = (page) => ({
  [`New Channel - Data Source Selection|${DATA_SOURCE_LIST}`]: (selector) => page.select(selector, DATA_SOURCE),
});

// Each driver by its name in the wizard (every shipped driver), the pages of its own the wizard shows with the defaults
// taken, and what a user must give beyond them.
const drivers = [
  { name: "Beckhoff TwinCAT", pages: [] },
  { name: "Brandlow Virel Ethernet", pages: [] },
  { name: "Brandlow Virel Serial", pages: ["New Channel - Protocol Selection"] },
  { name: "Advanced Simulator", pages: ["New Channel - Data Source Selection", "New Channel - Data Source Login Timeout"],
    actions: chooseSource },
  { name: "cardnet", pages: [
    "New Channel - Interface Card Configuration - Type", "New Channel - Interface Card Configuration - Network",
    "New Channel - Interface Card Configuration - Station Address",
    "New Channel - Interface Card Configuration - Baud Rate",
    "New Channel - Interface Card Configuration - Memory Address",
    "New Channel - Interface Card Configuration - Interrupt"] },
  { name: "ControlLogix Ethernet", pages: ["New Channel - Optimization Suggestions"] },
  { name: "Optimation OptiLogic", pages: [] },
  { name: "Simatic 505 Ethernet", pages: [] },
  { name: "Simatic 505", pages: [] },
  { name: "DDE Client Driver", pages: [] },
  { name: "AutomationDirect EBC", pages: [] },
  { name: "AutomationDirect ECOM", pages: [] },
  { name: "BACnet", pages: ["New Channel - Network Settings", "New Channel - Foreign Device"] },
  { name: "DIRECT-NET", pages: [] },
  { name: "Fisher ROC Serial", pages: [] },
  { name: "Fisher ROC Plus Serial", pages: [] },
  { name: "GE Focas 1 Ethernet", pages: [] },
  { name: "GE CCM", pages: [] },
  { name: "GE Ethernet Global Data", pages: [] },
  { name: "GE SNP", pages: [] },
  { name: "GE SNPX", pages: [] },
  { name: "GE Ethernet", pages: [] },
  { name: "Honeywell HC900 Ethernet", pages: [] },
  { name: "Honeywell UDC Ethernet", pages: [] },
  { name: "Honeywell UDC", pages: [] },
  { name: "Thermo Westronics Serial", pages: [] },
  { name: "Thermo Westronics Ethernet", pages: [] },
  { name: "K Sequence", pages: [] },
  { name: "Yaskawa Memobus Plus", pages: ["New Channel - Adapter"] },
  { name: "Modbus Ascii Serial", pages: [] },
  { name: "Modbus Unsolicited Serial", pages: ["New Channel - Timeout"] },
  { name: "Modbus Plus", pages: ["New Channel - Adapter"] },
  { name: "Modbus Serial", pages: [] },
  { name: "Modbus Ethernet", pages: ["New Channel - Ethernet"] },
  { name: "Ping", pages: [] },
  { name: "drv_s5_3964r", pages: [] },
  { name: "drv_s5_as511", pages: [] },
  { name: "drv_s7_listen", pages: ["New Channel - Communication Parameters"] },
  { name: "drv_s7_mpi", pages: ["New Channel - Driver Setup"] },
  { name: "drv_s7_ppi", pages: ["New Channel - Master ID"] },
  { name: "drv_s7_tcp", pages: [] },
  { name: "Simulator", pages: ["New Channel - Item Persistence"] },
  { name: "SNMP", pages: [] },
  { name: "System Monitor", pages: [] },
  { name: "Torque Tool Ethernet", pages: [] },
  { name: "Triconex Ethernet", pages: [] },
  { name: "WAGO Ethernet", pages: [] },
  { name: "WeatherBug Driver", pages: ["New Channel - Settings"],
    actions: (page) => ({
      [`New Channel - Settings|${SERVICE_ID_EDIT}`]: async () =>
        typeIntoShown(await shownElement(page, `${wizard} ${control(SERVICE_ID_EDIT)}`), "WALK-1"),
    }) },
  { name: "TIWAY Host Adapter", pages: [
    "Adapter Configuration", "Adapter (MHIU)", "Network Manager Configuration", "HIU Configuration",
    "Read Macro Setup", "Link Macro Setup"] },
  { name: "Idec", pages: [] },
  { name: "InTouch Client Driver", pages: [] },
  { name: "Mitsubishi CNC Ethernet", pages: [] },
  { name: "Mitsubishi Ethernet", pages: [] },
  { name: "Mitsubishi FX", pages: [] },
  { name: "Mitsubishi FX Net", pages: [] },
  { name: "Mitsubishi Serial", pages: [] },
  { name: "Memory Based", pages: ["New Channel - Item Persistence"] },
  { name: "ODBC Client Driver", pages: ["New Channel - Data Source Selection", "New Channel - Data Source Login Timeout"],
    actions: chooseSource },
  { name: "Omron E5", pages: [] },
  { name: "Omron FINS Ethernet", pages: ["New Channel - Communications Parameters"] },
  { name: "Omron FINS Serial", pages: [] },
  { name: "Omron Host Link", pages: [] },
  { name: "Omron Toolbus", pages: [] },
  { name: "OPC DA Client Driver", pages: ["New Channel - OPC Server", "New Channel - Connection"],
    actions: (page) => ({
      [`New Channel - OPC Server|${PROG_ID_EDIT}`]: async () =>
        typeIntoShown(await shownElement(page, `${wizard} ${control(PROG_ID_EDIT)}`), "Walk.Server.1"),
    }) },
  { name: "Opto22 Ethernet", pages: [] },
  { name: "pcccnet", pages: [] },
  { name: "pcccserve", pages: [] },
  { name: "serlink", pages: ["New Channel - Link Settings"] },
  { name: "tempctl", pages: [] },
  { name: "Toshiba", pages: [] },
  { name: "Toshiba Ethernet", pages: [] },
  { name: "Toyopuc Ethernet PC3/PC2", pages: [] },
  { name: "Toyopuc Serial", pages: [] },
  { name: "User Configurable Driver", pages: ["Mode"] },
  { name: "upsnet", pages: [] },
  { name: "Yokogawa CX", pages: [] },
  { name: "Yokogawa DX", pages: [] },
  { name: "Yokogawa DXP", pages: [] },
  { name: "Yokogawa MW", pages: [] },
];

const tagSheet = `.window:has(${control(TAG_ADDRESS_EDIT)})`;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

// The device ID pages typed a plain address: the line under the field and what it must say; an
// ID the driver refuses is then typed as the line says. Leaving the SNMP wizard's MIB page
// notes the modules the repository lacks.
const idPages = [
  { driver: "ControlLogix Ethernet", hint: "10.78.0.2,1,0", refused: true, id: "10.78.0.2,1,0" },
  { driver: "Optimation OptiLogic", hint: "192.168.1.10:5", refused: true, id: "192.168.1.10:5" },
  { driver: "drv_s7_tcp", hint: "IP address of the CPU or of its Ethernet module", then: dataBlockAddress },
  { driver: "SNMP", hint: "agent's IP address or host name",
    actions: (page) => ({
      [`New Device - MIB Import Settings|${MIB_TEMPLATE_LIST}`]: async () => {
        await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
        await answerWindow(page, boxSaying("These MIB modules are not installed"), IDOK);
      },
    }) },
];

// A new tag of the device named and given the address in its sheet, then OK.
async function typeTag(page, device, name, address) {
  await chooseTreeItem(page, device);
  await clickOn(page, tagRow("Click to add a tag"));
  await page.waitForSelector(`${tagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
  await typeInto(page, `${tagSheet} ${control(TAG_NAME_EDIT)}`, name);
  await typeInto(page, `${tagSheet} ${control(TAG_ADDRESS_EDIT)}`, address);
  await page.click(`${tagSheet} ${control(IDOK)}`);
}

// The device "Plc" of the channel is an S7-200 (the model the wizard offers first): a data block
// address is refused there with the models that take it named and no help offered that is not
// installed; an S7-300 device of the channel takes it.
async function dataBlockAddress(page, channel) {
  await typeTag(page, "Plc", "Block", "DB1.DBW0");
  const refusal = boxSaying("DB1.DBW0");
  const said = await (await page.waitForSelector(refusal, { visible: true, timeout: 30000 })).evaluate((box) =>
    box.textContent);
  for (const words of ["S7-300", "S7-200", "No help is installed"]) {
    assert.ok(said.includes(words), `the S7-200's refusal of DB1.DBW0 says "${words}": ${said}`);
  }
  await answerWindow(page, refusal, IDOK);
  await answerWindow(page, tagSheet, IDCANCEL);

  await addFurtherDevice(page, channel, "Plc300", {
    [MODEL_LIST]: (selector) => page.select(selector, "S7-300"),
    [`New Device - ID|${ID_EDIT}`]: async () =>
      typeIntoShown(await shownElement(page, `${wizard} ${control(ID_EDIT)}`), "10.78.0.3"),
  });
  await typeTag(page, "Plc300", "Block", "DB1.DBW0");
  await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, tagSheet);
  await page.waitForSelector(tagRow("Block"), { timeout: 30000 });
}

// The names of every shipped driver, from the kept identities of the conformance suite: the
// table must walk them all.
const identities = new URL("identity/", import.meta.url);
const shippedDrivers = readdirSync(identities).filter((file) => file.endsWith(".txt")).map((file) =>
  readFileSync(new URL(file, identities), "utf8").match(/^name (.*)$/m)[1]);
assert.deepEqual(drivers.map((driver) => driver.name).sort(), shippedDrivers.sort(), "the table holds every driver");

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();
const { root, folder, env } = programFolder(built, "nx-walk-");

// One SQLite data source with a table, for the drivers that read a database.
const database = join(root, "walk.sqlite");
execFileSync("sqlite3", [database, "CREATE TABLE readings (name TEXT, value REAL);"]);
writeFileSync(join(root, "odbcinst.ini"), "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n");
writeFileSync(join(root, "odbc.ini"), `[${DATA_SOURCE}]\nDriver=SQLite3\nDatabase=${database}\n`);
writeFileSync(join(root, "user.ini"), "");
const serverEnv = { ...env, ODBCSYSINI: root, ODBCINI: join(root, "user.ini") };

const shownHint = async (page) => (await shownElement(page, `${wizard} ${control(ID_HINT)}`)).evaluate((n) => n.textContent);

try {
  await withServerPage(puppeteer, { folder, env: serverEnv }, async (page) => {
    await deleteChannels(page);
    const ownPages = new Set(drivers.flatMap((driver) => driver.pages));
    for (const [index, driver] of drivers.entries()) {
      const channel = `Walk${index}`;
      console.log(`${driver.name}: the channel wizard`);
      const captions = await addChannel(page, channel, driver.name, driver.actions ? driver.actions(page) : {});
      console.log(`  ${captions.join(" > ")}`);
      const driverPages = captions.filter((caption) => !serverPages.has(caption));
      assert.deepEqual(driverPages, driver.pages, `${driver.name}: the driver's own pages, in order (${captions})`);
      assert.ok(driverPages.every((caption) => ownPages.has(caption)), `${driver.name}: no page of another driver`);
      assert.equal(captions.at(-1), "New Channel - Summary", `${driver.name} reached the summary`);
      await deleteChannels(page, [channel]);
    }

    for (const [index, { driver, hint, refused, id, actions, then }] of idPages.entries()) {
      const channel = `Ids${index}`;
      await addChannel(page, channel, driver);
      let shown = "";
      await addDevice(page, channel, "Plc", {
        [`New Device - ID|${ID_EDIT}`]: async () => {
          await typeIntoShown(await shownElement(page, `${wizard} ${control(ID_EDIT)}`), "10.78.0.2");
          shown = await shownHint(page);
          if (!refused) return;
          await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
          await answerWindow(page, boxSaying("The device ID is not valid"), IDOK);
          await typeIntoShown(await shownElement(page, `${wizard} ${control(ID_EDIT)}`), id);
        },
        ...(actions ? actions(page) : {}),
      });
      assert.ok(shown.includes(hint), `${driver}: under the ID field "${shown}"`);
      if (then) await then(page, channel);
      await deleteChannels(page, [channel]);
    }
  });
  console.log("wizard_walk_page_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
