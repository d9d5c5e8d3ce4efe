// The Oracle connector's configuration window in a real browser: nexhost starts on a copy of
// the default project with a PostgreSQL 15 data source of the test's own (a private cluster
// holding the interface layer's schema, reached through psqlODBC); chromium (driven by
// puppeteer-core) opens Tools > Oracle Connector, adds a MOC connection to the data source,
// adds an item by browsing to a simulator tag, copies the connection and pastes it through the
// tree's context menus, and closes the window; the toolbar, tree and list show their pictures
// and the chosen connection is drawn in bold. The running connector then writes the tag's
// readings into MTH_TAG_READINGS_RAW, and the saved project keeps both connections. A picture
// of the window goes to the artifacts folder.
//   node nexhost_oracle_window_page_test.mjs PROGRAM_FOLDER SCHEMA_FILE ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium, puppeteer-core or PostgreSQL 15 is missing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chownSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand, clickOn, control, pause, programFolder, typeInto, withServerPage,
} from "./main_window_page.mjs";

const PG_BIN = "/usr/lib/postgresql/15/bin/";
const PSQL_DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";
const NEW_MOC_CONNECTION = 51001;
const NEW_MOC_ITEM = 51003;
const PROPERTIES = 51005;
const COPY = 51011;
const PASTE = 51012;
const NAME = 32004, USER_NAME = 32000, CONNECT_STRING = 32002, TIME_ZONE = 32006;
const REFERENCE = 32012, BROWSE = 32014;
const BROWSE_TREE = 1347;
const IDOK = 1;
const TAG = "Simulator.Functions.Ramp";

const [built, schema, artifacts] = process.argv.slice(2).map((path) => resolve(path));
const puppeteer = await loadPuppeteer();
if (!existsSync(join(PG_BIN, "initdb")) || !existsSync(PSQL_DRIVER)) {
  console.log("PostgreSQL 15 or psqlODBC is missing");
  process.exit(77);
}

const freePort = () =>
  new Promise((done) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });

const where = programFolder(built, "nx-oracle-window-");
// The cluster's folder of its own, owned by the database's user.
const cluster = mkdtempSync(join(tmpdir(), "nx-oracle-pg-"));
chownSync(cluster, Number(execFileSync("id", ["-u", "postgres"], { encoding: "utf8" })),
  Number(execFileSync("id", ["-g", "postgres"], { encoding: "utf8" })));
const port = String(await freePort());
const asPostgres = (program, args) =>
  execFileSync("runuser", ["-u", "postgres", "--", join(PG_BIN, program), ...args], { encoding: "utf8" });
const psql = (sql) =>
  execFileSync(join(PG_BIN, "psql"), ["-q", "-A", "-t", "-h", "127.0.0.1", "-p", port, "-U", "postgres", "-d", "nexdb", "-c", sql],
    { encoding: "utf8" }).trim();

const popupMenu = ".window.popup-menu";
const oracle = `.window:has([data-command="${PROPERTIES}"])`;
const connectionDialog = `.window:has(${control(TIME_ZONE)})`;
const itemDialog = `.window:has(${control(BROWSE)})`;
const tagBrowser = `.window:has(${control(BROWSE_TREE)})`;
const treeItem = (within, text) => `${within} [role='treeitem']::-p-text(${text})`;

// A tree item of the window drawn in bold (the connection the list shows), by its text.
const boldTreeItem = (text) =>
  `xpath/.//div[@role='treeitem'][contains(concat(' ', @class, ' '), ' bold ')][./span[text()='${text}']]`;

// The widths of the pictures the elements of `selector` show, each loaded on its own: 0 for a
// picture that did not load.
function pictureWidths(page, selector) {
  return page.$$eval(`${selector} .picture-image`, (shown) => Promise.all(shown.map((element) =>
    new Promise((done) => {
      const picture = new Image();
      picture.onload = () => done(picture.naturalWidth);
      picture.onerror = () => done(0);
      picture.src = /url\("(.*)"\)/.exec(element.style.backgroundImage)?.[1] ?? "";
    }))));
}

// Chooses a command of the context menu of the window's tree item (the right click selects
// the item).
async function contextCommand(page, item, command) {
  const entry = `${popupMenu} ${control(command)}`;
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, item, { button: "right" });
    const found = await page.waitForSelector(entry, { timeout: 5000 }).catch(() => null);
    if (found && (await found.click().then(() => true, () => false))) return;
    assert.ok(attempt < 10, `the context menu offers ${command}`);
    await page.keyboard.press("Escape");
    await pause(500);
  }
}

try {
  asPostgres("initdb", ["-D", join(cluster, "data"), "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8"]);
  asPostgres("pg_ctl", ["-D", join(cluster, "data"), "-l", join(cluster, "pg.log"), "-w", "-o",
    `-p ${port} -k ${cluster} -c listen_addresses=127.0.0.1 -c fsync=off`, "start"]);
  execFileSync(join(PG_BIN, "createdb"), ["-h", "127.0.0.1", "-p", port, "-U", "postgres", "nexdb"]);
  assert.equal(psql(readFileSync(schema, "utf8")), "");

  writeFileSync(join(where.root, "odbcinst.ini"), `[PostgreSQL Unicode]\nDriver=${PSQL_DRIVER}\n`);
  writeFileSync(join(where.root, "odbc.ini"),
    `[orapg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=${port}\nDatabase=nexdb\nUsername=postgres\n`);
  writeFileSync(join(where.root, "user.ini"), "");
  where.env.ODBCSYSINI = where.root;
  where.env.ODBCINI = join(where.root, "user.ini");
  // What psqlODBC keeps for the process counts as leaked at the server's exit: the server's
  // own leaks are checked by the tests that use no ODBC driver.
  where.env.ASAN_OPTIONS = `${process.env.ASAN_OPTIONS ?? "intercept_tls_get_addr=0"}:detect_leaks=0`;

  await withServerPage(puppeteer, where, async (page) => {
    await chooseCommand(page, "Tools", "Oracle Connector");
    await page.waitForSelector(oracle, { timeout: 30000 });
    // Every toolbar button and tree item shows its picture.
    await page.waitForFunction((selector) => document.querySelectorAll(selector).length === 9,
      { timeout: 30000 }, `${oracle} .toolbar > button > .picture-image`);
    for (const widths of [await pictureWidths(page, `${oracle} .toolbar`), await pictureWidths(page, `${oracle} .tree`)]) {
      assert.ok(widths.length > 0 && widths.every((width) => width > 0), `the pictures load: ${widths}`);
    }

    // A MOC connection to the data source.
    await contextCommand(page, treeItem(oracle, "Oracle MOC Connections"), NEW_MOC_CONNECTION);
    await page.waitForSelector(connectionDialog, { timeout: 30000 });
    await typeInto(page, `${connectionDialog} ${control(NAME)}`, "Line");
    await typeInto(page, `${connectionDialog} ${control(USER_NAME)}`, "postgres");
    await typeInto(page, `${connectionDialog} ${control(CONNECT_STRING)}`, "orapg");
    await clickOn(page, `${connectionDialog} ${control(IDOK)}`);
    await page.waitForSelector(connectionDialog, { hidden: true, timeout: 30000 });
    await page.waitForSelector(`xpath/.//div[@role='treeitem'][contains(concat(' ', @class, ' '), ' selected ')][./span[text()='Line']]`,
      { timeout: 30000 });

    // An item on a simulator tag, chosen in the server's tag browser.
    await contextCommand(page, treeItem(oracle, "Line"), NEW_MOC_ITEM);
    await page.waitForSelector(itemDialog, { timeout: 30000 });
    await clickOn(page, `${itemDialog} ${control(BROWSE)}`);
    await page.waitForSelector(tagBrowser, { timeout: 30000 });
    for (const branch of ["Simulator", "Functions"]) {
      await page.waitForSelector(treeItem(tagBrowser, branch), { timeout: 30000 });
      await page.$eval(treeItem(tagBrowser, branch), (found) => {
        const row = found.closest("[role='treeitem']");
        if (row.getAttribute("aria-expanded") !== "true") row.querySelector(".expander").click();
      });
    }
    await page.waitForSelector(treeItem(tagBrowser, "Ramp"), { timeout: 30000 });
    await clickOn(page, treeItem(tagBrowser, "Ramp"));
    await clickOn(page, `${tagBrowser} ${control(IDOK)}`);
    await page.waitForSelector(tagBrowser, { hidden: true, timeout: 30000 });
    await page.waitForFunction((selector) => document.querySelector(selector)?.value === "Simulator.Functions.Ramp",
      { timeout: 30000 }, `${itemDialog} ${control(REFERENCE)}`);
    await clickOn(page, `${itemDialog} ${control(IDOK)}`);
    await page.waitForSelector(itemDialog, { hidden: true, timeout: 30000 });
    await page.waitForSelector(`${oracle} [role='row']::-p-text(${TAG})`, { timeout: 30000 });
    await page.waitForSelector(boldTreeItem("Line"), { timeout: 30000 });
    const rowPictures = await pictureWidths(page, `${oracle} [role='row']`);
    assert.ok(rowPictures.length === 1 && rowPictures[0] > 0, `the item's picture loads: ${rowPictures}`);

    // The connection copied and pasted on its branch: a second one with its item.
    await contextCommand(page, treeItem(oracle, "Line"), COPY);
    await contextCommand(page, treeItem(oracle, "Oracle MOC Connections"), PASTE);
    await page.waitForSelector(treeItem(oracle, "Line1"), { timeout: 30000 });
    // The pasted connection is chosen: it is the bold one now.
    await page.waitForSelector(boldTreeItem("Line1"), { timeout: 30000 });
    await page.waitForSelector(boldTreeItem("Line"), { hidden: true, timeout: 30000 });
    await page.waitForSelector(`${oracle} [role='row']::-p-text(${TAG})`, { timeout: 30000 });

    mkdirSync(artifacts, { recursive: true });
    const picture = join(artifacts, "oracle_window.png");
    writeFileSync(picture, await (await page.$(oracle)).screenshot());
    console.log(`screenshot: ${picture}`);

    // Closed from its File menu: the server's window is usable again.
    await clickOn(page, `${oracle} .menubar button::-p-text(File)`);
    await clickOn(page, `${oracle} [role='menuitem']::-p-text(Exit)`);
    await page.waitForSelector(oracle, { hidden: true, timeout: 30000 });

    // The connector registers the connections at its next ticks and sends the tag's readings.
    let rows = 0;
    for (let wait = 0; wait < 90 && rows < 3; ++wait) {
      await pause(1000);
      rows = Number(psql(`SELECT count(*) FROM MTH_TAG_READINGS_RAW WHERE TAG_CODE LIKE '%${TAG}'`));
    }
    assert.ok(rows >= 3, `readings of ${TAG} in MTH_TAG_READINGS_RAW: ${rows}`);

    // Saved, the project keeps both connections.
    const before = statSync(where.project).mtimeMs;
    await chooseCommand(page, "File", "Save");
    for (let wait = 0; wait < 100 && statSync(where.project).mtimeMs === before; ++wait) await pause(100);
    const saved = readFileSync(where.project);
    for (const name of ["Line", "Line1", TAG]) {
      const found = saved.includes(Buffer.from(name, "utf16le")) || saved.includes(Buffer.from(name, "utf8"));
      assert.ok(found, `the saved project holds ${name}`);
    }
    assert.deepEqual(page.errors, []);
  });
} finally {
  try {
    asPostgres("pg_ctl", ["-D", join(cluster, "data"), "-m", "immediate", "-w", "stop"]);
  } catch {
    // not started
  }
  rmSync(where.root, { recursive: true, force: true });
  rmSync(cluster, { recursive: true, force: true });
}
