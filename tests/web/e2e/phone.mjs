// The browser edition on a phone, measured from the page: at 390 x 844 and 360 x 640 with touch and a
// device scale factor of 3, the main window, every pop-up of its menu, a message box and the editor lie
// whole across the screen, every text is at least 14 CSS pixels high at zoom 1 and everything a finger
// acts on is at least 44 x 44 CSS pixels; a design worked by taps downloads the expected sheet; the
// share button hands the browser exactly the sheet's bytes as waffe.txt and is absent where the browser
// cannot share a file; the help reads at 360 pixels without scrolling sideways; and on a tablet's screen
// every pop-up stays whole. Called by
// tests/web/e2e.mjs with its helpers (`t`); screenshots go to the temporary folder.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { designs } from "./designs.mjs";
import { serve } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const golden = (name) => fs.readFileSync(path.join(here, "..", "..", "e2e", "golden", name + ".txt"));
const screens = [{ width: 390, height: 844 }, { width: 360, height: 640 }];

// In the page: what of `root` breaks the phone's rules, as sentences (none when it keeps them). A text's
// size is its font size times the scale it is drawn at (a window drawn smaller by a transform); a target
// is every control a finger acts on, measured as it is drawn.
function faultsOf(root) {
  const faults = [];
  const width = document.documentElement.clientWidth;
  const zoom = window.visualViewport ? window.visualViewport.scale : 1;
  if (Math.abs(zoom - 1) > 0.01)
    faults.push(`the page is zoomed to ${zoom}`);
  const box = root.getBoundingClientRect();
  if (box.left < -0.5 || box.right > width + 0.5)
    faults.push(`it lies from ${box.left.toFixed(1)} to ${box.right.toFixed(1)} on a screen ${width} wide`);
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
  const scaleOf = (element) => (element.offsetWidth ? element.getBoundingClientRect().width / element.offsetWidth : 1);
  const texts = new Set();
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode())
    if (node.textContent.trim())
      texts.add(node.parentElement);
  for (const element of texts) {
    if (!shown(element))
      continue;
    const size = parseFloat(getComputedStyle(element).fontSize) * scaleOf(element.closest(".window") || element);
    if (size < 13.95)
      faults.push(`"${element.textContent.trim().slice(0, 30)}" is ${size.toFixed(1)} px high`);
  }
  const targets = root.querySelectorAll('button, a[href], input, textarea, [role="menuitem"], [role="checkbox"], [role="radio"]');
  for (const target of [root, ...targets]) {
    if (!target.matches('button, a[href], input, textarea, [role="menuitem"], [role="checkbox"], [role="radio"]') ||
        !shown(target))
      continue;
    const r = target.getBoundingClientRect();
    if (r.width < 43.5 || r.height < 43.5)
      faults.push(`the target "${(target.getAttribute("aria-label") || target.textContent).trim().slice(0, 30)}" ` +
                  `is ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`);
    if (r.left < -0.5 || r.right > width + 0.5)
      faults.push(`the target "${(target.getAttribute("aria-label") || target.textContent).trim().slice(0, 30)}" ` +
                  `reaches from ${r.left.toFixed(1)} to ${r.right.toFixed(1)}`);
  }
  return faults;
}

// The browser's share call, stubbed at its boundary before the page runs: `canShare` says yes for files
// only where `sharing` is true; `share` keeps what it is handed, file by file, with its bytes.
function stubShare(sharing) {
  window.__shared = [];
  Object.defineProperty(Navigator.prototype, "canShare", { configurable: true,
    value: (data) => sharing && !!data && Array.isArray(data.files) && data.files.every((f) => f instanceof File) });
  Object.defineProperty(Navigator.prototype, "share", { configurable: true,
    value: async (data) => {
      for (const file of data.files || [])
        window.__shared.push({ name: file.name, type: file.type, bytes: [...new Uint8Array(await file.arrayBuffer())] });
    } });
}

export default async function phoneScenarios(t) {
  const site = await serve(t.folder);
  const design = designs.find((d) => d.name === "sniper_rifle_revolver");
  try {
    for (const screen of screens) {
      const size = `${screen.width} x ${screen.height}`;
      for (const sharing of [true, false]) {
        const context = await t.browser.newContext({ viewport: screen, deviceScaleFactor: 3, isMobile: true,
                                                     hasTouch: true, locale: "de-DE" });
        context.setDefaultTimeout(t.timeout);
        await context.addInitScript(stubShare, sharing);
        const page = await context.newPage();
        page.on("pageerror", (error) => t.fail(`the page reports: ${error.message}`));
        const shot = (name) => page.screenshot({ path: path.join(os.tmpdir(), `varnholt-phone-${screen.width}x${screen.height}-${name}.png`) });
        const rules = async (locator, what) => {
          for (const fault of await locator.evaluate(faultsOf))
            t.fail(`${what} at ${size}: ${fault}`);
        };
        await page.goto(site.url);
        if (sharing) {
          await t.run(`phone ${size}: main window, menus and a message box`, async () => {
            const window = await t.expectMainWindow(page);
            await rules(window, "the main window");
            await shot("main-window");
            // A pop-up's title comes before its items (the "Hilfe" pop-up holds an item "Hilfe").
            const title = (menu) => window.getByRole("menubar").getByRole("menuitem", { name: menu, exact: true }).first();
            for (const menu of ["Datei", "Neue Waffe", "Hilfe"]) {
              await title(menu).tap();
              const popup = await t.visible(page.getByRole("menu", { name: menu, exact: true }), `the pop-up "${menu}"`);
              await rules(popup, `the pop-up "${menu}"`);
              await shot(`menu-${menu.replace(/ /g, "-")}`);
              await title(menu).tap();
              await t.gone(popup, `the pop-up "${menu}"`);
            }
            // No sheet yet in a fresh profile: the last sheet is a message box.
            await t.choose(page, t.lastSheet, "taps");
            const box = await t.visible(page.getByRole("alertdialog"), "the message box that there is no sheet yet");
            await rules(box, "the message box");
            await shot("message-box");
            await box.getByRole("button", { name: "OK", exact: true }).tap();
            await t.gone(page.getByRole("alertdialog"), "the message box");
          });
        } else {
          await t.expectMainWindow(page);
        }
        await t.run(`phone ${size}: a design by taps, the editor${sharing ? " and its share" : " without a share"}`, async () => {
          await t.choose(page, design.command, "taps");
          for (const s of design.steps)
            await t.perform(page, s, "taps");
          const editor = await t.visible(t.editorWindow(page), "the editor");
          const share = editor.getByRole("button", { name: "Teilen", exact: true });
          if (sharing) {
            await rules(editor, "the editor");
            await shot("editor");
            const text = editor.getByRole("textbox", { name: "waffe.txt", exact: true });
            t.expect(await text.evaluate((e) => e.scrollWidth > e.clientWidth || getComputedStyle(e).whiteSpace === "pre"),
                     "the sheet's lines are wrapped in the editor");
            await t.visible(share, 'the button "Teilen"');
            await share.tap();
            const shared = await page.waitForFunction(() => window.__shared.length > 0 && window.__shared)
              .then((handle) => handle.jsonValue());
            t.expect(shared.length === 1 && shared[0].name === "waffe.txt" && shared[0].type === "text/plain",
                     `the share is handed ${JSON.stringify(shared.map((f) => [f.name, f.type]))}`);
            t.expect(shared.length === 1 && Buffer.from(shared[0].bytes).equals(golden(design.name)),
                     `the shared waffe.txt is not ${design.name}.txt byte for byte`);
          } else {
            t.expect((await share.count()) === 0, 'the editor offers "Teilen" where the browser cannot share a file');
          }
          await t.expectSheet(page, design.name, "taps");
        });
        if (!sharing && screen.width === 360) {
          await t.run(`phone ${size}: the help`, async () => {
            const help = await context.newPage();
            await help.goto(new URL("KORVEX.html", site.url).href);
            const widths = await help.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth,
                                                      window.visualViewport.scale]);
            t.expect(widths[0] <= widths[1] && widths[2] === 1,
                     `the help is ${widths[0]} pixels wide on a screen of ${widths[1]} at zoom ${widths[2]}`);
            const small = await help.evaluate(() => [...document.querySelectorAll("body *")]
              .filter((e) => [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()) &&
                             parseFloat(getComputedStyle(e).fontSize) < 14)
              .map((e) => e.textContent.trim().slice(0, 30)));
            t.expect(small.length === 0, `texts of the help below 14 px: ${JSON.stringify(small.slice(0, 5))}`);
            t.expect(await help.getByRole("heading", { name: "Im Browser", exact: true }).count() === 1,
                     'the help has no section "Im Browser"');
            await help.screenshot({ path: path.join(os.tmpdir(), "varnholt-phone-360x640-help.png"), fullPage: false });
            await help.close();
          });
        }
        await context.close();
      }
    }
    // A tablet upright keeps the desktop's look, but every pop-up stays on its screen: the "Hilfe" pop-up
    // at the bar's right end would reach past the edge.
    const tablet = await t.browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2,
                                                isMobile: true, hasTouch: true, locale: "de-DE" });
    tablet.setDefaultTimeout(t.timeout);
    const page = await tablet.newPage();
    await t.run("tablet 768 x 1024: every pop-up on the screen", async () => {
      await page.goto(site.url);
      const window = await t.expectMainWindow(page);
      for (const menu of ["Datei", "Neue Waffe", "Hilfe"]) {
        const title = window.getByRole("menubar").getByRole("menuitem", { name: menu, exact: true }).first();
        await title.tap();
        const popup = await t.visible(page.getByRole("menu", { name: menu, exact: true }), `the pop-up "${menu}"`);
        const [left, right, width] = await popup.evaluate((e) => [e.getBoundingClientRect().left,
          e.getBoundingClientRect().right, document.documentElement.clientWidth]);
        t.expect(left >= 0 && right <= width + 0.5, `the pop-up "${menu}" lies from ${left} to ${right} on a screen ${width} wide`);
        await title.tap();
        await t.gone(popup, `the pop-up "${menu}"`);
      }
    });
    await tablet.close();
  } finally {
    await site.stop();
  }
}
