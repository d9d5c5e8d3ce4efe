// The settings reached in a real browser as a new user would: nexhost's first start (no ini
// file beside the program, so the page is on its default port, in a network namespace of the
// test's own) writes the ini file with every default. Tools > Settings is grey for the
// default user, and its tip names that user and the right needed; following it, chromium
// (driven by puppeteer-core) adds a user with that right in the user manager, logs in as that
// user, and opens the settings with their "OPC UA" page, drawn as the reference images at
// 1280x800 and 1920x1080 show it.
//   node nexhost_settings_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing or no network namespace can
// be made.
import assert from "node:assert/strict";
import { readFileSync, rmSync, unlinkSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { expectLikeReference, inPrivateNetwork, loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, clickOn, pause, programFolder, typeInto, withServerPage,
} from "./main_window_page.mjs";

inPrivateNetwork();
const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-settings-");
unlinkSync(join(where.folder, "nexhost.ini"));

const IDOK = 1;
const IDCANCEL = 2;
const SETTINGS = 40039;
const USER_NEW = 1020, USER_NAME = 1007, USER_PASSWORD = 9982, USER_CONFIRM = 1311, CONTROL_RUNTIME_RIGHT = 1047;
const LOGIN_NAME = 1007, LOGIN_PASSWORD = 9982;
const windowCalled = (caption) =>
  `xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='${caption}']]`;
const within = (caption, id) => `${windowCalled(caption)}//*[@data-control-id='${id}']`;
const references = join(dirname(fileURLToPath(import.meta.url)), "reference");
const settingsItem = `.menubar button[role=menuitem][data-command="${SETTINGS}"]`;

// The ini file as a section -> key -> value map.
function iniFile() {
  const sections = {};
  let section = null;
  for (const line of readFileSync(join(where.folder, "nexhost.ini"), "utf8").split(/\r?\n/)) {
    const header = /^\[(.*)\]$/.exec(line.trim());
    const key = /^([^=]+)=(.*)$/.exec(line);
    if (header) sections[(section = header[1])] = {};
    else if (section && key) sections[section][key[1].trim()] = key[2].trim();
  }
  return sections;
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    const ini = iniFile();
    assert.deepEqual(ini.Web, { Address: "127.0.0.1", Port: "8087", "Certificate File": "", "Key File": "" });
    assert.match(ini["OPC UA"]?.EndPoint0_URL ?? "", /^opc\.tcp:\/\/.+:4840$/, "the OPC UA endpoint's default");
    for (const section of ["General", "View", "Event Log"]) {
      assert.ok(Object.keys(ini[section] ?? {}).length > 0, `the section "${section}" holds its defaults`);
    }

    // The grey item says why and what to do.
    await clickOn(page, "xpath/.//div[contains(@class,'menubar')]//button[.='Tools']");
    const tip = await page.$eval(settingsItem, (item) => (item.disabled ? item.title : "not grey"));
    for (const part of ["Default User", "Control the runtime", "Users > User Manager", "Users > Log In"]) {
      assert.ok(tip.includes(part), `the grey settings item's tip "${tip}" names ${part}`);
    }
    await page.keyboard.press("Escape");

    // A user with that right, added in the user manager.
    await chooseCommand(page, "Users", "User Manager", windowCalled("User List"));
    await clickOn(page, within("User List", USER_NEW));
    await page.waitForSelector(windowCalled("User Properties"), { visible: true, timeout: 20000 });
    await typeInto(page, within("User Properties", USER_NAME), "Engineer");
    await typeInto(page, within("User Properties", USER_PASSWORD), "eng-pw");
    await typeInto(page, within("User Properties", USER_CONFIRM), "eng-pw");
    await clickOn(page, within("User Properties", CONTROL_RUNTIME_RIGHT));
    await page.waitForFunction((box) => box.querySelector("input").checked, { timeout: 10000 },
      await page.$(within("User Properties", CONTROL_RUNTIME_RIGHT)));
    await answerWindow(page, windowCalled("User Properties"), IDOK);
    await answerWindow(page, windowCalled("User List"), IDOK);

    // Logged in as that user, the settings open with the "OPC UA" page.
    await chooseCommand(page, "Users", "Log In", windowCalled("Log In"));
    await typeInto(page, within("Log In", LOGIN_NAME), "Engineer");
    await typeInto(page, within("Log In", LOGIN_PASSWORD), "eng-pw");
    await answerWindow(page, windowCalled("Log In"), IDOK);
    await chooseCommand(page, "Tools", "Settings", windowCalled("Settings"));
    await page.waitForSelector(`${windowCalled("Settings")}//*[@role='tab'][.='OPC UA']`, { timeout: 20000 });
    assert.equal(await page.$eval(settingsItem, (item) => item.title), "", "an item the user may choose has no tip");
    // Its first page and its "OPC UA" page, at the two usual screen sizes.
    const opcUaTab = `${windowCalled("Settings")}//*[@role='tab'][.='OPC UA']`;
    for (const [tab, name] of [[null, "settings"], [opcUaTab, "settings_opc_ua"]]) {
      if (tab) {
        await clickOn(page, tab);
        // The endpoint's address names this computer: its row is left out of the picture.
        await page.waitForFunction(() => {
          const list = [...document.querySelectorAll(".listview")].find((view) =>
            view.checkVisibility() && view.querySelector(".header").textContent.includes("Endpoint URL"));
          if (list) list.querySelector(".rows").style.visibility = "hidden";
          return Boolean(list);
        }, { timeout: 10000 });
      }
      for (const [width, height] of [[1280, 800], [1920, 1080]]) {
        await page.setViewport({ width, height });
        await pause(500);
        const shot = await (await page.$(windowCalled("Settings"))).screenshot();
        await expectLikeReference(page.browser(), shot, join(references, `${name}_${width}x${height}.png`));
      }
    }
    await answerWindow(page, windowCalled("Settings"), IDCANCEL);
    console.log("nexhost_settings_page_test: passed");
  });
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
