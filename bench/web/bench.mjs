// The browser edition's benchmarks, measured in one run in headless chromium on the built page folder:
//  - the time from the start of the page's load until the main window is drawn, beside a bare page
//    (bare.html) that draws the same title bar and menu in the same style sheet and font (goal: 1.5x);
//  - a dialog from its key press until it is drawn, the median over the dialogs of whole chains walked
//    by the keyboard (goal: 16 ms);
//  - everything a first visit loads, the service worker's cache included, before and after gzip
//    (goals: 600 KB and 250 KB).
// The same again on a phone, at 390 x 844 in the mobile emulation (touch, a device scale factor of 3):
// the start-up beside the bare page, a dialog from the tap that brings it up until it is drawn, and a
// first visit, each with the same goal. Beside each dialog figure, where its time went: until the
// browser handed the event to the page, the page's own work, and the wait for the frame that shows it;
// and the floor: the same key press or tap on a bare page (bare-dialog.html) that puts up its next dialog
// straight from the event, with no program behind it.
// Each goal is printed as a line "goal: ..." with "ok" or "MISSED".
//
//   node bench/web/bench.mjs build/web
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { launchChromium, serve } from "../../tests/web/e2e/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const mainTitle = "Varnholt - Drevmark V1.02";
const startRuns = 15;
const chainRuns = 3;
const desktop = { viewport: { width: 1024, height: 768 } };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// "Drawn" is measured alike everywhere: a check at every animation frame, and once the window is there,
// the time right after that frame's rendering (a message posted from the frame's callback is handled
// when the browser has painted it).
// In the page, before anything of it runs: the main window with its three menu-bar items and its font.
function watchMainWindow(title) {
  const afterPaint = (resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(0);
  };
  const ready = () => {
    const main = document.querySelector(`[role="region"][aria-label="${title}"]`);
    const bar = main && main.querySelector('[role="menubar"]');
    return bar && main.getBoundingClientRect().width > 0 &&
           [...bar.querySelectorAll('[role="menuitem"]')].filter((item) => !item.closest('[role="menu"]')).length === 3 &&
           document.fonts.status === "loaded";
  };
  window.__mainWindowDrawn = new Promise((resolve) => {
    const frame = () => {
      if (ready())
        afterPaint(resolve);
      else
        requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

// What the page answers within 30 s, or a failure that says what did not come.
async function inPage(page, what, body, arg) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer in 30 s`)), 30000); });
  try {
    return await Promise.race([page.evaluate(body, arg), late]);
  } finally {
    clearTimeout(timer);
  }
}

async function timeToMainWindow(browser, url, device) {
  const context = await browser.newContext({ ...device, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.addInitScript(watchMainWindow, mainTitle);
  await page.goto(url);
  const ms = await inPage(page, `the main window of ${url}`, () => window.__mainWindowDrawn);
  await context.close();
  return ms;
}

// In the page: from the next key press (or the end of the next tap) until a modal dialog other than the
// one open then is drawn (as above, right after the first frame that shows it); the event's own time
// stamp is the start. Beside the whole, where the time went: until the page got the event (the browser
// may hand it over later), until the new dialog stood in the page (the page's own work, seen at the end
// of the task that built it), and from there until the frame that shows it had been drawn.
function armDialogWatch(trigger) {
  const open = () => document.querySelector('[role="dialog"][aria-modal="true"]');
  const afterPaint = (done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(0);
  };
  window.__dialogDrawn = new Promise((resolve) => {
    window.addEventListener(trigger, (event) => {
      const taken = performance.now();
      const before = open();
      let built = NaN;
      const watch = new MutationObserver(() => {
        const now = open();
        if (now && now !== before) {
          built = performance.now();
          watch.disconnect();
        }
      });
      watch.observe(document.body, { childList: true, subtree: true });
      const frame = () => {
        const now = open();
        if (now && now !== before && now.getBoundingClientRect().width > 0) {
          watch.disconnect();
          afterPaint((drawn) => resolve({ ms: drawn - event.timeStamp, handed: taken - event.timeStamp,
                                          built: built - taken, frame: drawn - built,
                                          name: now.getAttribute("aria-label") }));
        } else {
          requestAnimationFrame(frame);
        }
      };
      requestAnimationFrame(frame);
    }, { capture: true, once: true, passive: true });
  });
}

async function keyToDialog(page, key) {
  await page.evaluate(armDialogWatch, "keydown");
  await page.keyboard.press(key);
  return inPage(page, `the dialog after ${key}`, () => window.__dialogDrawn);
}

async function dialogTimes(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await page.goto(url);
  const region = page.getByRole("region", { name: mainTitle, exact: true });
  await region.waitFor();
  const samples = [];
  // The assault rifle's chain is the longest: its caliber dialog and all ten feature dialogs, each
  // ended with Enter, which brings up the next one.
  for (let run = 0; run < chainRuns; ++run) {
    await page.keyboard.press("Alt+w");
    await page.getByRole("menu", { name: "Neue Waffe", exact: true }).waitFor();
    samples.push(await keyToDialog(page, "r"));
    for (let dialog = 1; dialog < 11; ++dialog)
      samples.push(await keyToDialog(page, "Enter"));
    await page.keyboard.press("Enter");
    const editor = page.getByRole("dialog", { name: "waffe.txt - Editor", exact: true });
    await editor.waitFor();
    await editor.getByRole("button", { name: "Schließen", exact: true }).click();
    await editor.waitFor({ state: "hidden" });
  }
  await context.close();
  return samples;
}

async function tapToDialog(page, target, what) {
  await page.evaluate(armDialogWatch, "touchend");
  await target.tap();
  return inPage(page, `the dialog after a tap on ${what}`, () => window.__dialogDrawn);
}

// The floor under both dialog figures: as many dialogs on the bare page, by Enter or by a tap on OK.
async function bareDialogTimes(browser, url, device, how) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(url + "bare-dialog.html");
  await page.locator('[role="dialog"][aria-modal="true"]').waitFor();
  const samples = [];
  for (let dialog = 0; dialog < 11 * chainRuns; ++dialog) {
    if (how === "tap")
      samples.push(await tapToDialog(page, page.locator('[role="dialog"][aria-modal="true"] button'), "the bare OK"));
    else
      samples.push(await keyToDialog(page, "Enter"));
  }
  await context.close();
  return samples;
}

// The same chain on a phone by taps: the item in the pop-up, then OK in each dialog.
async function tapTimes(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  const region = page.getByRole("region", { name: mainTitle, exact: true });
  await region.waitFor();
  const samples = [];
  for (let run = 0; run < chainRuns; ++run) {
    await region.getByRole("menubar").getByRole("menuitem", { name: "Neue Waffe", exact: true }).first().tap();
    const popup = page.getByRole("menu", { name: "Neue Waffe", exact: true });
    await popup.waitFor();
    samples.push(await tapToDialog(page, popup.getByRole("menuitem", { name: "Sturmgewehr", exact: true }), "Sturmgewehr"));
    for (let dialog = 1; dialog < 11; ++dialog) {
      const open = page.locator('[role="dialog"][aria-modal="true"]');
      samples.push(await tapToDialog(page, open.last().getByRole("button", { name: "OK", exact: true }), "OK"));
    }
    await page.locator('[role="dialog"][aria-modal="true"]').last().getByRole("button", { name: "OK", exact: true }).tap();
    const editor = page.getByRole("dialog", { name: "waffe.txt - Editor", exact: true });
    await editor.waitFor();
    await editor.getByRole("button", { name: "Schließen", exact: true }).tap();
    await editor.waitFor({ state: "hidden" });
  }
  await context.close();
  return samples;
}

// A first visit in a fresh browser profile: everything the server hands out until the service worker
// has its cache, counted once per file, before and after gzip.
async function firstVisit(browser, folder, device) {
  const site = await serve(folder);
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(site.url);
  await page.getByRole("region", { name: mainTitle, exact: true }).waitFor();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForLoadState("networkidle");
  await context.close();
  await site.stop();
  const files = [...new Set(site.served.map((entry) => entry.path))];
  let bytes = 0;
  let gzipped = 0;
  for (const file of files) {
    const body = fs.readFileSync(path.join(folder, file));
    bytes += body.length;
    gzipped += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { files, bytes, gzipped, transferred: site.served.reduce((sum, entry) => sum + entry.bytes, 0) };
}

function goal(what, value, limit, unit, digits) {
  const shown = Number.isFinite(value) ? value.toFixed(digits) : "n/a";
  console.log(`goal: web ${what} ${shown}${unit} (goal <= ${limit.toFixed(digits)}${unit}) ` +
              `${Number.isFinite(value) && value <= limit ? "ok" : "MISSED"}`);
}

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node bench/web/bench.mjs PAGE_FOLDER (make web builds build/web)");
    process.exit(2);
  }
  // The bare page beside a copy of the program's files, so that both come from one server.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "varnholt-bench-web-"));
  fs.cpSync(folder, scratch, { recursive: true });
  for (const yardstick of ["bare.html", "bare-dialog.html"])
    fs.copyFileSync(path.join(here, yardstick), path.join(scratch, yardstick));
  const browser = await launchChromium();
  const site = await serve(scratch);
  try {
    const start = async (device) => {
      const program = [];
      const bare = [];
      // Alternating, so that whatever else the machine does weighs on both alike; the first of each is a
      // warm-up of the browser's own caches and is not counted.
      for (let run = 0; run <= startRuns; ++run) {
        const p = await timeToMainWindow(browser, site.url, device);
        const b = await timeToMainWindow(browser, site.url + "bare.html", device);
        if (run > 0) {
          program.push(p);
          bare.push(b);
        }
      }
      return { program: median(program), bare: median(bare) };
    };
    const report = (where, started, samples, how, visit, floor) => {
      console.log(`${where}: main window drawn after ${started.program.toFixed(1)} ms (bare page: ${started.bare.toFixed(1)} ms), ` +
                  `median of ${startRuns} first loads each`);
      const slowest = samples.reduce((a, b) => (b.ms > a.ms ? b : a));
      console.log(`${where}: dialog from ${how} until drawn: median ${median(samples.map((s) => s.ms)).toFixed(1)} ms ` +
                  `over ${samples.length} dialogs, slowest "${slowest.name}" ${slowest.ms.toFixed(1)} ms; of it, ` +
                  `the browser took a median ${median(samples.map((s) => s.handed)).toFixed(1)} ms to hand the ${how} ` +
                  `to the page, the page ${median(samples.map((s) => s.built)).toFixed(1)} ms to build the dialog, and ` +
                  `${median(samples.map((s) => s.frame)).toFixed(1)} ms passed from there until the frame that shows it ` +
                  `was drawn`);
      console.log(`${where}: the floor, a bare page's next dialog from the same ${how} until drawn: median ` +
                  `${median(floor.map((s) => s.ms)).toFixed(1)} ms over ${floor.length} dialogs (of it, the browser took ` +
                  `${median(floor.map((s) => s.handed)).toFixed(1)} ms to hand the ${how} to the page)`);
      console.log(`${where}: a first visit loads ${visit.files.length} files: ${(visit.bytes / 1024).toFixed(1)} KB, ` +
                  `${(visit.gzipped / 1024).toFixed(1)} KB gzip-compressed (${(visit.transferred / 1024).toFixed(1)} KB ` +
                  `sent, the service worker's second fetches included)`);
      for (const file of visit.files.sort())
        console.log(`  ${file} ${fs.statSync(path.join(folder, file)).size} bytes`);
    };
    const goals = (prefix, started, samples, how, visit) => {
      goal(`${prefix}time until the main window is drawn vs bare page ratio`, started.program / started.bare, 1.5, "", 2);
      goal(`${prefix}dialog from ${how} until drawn, median`, median(samples.map((s) => s.ms)), 16, " ms", 1);
      goal(`${prefix}first visit loads`, visit.bytes / 1024, 600, " KB", 1);
      goal(`${prefix}first visit loads gzip-compressed`, visit.gzipped / 1024, 250, " KB", 1);
    };

    const desktopStart = await start(desktop);
    const keySamples = await dialogTimes(browser, site.url);
    const keyFloor = await bareDialogTimes(browser, site.url, desktop, "key press");
    const desktopVisit = await firstVisit(browser, folder, desktop);
    report("desktop 1024 x 768", desktopStart, keySamples, "key press", desktopVisit, keyFloor);
    const phoneStart = await start(phone);
    const tapSamples = await tapTimes(browser, site.url);
    const tapFloor = await bareDialogTimes(browser, site.url, phone, "tap");
    const phoneVisit = await firstVisit(browser, folder, phone);
    report("phone 390 x 844", phoneStart, tapSamples, "tap", phoneVisit, tapFloor);

    goals("", desktopStart, keySamples, "key press", desktopVisit);
    goals("phone 390x844 ", phoneStart, tapSamples, "tap", phoneVisit);
  } finally {
    await site.stop();
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

await main();
