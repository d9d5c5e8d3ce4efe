// The data logger's configuration window in a real browser: nexhost starts on a copy of the
// default project with the SQLite ODBC driver installed and a SQLite database of the test's
// own, but no data source; chromium (driven by puppeteer-core) opens Tools > Data Logger, adds
// a log group, makes its data source through the General page's "Configure DSN" (the user's
// data source file then holds it with its password sealed), chooses the data source's table
// from the table name's list, switches to the wide format, picks three simulator tags in the
// OPC item browser, links their values to the table's columns in the field map, and applies.
// The running logger then writes rows with the three tags' values into the table. The window
// fits the viewport with its group's pages above the event pane, its tool bar's buttons show
// their pictures and tips, the Data Map page's radio labels lie apart, and the window, idle, sends the
// page nothing; it is kept as reference images at 1280x800 and 1920x1080.
//   node nexhost_logger_window_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, clickOn, control, expectLikeReferences, hideChangingTexts, pause, programFolder,
  typeInto, withServerPage,
} from "./main_window_page.mjs";

const APPLY = 1036;
const IDYES = 6;
const TABLE_NAME = 53117;
const MAP_FIELDS = 53113;
const FILTER = 53136;
const MAP_LIST = 53124;
const COLUMN_LIST = 53127;
const LINK = 53134;
const IDOK = 1;
const WIDE = 53129;
const BROWSE = 53026;
const BROWSER_CANCEL = 1027;
const TABLE = "simwide";
const TAGS = ["Counter", "Ramp", "Sine"];
const DATA_SOURCE = 53007;
const CONFIGURE_DSN = 53010;
const DSN_NAME = 53200;
const DSN_DRIVER = 53201;
const DSN_DATABASE = 53202;
const DSN_PASSWORD = 53205;
const PASSWORD = "s3cret-pw";

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();
const where = programFolder(built, "nx-logger-window-");
const database = join(where.root, "log.sqlite");
writeFileSync(join(where.root, "odbcinst.ini"), "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n");
writeFileSync(join(where.root, "odbc.ini"), "");
const userSources = join(where.root, "user.ini");
writeFileSync(userSources, "");
// The table the group logs to (the logger makes no tables on SQLite).
execFileSync("sqlite3", [database, `CREATE TABLE ${TABLE} (id INTEGER PRIMARY KEY, counter INTEGER, ramp REAL, sine REAL)`]);
where.env.ODBCSYSINI = where.root;
where.env.ODBCINI = userSources;
// unixODBC unloads the SQLite driver when its last connection closes, and what the driver
// keeps for the process then counts as leaked at the server's exit: the server's own leaks
// are checked by the tests that use no ODBC driver.
where.env.ASAN_OPTIONS = `${process.env.ASAN_OPTIONS ?? "intercept_tls_get_addr=0"}:detect_leaks=0`;

const logger = `.window:has([data-command="${APPLY}"])`;
const browser = `.window:has(${control(BROWSER_CANCEL)})`;
const tab = (text) => `[role='tab']::-p-text(${text})`;

// A query that waits while the logger holds the database's lock.
const query = (sql) => execFileSync("sqlite3", ["-cmd", ".timeout 10000", database, sql], { encoding: "utf8" }).trim();

// A click on the control: a mouse press on the list of a combo box (the logger fills the
// table names' list as it opens), else a click where the user would click it.
const press = (page, selector) =>
  page.$eval(selector, (element) => {
    element.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    element.click();
  });

// Whether the control is what the user sees at its middle (no other window or pane over it).
const uncovered = (page, selector) =>
  page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return element.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
  });

// The boxes of the texts of the window's shown radio buttons, each with its label.
const radioTexts = (page) =>
  page.$eval(logger, (window) => [...window.querySelectorAll("label.control")]
    .filter((label) => label.checkVisibility() && label.querySelector("input[type=radio]"))
    .map((label) => {
      const range = document.createRange();
      range.selectNodeContents(label.lastChild);
      const box = range.getBoundingClientRect();
      return { text: label.textContent, top: box.top, bottom: box.bottom, left: box.left, right: box.right };
    }));

// The messages the server sends the page's socket (page.js's `socket`) while `ms` pass.
const messagesDuring = (page, ms) =>
  page.evaluate((wait) => new Promise((resolve) => {
    let messages = 0;
    const count = () => ++messages;
    socket.addEventListener("message", count);
    setTimeout(() => {
      socket.removeEventListener("message", count);
      resolve(messages);
    }, wait);
  }), ms);

// Chooses a command of the logger window's menu bar, once the window's tick has enabled it
// (the server's window has a menu bar too, so chooseCommand would find the wrong one).
async function chooseLoggerCommand(page, menu, command) {
  const item = `${logger} [role='menuitem']::-p-text(${command})`;
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, `${logger} .menubar button::-p-text(${menu})`);
    // The popup may be drawn anew under the click (the click is then lost with it).
    const found = await page.waitForSelector(item, { timeout: 5000 }).catch(() => null);
    if (found && (await found.evaluate((button) => !button.disabled).catch(() => false))) {
      if (await found.click().then(() => true, () => false)) return;
    }
    assert.ok(attempt < 20, `${menu} > ${command} is offered`);
    await page.keyboard.press("Escape");
    await pause(500);
  }
}

// Answers the message box the page shows now with the button.
async function answer(page, button) {
  await clickOn(page, `.window ${control(button)}`);
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await chooseCommand(page, "Tools", "Data Logger");
    await page.waitForSelector(logger, { timeout: 30000 });
    const box = await page.$eval(logger, (window) => JSON.parse(JSON.stringify(window.getBoundingClientRect())));
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= 1280 && box.bottom <= 800,
      `the window fits the 1280x800 viewport: ${JSON.stringify(box)}`);
    const pictured = await page.$$eval(`${logger} .toolbar button`, (buttons) => buttons.map((button) => button.childElementCount > 0));
    assert.deepEqual(pictured, [true, true, true, true], "every tool bar button shows its picture");
    // Each has the tip of the logger's own texts.
    const tips = await page.$$eval(`${logger} .toolbar button`, (buttons) => buttons.map((button) => button.title));
    assert.deepEqual(tips.map((tip) => tip !== ""), [true, true, true, true], `every tool bar button has a tip: ${tips}`);
    await chooseLoggerCommand(page, "Edit", "Add Log Group");
    // The new group is chosen, its name marked as modified.
    await page.waitForSelector(
      "xpath/.//div[@role='treeitem'][contains(concat(' ', @class, ' '), ' selected ')][./span[starts-with(text(),'Untitled')]]",
      { timeout: 30000 });

    // The data source, made in the General page's dialog and chosen there.
    await clickOn(page, `${logger} ${control(CONFIGURE_DSN)}`);
    const dsn = `.window:has(${control(DSN_DATABASE)})`;
    await page.waitForSelector(`${dsn} ${control(DSN_NAME)}`, { visible: true, timeout: 30000 });
    await expectLikeReferences(page, dsn, "logger_configure_dsn");
    await typeInto(page, `${dsn} ${control(DSN_NAME)}`, "lite");
    await page.select(`${dsn} ${control(DSN_DRIVER)}`, "SQLite3");
    await typeInto(page, `${dsn} ${control(DSN_DATABASE)}`, database);
    await typeInto(page, `${dsn} ${control(DSN_PASSWORD)}`, PASSWORD);
    await answerWindow(page, dsn, IDOK);
    const written = readFileSync(userSources, "utf8");
    assert.match(written, /\[lite\]/, written);
    assert.match(written, /Driver\s*=\s*SQLite3/, written);
    assert.ok(written.includes(database), written);
    assert.match(written, /Password\s*=\s*nxpw1:/, "the password is sealed");
    assert.ok(!written.includes(PASSWORD), "no password in the clear");
    // The data source's list is an editable one: its edit shows the choice.
    await page.waitForFunction((selector) => {
      const list = document.querySelector(selector);
      const shown = list?.tagName === "SELECT" ? list.selectedOptions[0]?.textContent : list?.querySelector("input")?.value;
      return shown === "lite";
    }, { timeout: 30000 }, `${logger} ${control(DATA_SOURCE)}`);

    // The Data Map page: the data source's table, which its list offers once it is opened, in
    // the wide format.
    await clickOn(page, `${logger} ${tab("Data Map")}`);
    const tableName = `${logger} ${control(TABLE_NAME)}`;
    await page.waitForSelector(tableName, { visible: true });
    // The list opens by its button; the page shows what the server filled it with.
    const offered = `${tableName} [role=option]::-p-text(${TABLE})`;
    for (let attempt = 0; !(await page.$(offered)); ++attempt) {
      assert.ok(attempt < 20, "the table name's list offers the data source's tables");
      if (await page.$(`${tableName} [role=listbox][hidden]`)) await press(page, `${tableName} .combo-open`);
      await pause(500);
    }
    await press(page, offered);
    await page.waitForFunction((selector, table) => document.querySelector(selector).value === table,
      { timeout: 10000 }, `${tableName} > input`, TABLE);
    for (const id of [WIDE, MAP_FIELDS]) assert.ok(await uncovered(page, `${logger} ${control(id)}`), `control ${id} is not covered`);
    const radios = await radioTexts(page);
    assert.equal(radios.length, 5, "the page's radio buttons");
    for (const [index, radio] of radios.entries()) {
      for (const other of radios.slice(index + 1)) {
        const apart = radio.bottom <= other.top || other.bottom <= radio.top || radio.right <= other.left || other.right <= radio.left;
        assert.ok(apart, `"${radio.text}" overlaps "${other.text}"`);
      }
    }
    // Idle, with a modified session, the window sends nothing.
    await pause(1500);
    assert.equal(await messagesDuring(page, 3000), 0, "an idle window sends the page nothing");
    await expectLikeReferences(page, logger, "logger_window_data_map", hideChangingTexts);
    await press(page, `${logger} ${control(WIDE)} input`);
    await answer(page, IDYES);

    // Three simulator tags picked in the item browser, each by a double click.
    await clickOn(page, `${logger} ${control(BROWSE)}`);
    await page.waitForSelector(browser, { timeout: 30000 });
    // The browser's tree: its root (the server's ProgID), then the simulator's branches. The
    // window opens at half its parent's size, the page's: its rows get the page's events
    // directly.
    const node = (text) => `${browser} [role='treeitem']::-p-text(${text})`;
    const open = async (selector) => {
      await page.waitForSelector(selector, { timeout: 30000 });
      await page.$eval(selector, (found) => found.closest("[role='treeitem']").querySelector(".expander").click());
    };
    await open(`${browser} [role='treeitem']`);
    for (const branch of ["Simulator", "Functions"]) await open(node(branch));
    for (const tag of TAGS) {
      await page.waitForSelector(node(tag), { timeout: 30000 });
      await page.$eval(node(tag), (found) =>
        found.closest("[role='treeitem']").dispatchEvent(new MouseEvent("dblclick", { bubbles: true })));
      await pause(500);
    }
    await clickOn(page, `${browser} ${control(BROWSER_CANCEL)}`);
    await page.waitForSelector(browser, { hidden: true, timeout: 30000 });
    for (const tag of TAGS) {
      await page.waitForSelector(
        `xpath/.//div[contains(@class,'listview')]//div[@role='row'][./div[1][text()='Simulator.Functions.${tag}']]`,
        { timeout: 30000 });
    }

    // The field map: each tag's value to its column.
    await clickOn(page, `${logger} ${control(MAP_FIELDS)}`);
    const map = `.window:has(${control(LINK)})`;
    await page.waitForSelector(`${map} ${control(COLUMN_LIST)} [role='row']`, { timeout: 30000 });
    await page.select(`${map} ${control(FILTER)}`, "VALUE");
    const row = (list, first) =>
      `${map} ${control(list)} [role='row']::-p-text(${first})`;
    for (const tag of TAGS) {
      await page.waitForSelector(row(MAP_LIST, `Simulator.Functions.${tag}_VALUE`), { timeout: 30000 });
      await page.$eval(row(MAP_LIST, `Simulator.Functions.${tag}_VALUE`), (found) => found.closest("[role='row']").click());
      await page.$eval(row(COLUMN_LIST, tag.toLowerCase()), (found) => found.closest("[role='row']").click());
      await pause(300);
      await clickOn(page, `${map} ${control(LINK)}`);
      await pause(300);
    }
    await answerWindow(page, map, IDOK);

    await chooseLoggerCommand(page, "File", "Apply");

    // The logger writes rows of the three values while the server runs.
    let rows = 0;
    for (let wait = 0; wait < 90 && rows < 3; ++wait) {
      await pause(1000);
      rows = Number(query(`SELECT COUNT(*) FROM ${TABLE} WHERE counter IS NOT NULL AND ramp IS NOT NULL AND sine IS NOT NULL`));
    }
    assert.ok(rows >= 3, `rows with the three values in ${TABLE}: ${rows}`);
    assert.deepEqual(page.errors, []);
  });
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
