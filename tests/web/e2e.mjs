// The browser edition worked from the outside, as a user does: headless chromium on the built page
// folder, served on 127.0.0.1. The driver acts only through keys, clicks and taps, and finds windows and
// controls in the accessibility tree by their role and name. Every class's chain is walked (by the
// keyboard alone or by the mouse), each downloaded "waffe.txt" is compared byte for byte with the sheet
// the other editions write for the same choices (tests/e2e/golden/), and then: the last sheet after a
// reload, a write the storage refuses, the help tab, the About box, the exit question, the program
// without a network after the first visit, a phone's narrow screen, and Firefox ESR where it is.
//
//   node tests/web/e2e.mjs build/web
//
// Exit code 0 when everything held, 1 when something failed; every failure is printed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { firefox } from "playwright-core";
import { fileURLToPath } from "node:url";
import { launchChromium, reporter, serve } from "./e2e/harness.mjs";
import { designs, step } from "./e2e/designs.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const goldenFolder = path.join(here, "..", "e2e", "golden");
const mainTitle = "Varnholt - Drevmark V1.02";
const editorTitle = "waffe.txt - Editor";
const timeout = 10000;

// ---------------------------------------------------------------------------------------------------
// Reporting

const { fail, expect, abort, run, failures } = reporter();

const golden = (name) => fs.readFileSync(path.join(goldenFolder, name + ".txt"));
const cp1252 = new TextDecoder("windows-1252");

function firstDifference(actual, expected) {
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at])
    ++at;
  const from = expected.lastIndexOf(10, at - 1) + 1;
  const line = (bytes) => {
    if (from >= bytes.length)
      return "(end of file)";
    const end = bytes.indexOf(13, from);
    return cp1252.decode(bytes.subarray(from, end < 0 ? bytes.length : end));
  };
  return `first difference at byte ${at}: got "${line(actual)}", expected "${line(expected)}"`;
}

// ---------------------------------------------------------------------------------------------------
// Windows of the page, found by role and name

const mainWindow = (page) => page.getByRole("region", { name: mainTitle, exact: true });
const dialogNamed = (page, caption) => page.getByRole("dialog", { name: caption, exact: true });
const editorWindow = (page) => dialogNamed(page, editorTitle);

async function visible(locator, what, ms = timeout) {
  try {
    await locator.first().waitFor({ state: "visible", timeout: ms });
  } catch {
    abort(`${what} does not show`);
  }
  expect((await locator.count()) === 1, `${what} shows ${await locator.count()} times`);
  return locator.first();
}

async function gone(locator, what) {
  try {
    await locator.waitFor({ state: "hidden", timeout });
  } catch {
    abort(`${what} stays open`);
  }
}

// The page after start or reload: the main window with its menu bar of three pop-ups.
async function expectMainWindow(page) {
  const window = await visible(mainWindow(page), `the main window "${mainTitle}"`, 20000);
  const bar = window.getByRole("menubar");
  const names = await bar.getByRole("menuitem").evaluateAll((items) => items.map((item) =>
    item.getAttribute("aria-label") || item.textContent.trim()));
  expect(JSON.stringify(names) === JSON.stringify(["Datei", "Neue Waffe", "Hilfe"]),
         `the menu bar holds ${JSON.stringify(names)}`);
  return window;
}

// A menu command, by the keyboard (Alt and the pop-up's access key, then the item's), or by clicks or taps
// on the pop-up and the item.
async function choose(page, command, by) {
  const window = mainWindow(page);
  const bar = window.getByRole("menubar");
  if (by === "keys") {
    await page.keyboard.press(`Alt+${command.menuKey}`);
    await visible(page.getByRole("menu", { name: command.menu, exact: true }),
                  `the pop-up "${command.menu}" after Alt+${command.menuKey}`);
    await page.keyboard.press(command.key);
  } else {
    const act = by === "taps" ? (l) => l.tap() : (l) => l.click();
    await act(bar.getByRole("menuitem", { name: command.menu, exact: true }));
    const popup = await visible(page.getByRole("menu", { name: command.menu, exact: true }),
                                `the pop-up "${command.menu}"`);
    await act(popup.getByRole("menuitem", { name: command.item, exact: true }));
  }
}

const datei = { menu: "Datei", menuKey: "d" };
const lastSheet = { ...datei, item: "Letzte Waffe anzeigen", key: "l" };
const exitCommand = { ...datei, item: "Ende", key: "e" };
const helpCommand = { menu: "Hilfe", menuKey: "h", item: "Hilfe", key: "h" };
const aboutCommand = { menu: "Hilfe", menuKey: "h", item: "Über", key: "b" };

// ---------------------------------------------------------------------------------------------------
// Dialogs

const isFocused = (locator) => locator.evaluate((element) =>
  element === document.activeElement || element.contains(document.activeElement));

// Tab until the control has the focus, as a keyboard user reaches it.
async function tabTo(page, control, what) {
  for (let presses = 0; presses < 60; ++presses) {
    if (await isFocused(control))
      return;
    await page.keyboard.press("Tab");
  }
  abort(`Tab never reaches ${what}`);
}

async function perform(page, s, by) {
  const dialog = await visible(dialogNamed(page, s.caption), `the dialog "${s.caption}"`);
  expect(await dialog.getAttribute("aria-modal") === "true", `"${s.caption}" is not modal`);
  if (by === "taps") {
    // On a phone the dialog fits the screen's width as the main window does.
    const box = await dialog.boundingBox();
    const width = page.viewportSize().width;
    expect(box && box.x >= 0 && box.x + box.width <= width + 0.5,
           `"${s.caption}" lies at ${JSON.stringify(box)} on a screen ${width} pixels wide`);
  }
  const act = by === "taps" ? (l) => l.tap() : (l) => l.click();
  for (const choice of s.choose) {
    const what = `${choice.role} "${choice.name}" in "${s.caption}"`;
    const control = dialog.getByRole(choice.role, { name: choice.name, exact: true });
    const found = await control.count();
    if (found !== 1)
      abort(found === 0 ? `no ${what}` : `${found} controls are ${what}`);
    const before = await control.getAttribute("aria-checked");
    if (by === "keys") {
      await tabTo(page, control, what);
      await page.keyboard.press("Space");
    } else {
      await act(control);
    }
    const after = await control.getAttribute("aria-checked");
    const wanted = choice.role === "radio" ? "true" : before === "true" ? "false" : "true";
    expect(after === wanted, `${what} is aria-checked "${after}" after it was chosen, expected "${wanted}"`);
  }
  for (const typed of s.type) {
    const what = `the edit field "${typed.name}" (${typed.nth + 1}.) in "${s.caption}"`;
    const field = dialog.getByRole("textbox", { name: typed.name, exact: true }).nth(typed.nth);
    if ((await field.count()) !== 1)
      abort(`no ${what}`);
    if (by === "keys")
      await tabTo(page, field, what);
    else
      await act(field);
    await page.keyboard.type(typed.text);
    const value = await field.inputValue();
    expect(value === typed.text, `${what} holds "${value}" after "${typed.text}" was typed`);
  }
  await end(page, dialog, s.caption, s.end, by);
  await gone(dialogNamed(page, s.caption), `"${s.caption}"`);
}

async function end(page, dialog, caption, ending, by) {
  if (ending === "ok") {
    const ok = dialog.getByRole("button", { name: "OK", exact: true });
    if ((await ok.count()) !== 1)
      abort(`no button "OK" in "${caption}"`);
    if (by === "keys") {
      await tabTo(page, ok, `"OK" in "${caption}"`);
      await page.keyboard.press("Space");
    } else {
      await (by === "taps" ? ok.tap() : ok.click());
    }
  } else if (ending === "enter") {
    await page.keyboard.press("Enter");
  } else if (ending === "escape") {
    await page.keyboard.press("Escape");
  } else {
    await dialog.getByRole("button", { name: "Schließen", exact: true }).click();
  }
}

// ---------------------------------------------------------------------------------------------------
// The editor and its download

// The editor window shows the sheet; its download "waffe.txt" must give exactly the expected bytes, and
// its text the sheet's text with its umlauts. The editor is closed again by its close box.
async function expectSheet(page, expectedName, by = "clicks") {
  const editor = await visible(editorWindow(page), `the editor "${editorTitle}"`);
  const expected = golden(expectedName);
  const text = await editor.getByRole("textbox", { name: "waffe.txt", exact: true }).inputValue();
  expect(text === cp1252.decode(expected).replace(/\r\n/g, "\n"),
         `the editor shows another text than ${expectedName}.txt: ${JSON.stringify(text.slice(0, 80))}...`);
  const link = editor.getByRole("link", { name: "waffe.txt", exact: true });
  const [download] = await Promise.all([page.waitForEvent("download", { timeout }),
                                        by === "taps" ? link.tap() : link.click()]);
  expect(download.suggestedFilename() === "waffe.txt", `the download is named "${download.suggestedFilename()}"`);
  const actual = fs.readFileSync(await download.path());
  if (!actual.equals(expected))
    fail(`the downloaded waffe.txt differs from ${expectedName}.txt: ${firstDifference(actual, expected)}`);
  const close = editor.getByRole("button", { name: "Schließen", exact: true });
  await (by === "taps" ? close.tap() : close.click());
  await gone(editorWindow(page), "the editor");
}

async function runDesign(page, design, by = design.by) {
  await choose(page, design.command, by);
  for (const s of design.steps)
    await perform(page, s, by);
  await expectSheet(page, design.name, by);
}

// No dialog, message box or editor left open.
async function expectIdle(page) {
  const open = await page.getByRole("dialog").or(page.getByRole("alertdialog")).count();
  expect(open === 0, `${open} window(s) still open besides the main window`);
}

// ---------------------------------------------------------------------------------------------------
// The scenarios

// Debian's Firefox ESR, driven headless over WebDriver BiDi (playwright-core's "moz-" channels take a stock
// Firefox): the program loads, its main window shows (a screenshot of it is kept), and one design by
// the keyboard gives the expected sheet. Left out, with a note, where Firefox ESR is missing.
const firefoxPath = "/usr/lib/firefox-esr/firefox-esr";

async function firefoxLoads(folder) {
  if (!fs.existsSync(firefoxPath)) {
    console.log(`note: ${firefoxPath} is missing (apt-get install firefox-esr); the program was not tried in Firefox`);
    return;
  }
  const site = await serve(folder);
  let browser = null;
  try {
    await run("Firefox ESR", async () => {
      browser = await firefox.launch({ channel: "moz-firefox-esr", executablePath: firefoxPath, headless: true });
      const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
      page.setDefaultTimeout(timeout);
      // Over BiDi the driver's screenshot puts a style element of its own into the page, which the
      // page's Content-Security-Policy rightly refuses; that report is the driver's, not the page's.
      let shooting = false;
      page.on("pageerror", (error) => {
        if (!(shooting && error.message.includes("style-src-elem")))
          fail(`the page reports: ${error.message}`);
      });
      await page.goto(site.url);
      await expectMainWindow(page);
      const shot = process.env.VARNHOLT_FIREFOX_SCREENSHOT || path.join(os.tmpdir(), "varnholt-firefox-main-window.png");
      shooting = true;
      await page.screenshot({ path: shot });
      await page.waitForTimeout(200);
      shooting = false;
      console.log(`note: Firefox ESR's view of the main window: ${shot}`);
      const design = designs.find((d) => d.name === "hold_out_by_enter");
      await choose(page, design.command, "keys");
      for (const s of design.steps)
        await perform(page, s, "keys");
      // The download's bytes are not checked here: playwright-core hears of no download from a stock
      // Firefox over BiDi. The editor's text is.
      await visible(editorWindow(page), `the editor "${editorTitle}"`);
      const text = await editorWindow(page).getByRole("textbox", { name: "waffe.txt", exact: true }).inputValue();
      expect(text === cp1252.decode(golden(design.name)).replace(/\r\n/g, "\n"),
             `the editor shows another text than ${design.name}.txt`);
    });
  } finally {
    if (browser)
      await browser.close();
    await site.stop();
  }
}

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node tests/web/e2e.mjs PAGE_FOLDER (with index.html; make web builds build/web)");
    process.exit(2);
  }
  const site = await serve(folder);
  const browser = await launchChromium();
  let siteUp = true;
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: "de-DE" });
    context.setDefaultTimeout(timeout);
    const page = await context.newPage();
    page.on("pageerror", (error) => fail(`the page reports: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error")
        fail(`the page's console: ${message.text()}`);
    });
    // The page must ask no other host for anything.
    await context.route((url) => !url.href.startsWith(site.url) && !url.href.startsWith("blob:") &&
                                 !url.href.startsWith("data:"), (route) => {
      fail(`the page asks for ${route.request().url()}`);
      return route.abort();
    });

    const reset = async () => {
      await page.reload();
      await expectMainWindow(page);
    };
    await run("first visit", async () => {
      await page.goto(site.url);
      await expectMainWindow(page);
    });

    // What makes the page a web application users can keep: chromium reads the manifest without an error
    // and finds nothing that keeps the page from being installed (the driver's profile is a private one,
    // which chromium names as the one obstacle), and the service worker has taken the page. The texts
    // are drawn in the page's own font.
    await run("installable web application", async () => {
      expect(await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return document.fonts.check("14px VarnholtSans") && [...document.fonts].some((f) => f.status === "loaded");
      }), "the page's font is not loaded");
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send("Page.getAppManifest");
      expect(manifest.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
      const data = JSON.parse(manifest.data || "{}");
      expect(data.lang === "de" && /Varnholt/.test(data.name) && (data.icons || []).length === 2,
             `the manifest reads ${manifest.data}`);
      for (const icon of data.icons || []) {
        const png = await (await page.request.get(new URL(icon.src, site.url).href)).body();
        const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
        expect(png.subarray(1, 4).toString() === "PNG" && size === icon.sizes,
               `the icon ${icon.src} is ${size}, the manifest says ${icon.sizes}`);
      }
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      const obstacles = installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito");
      expect(obstacles.length === 0, `chromium would not install the page: ${obstacles.join(", ")}`);
      await cdp.detach();
    }, reset);

    // Before the first design there is no sheet to show: a message box says so; no editor opens.
    await run("last sheet before any design", async () => {
      await choose(page, lastSheet, "keys");
      const box = await visible(page.getByRole("alertdialog", { name: mainTitle, exact: true }),
                                "the message box that there is no sheet yet");
      expect((await box.innerText()).includes("Es wurde noch kein Datenblatt geschrieben."),
             `the message box says: ${JSON.stringify(await box.innerText())}`);
      expect((await editorWindow(page).count()) === 0, "an editor opened with no sheet to show");
      await page.keyboard.press("Enter");
      await gone(page.getByRole("alertdialog"), "the message box");
      await expectIdle(page);
    }, reset);

    await (await import("./e2e/input.mjs")).default({ page, run, reset, expect, abort, visible, gone, choose, perform, expectSheet, dialogNamed, editorWindow });
    for (const design of designs)
      await run(`${design.name} (${design.by})`, () => runDesign(page, design), reset);

    await run("last sheet after a reload", async () => {
      await page.reload();
      await expectMainWindow(page);
      await choose(page, lastSheet, "keys");
      await expectSheet(page, designs[designs.length - 1].name);
      await expectIdle(page);
    }, reset);

    await run("a write the storage refuses", async () => {
      // Storage that is full, or forbidden as in a private window: every write throws.
      await page.evaluate(() => {
        Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
      });
      const design = designs.find((d) => d.name === "automatic_pistol_closed_in_firearm_features");
      await choose(page, design.command, "clicks");
      for (const s of design.steps)
        await perform(page, s, "clicks");
      const box = await visible(page.getByRole("alertdialog"), "the run-time error box");
      const said = (await box.innerText()).trim();
      expect(said.length > 0, "the run-time error box says nothing");
      expect((await editorWindow(page).count()) === 0, "the editor opened on a sheet that was not written");
      await box.getByRole("button", { name: "OK", exact: true }).click();
      await gone(page.getByRole("alertdialog"), "the run-time error box");
      // The desktop editions go on after a run-time error, and so does the page; where it says that the
      // program has ended all the same, it is started again. Either way the earlier sheet is the last
      // one, now and after a reload.
      const ended = page.getByRole("status");
      if (await ended.count() > 0 && await ended.isVisible()) {
        await ended.getByRole("button", { name: "Neu starten", exact: true }).click();
        await expectMainWindow(page);
      }
      await choose(page, lastSheet, "clicks");
      await expectSheet(page, designs[designs.length - 1].name);
      await page.reload();
      await expectMainWindow(page);
      await choose(page, lastSheet, "keys");
      await expectSheet(page, designs[designs.length - 1].name);
    }, reset);

    await run("help in a new tab", async () => {
      const [tab] = await Promise.all([context.waitForEvent("page", { timeout }),
                                       choose(page, helpCommand, "keys")]);
      await tab.waitForLoadState();
      expect(new URL(tab.url()).pathname.endsWith("/KORVEX.html"), `the help tab shows ${tab.url()}`);
      expect((await tab.getByRole("heading").count()) > 0, "the help page has no heading");
      await tab.close();
      await expectIdle(page);
    }, reset);

    await run("about box", async () => {
      await choose(page, aboutCommand, "keys");
      await perform(page, step("Varnholt - Drevmark Version 1.02", [], [], "enter"), "keys");
      await expectIdle(page);
    }, reset);

    await run("exit question", async () => {
      for (const [how, ending] of [["Abbrechen", "cancel"], ["Esc", "escape"], ["close box", "close"]]) {
        await choose(page, exitCommand, "keys");
        const question = await visible(dialogNamed(page, "Programmende?"), "the exit question");
        expect(await question.getByText("Wollen Sie Varnholt wirklich beenden?").count() === 1,
               "the exit question lacks its text");
        if (ending === "cancel")
          await question.getByRole("button", { name: "Abbrechen", exact: true }).click();
        else
          await end(page, question, "Programmende?", ending, "clicks");
        await gone(dialogNamed(page, "Programmende?"), `the exit question after ${how}`);
        expect(await mainWindow(page).isVisible(), `${how} in the exit question ended the program`);
      }
      await choose(page, exitCommand, "clicks");
      await end(page, await visible(dialogNamed(page, "Programmende?"), "the exit question"), "Programmende?",
                "ok", "keys");
      const ended = await visible(page.getByRole("status"), "the page's word that the program has ended");
      expect((await ended.innerText()).includes("Varnholt wurde beendet."), "the ended page says something else");
      expect(await mainWindow(page).count() === 0, "the main window stays after the program has ended");
      await ended.getByRole("button", { name: "Neu starten", exact: true }).click();
      await expectMainWindow(page);
    }, reset);

    // The main window's close box ends the program without asking, as on the desktop.
    await run("main window closed", async () => {
      await mainWindow(page).getByRole("button", { name: "Schließen", exact: true }).click();
      const ended = await visible(page.getByRole("status"), "the page's word that the program has ended");
      expect((await dialogNamed(page, "Programmende?").count()) === 0, "closing the main window asks first");
      expect(await mainWindow(page).count() === 0, "the main window stays after it was closed");
      await ended.getByRole("button", { name: "Neu starten", exact: true }).click();
      await expectMainWindow(page);
    }, reset);

    await run("without a network after the first visit", async () => {
      await site.stop();
      siteUp = false;
      await page.reload();
      await expectMainWindow(page);
      await runDesign(page, designs.find((d) => d.name === "hold_out_by_enter"));
      await choose(page, lastSheet, "keys");
      await expectSheet(page, "hold_out_by_enter");
    });
    await context.close();
  } finally {
    if (siteUp)
      await site.stop();
  }

  // A font that never comes (a server that does not answer for it): the program waits for it only as long
  // as a text may wait for its font, then starts, its texts drawn in the fallback font.
  const slowSite = await serve(folder);
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: "block" });
    context.setDefaultTimeout(timeout);
    const page = await context.newPage();
    page.on("pageerror", (error) => fail(`the page reports: ${error.message}`));
    await context.route(/\/fonts\//, () => {});   // never answered
    await run("a font that never comes", async () => {
      const started = Date.now();
      await page.goto(slowSite.url, { waitUntil: "commit" });
      await expectMainWindow(page);
      expect(Date.now() - started < 15000, `the main window came after ${Date.now() - started} ms`);
      expect(await page.evaluate(() => document.fonts.status) === "loading", "the font did not come");
    });
    await context.close();
  } finally {
    await slowSite.stop();
  }

  await (await import("./e2e/look.mjs")).default({ browser, serve, folder, timeout, run, expect, visible, gone, mainTitle, dialogNamed, editorWindow });
  await (await import("./e2e/storage.mjs")).storageScenarios({ browser, folder, timeout, run, fail, expect, visible, gone,
    expectMainWindow, choose, lastSheet, perform, runDesign, expectSheet, expectIdle, editorWindow });

  await (await import("./e2e/phone.mjs")).default({ browser, folder, timeout, run, fail, expect, visible, gone, expectMainWindow, choose, lastSheet, perform, expectSheet, editorWindow });

  // A phone: a narrow screen, touch, a fresh visit. The whole main window fits, and taps work as clicks.
  const phoneSite = await serve(folder);
  try {
    const phone = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true, locale: "de-DE" });
    phone.setDefaultTimeout(timeout);
    const page = await phone.newPage();
    page.on("pageerror", (error) => fail(`the page reports: ${error.message}`));
    await run("phone, narrow screen", async () => {
      await page.goto(phoneSite.url);
      const window = await expectMainWindow(page);
      const box = await window.boundingBox();
      expect(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= 360.5,
             `the main window lies at ${JSON.stringify(box)} on a screen 360 pixels wide`);
      await runDesign(page, designs.find((d) => d.name === "sniper_rifle_revolver"), "taps");
    });
    await phone.close();
  } finally {
    await phoneSite.stop();
    await browser.close();
  }

  await (await import("./e2e/touch.mjs")).default({ folder, timeout, run, expect, fail, visible, gone, choose, expectSheet, runDesign, dialogNamed });
  await firefoxLoads(folder);

  console.log(failures() === 0 ? "web end-to-end: all passed" : `web end-to-end: ${failures()} failure(s)`);
  process.exit(failures() === 0 ? 0 : 1);
}

await main();
