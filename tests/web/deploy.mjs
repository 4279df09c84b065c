// The browser edition as an operator puts it on a host and a visitor meets it, in headless chromium
// against a server on 127.0.0.1 whose folder the driver changes file by file: a new build copied over an
// old one and stopped after any file, in both orders, then completed; two installs on one site, offline;
// every fault that ends the program, each in words; and the notice of a waiting new build.
//
//   node tests/web/deploy.mjs build/web
//
// Two builds are made from the folder: A and B, each with a mark of its own in varnholt.js and in
// varnholt.wasm (a custom section, which the module ignores), and the page made anew for each by
// scripts/make-web-site.sh. A page whose two marks differ runs files of two builds.
// Exit code 0 when everything held, 1 when something failed; every failure is printed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { launchChromium, reporter, serve } from "./e2e/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const makeSite = path.join(here, "..", "..", "scripts", "make-web-site.sh");
const mainTitle = "Varnholt - Drevmark V1.02";
const sheetKey = "varnholt:/waffe.txt";
const storedSheet = "Typ             : Schwere Pistole (civ)\r\nErstellt mit Varnholt V1.02\r\n";

const { fail, expect, run, failures } = reporter();

// ---------------------------------------------------------------------------------------------------
// Two builds and a folder to deploy them into

function leb128(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value)
      byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return Buffer.from(bytes);
}

function makeBuild(from, to, mark) {
  fs.cpSync(from, to, { recursive: true });
  fs.appendFileSync(path.join(to, "varnholt.js"), `\nself.varnholtMark = ${JSON.stringify(mark)};\n`);
  const name = Buffer.from("varnholt-mark");
  const body = Buffer.concat([leb128(name.length), name, Buffer.from(mark)]);
  fs.appendFileSync(path.join(to, "varnholt.wasm"), Buffer.concat([Buffer.from([0]), leb128(body.length), body]));
  execFileSync(makeSite, [to], { stdio: ["ignore", "ignore", "inherit"] });
}

function filesOf(folder) {
  return fs.readdirSync(folder, { recursive: true })
    .filter((name) => fs.statSync(path.join(folder, name)).isFile()).sort();
}

function replaceFolder(folder, by) {
  fs.rmSync(folder, { recursive: true, force: true });
  fs.cpSync(by, folder, { recursive: true });
}

// ---------------------------------------------------------------------------------------------------
// In the page

// The marks of the script and of the module the page runs.
async function marksOf(page) {
  return page.evaluate(async () => {
    const module = await self.varnholtWasm;
    const section = WebAssembly.Module.customSections(module, "varnholt-mark")[0];
    return { js: self.varnholtMark || "none", wasm: section ? new TextDecoder().decode(section) : "none" };
  });
}

// The check for a new build a visit makes, awaited to its end: the new worker installed, or failed.
async function checkForUpdate(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    await registration.update().catch(() => {});
    const worker = registration.installing;
    if (worker)
      await new Promise((resolve) => {
        const settled = () => worker.state !== "installing" && resolve();
        worker.addEventListener("statechange", settled);
        settled();
      });
  });
}

const mainWindow = (page) => page.getByRole("region", { name: mainTitle, exact: true });

async function showsMainWindow(page, what) {
  try {
    await mainWindow(page).waitFor({ state: "visible", timeout: 20000 });
    return true;
  } catch {
    const said = (await page.locator("body").innerText().catch(() => "")).trim();
    fail(`${what}: no main window; the page says ${JSON.stringify(said.slice(0, 200))}`);
    return false;
  }
}

// One visit in a new tab: the page must be whole (its main window, script and module of one build).
// Returns the build it runs, or null.
async function visit(context, url, what) {
  const page = await context.newPage();
  try {
    await page.goto(url);
    if (!await showsMainWindow(page, what))
      return null;
    const marks = await marksOf(page);
    if (!expect(marks.js === marks.wasm, `${what}: the page runs varnholt.js of ${marks.js} with varnholt.wasm of ${marks.wasm}`))
      return null;
    await checkForUpdate(page);
    return marks.js;
  } finally {
    await page.close();
  }
}

// ---------------------------------------------------------------------------------------------------
// The deploys

// A first visit in a browser of its own, while the copy is incomplete: the page is whole (one build's
// script and module), or it says in words that it cannot start; never blank, never mixed.
async function newVisitor(browser, url, what) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(url);
    const ended = page.locator("#ended");
    await Promise.race([mainWindow(page).waitFor({ timeout: 20000 }), ended.waitFor({ timeout: 20000 })]).catch(() => {});
    if (await ended.count() > 0) {
      expect(/Neu starten/.test(await ended.innerText()), `${what}: the page says ${JSON.stringify(await ended.innerText())}`);
    } else if (await showsMainWindow(page, what)) {
      const marks = await marksOf(page);
      expect(marks.js === marks.wasm, `${what}: the page runs varnholt.js of ${marks.js} with varnholt.wasm of ${marks.wasm}`);
    }
  } finally {
    await context.close();
  }
}

// A visitor who has build A meets a copy of B stopped after `stop` files of `order`, visits, and
// then, the copy completed, visits again: A while the copy is incomplete, B within four loads after.
async function halfCopied(browser, builds, site, order, stop) {
  replaceFolder(site.folder, builds.A);
  const context = await browser.newContext();
  try {
    expect(await visit(context, site.url, "the first visit") === "A", "the first visit does not run A");
    for (const file of order.slice(0, stop))
      fs.cpSync(path.join(builds.B, file), path.join(site.folder, file));
    for (let load = 1; load <= 2; ++load) {
      const build = await visit(context, site.url, `load ${load} with the copy stopped after ${order[stop - 1]}`);
      expect(build === null || build === "A", `load ${load} with the copy stopped after ${order[stop - 1]} runs ${build}`);
    }
    await newVisitor(browser, site.url, `a new visitor with the copy stopped after ${order[stop - 1]}`);
    for (const file of order.slice(stop))
      fs.cpSync(path.join(builds.B, file), path.join(site.folder, file));
    const seen = [];
    for (let load = 1; load <= 4 && seen[seen.length - 1] !== "B"; ++load)
      seen.push(await visit(context, site.url, `load ${load} after the copy was completed`));
    expect(seen[seen.length - 1] === "B", `after the copy was completed the loads ran ${seen.join(", ")}`);
    const page = await context.newPage();
    await page.goto(site.url);
    const names = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith("varnholt")));
    expect(names.length === 1, `the site keeps the caches ${JSON.stringify(names)}`);
  } finally {
    await context.close();
  }
}

async function deploys(browser, builds) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "varnholt-deploy-site-"));
  const site = await serve(folder);
  site.folder = folder;
  // The files of B that are not those of A, in the order a copy by name sends them (rsync) and the
  // other way round, the program first; the copy is stopped after each of them but the last.
  const changed = filesOf(builds.B).filter((file) =>
    !fs.existsSync(path.join(builds.A, file)) ||
    !fs.readFileSync(path.join(builds.A, file)).equals(fs.readFileSync(path.join(builds.B, file))));
  const all = filesOf(builds.B);
  try {
    for (const [name, order] of [["by name", all], ["program first", [...all].reverse()]]) {
      for (let stop = 1; stop < order.length; ++stop) {
        // Stopped after a changed file, with another changed file still to come.
        if (!changed.includes(order[stop - 1]) || !order.slice(stop).some((file) => changed.includes(file)))
          continue;
        await run(`a copy ${name} stopped after ${order[stop - 1]}, then completed`,
                  () => halfCopied(browser, builds, site, order, stop));
      }
    }
  } finally {
    await site.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Two installs on one site, /a/ (build A) and /b/ (build B): each keeps its own offline cache.
async function twoInstalls(browser, builds) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "varnholt-two-sites-"));
  fs.cpSync(builds.A, path.join(folder, "a"), { recursive: true });
  fs.cpSync(builds.B, path.join(folder, "b"), { recursive: true });
  const site = await serve(folder);
  const context = await browser.newContext();
  try {
    await run("two installs on one site, both offline after their first visits", async () => {
      for (const [install, build] of [["a", "A"], ["b", "B"]])
        expect(await visit(context, `${site.url}${install}/`, `the first visit of /${install}/`) === build,
               `the first visit of /${install}/ does not run ${build}`);
      await site.stop();
      for (const [install, build] of [["a", "A"], ["b", "B"]]) {
        const page = await context.newPage();
        await page.goto(`${site.url}${install}/`).catch(() => {});
        if (await showsMainWindow(page, `/${install}/ without a network`))
          expect((await marksOf(page)).js === build, `/${install}/ without a network runs another build`);
        await page.close();
      }
    });
  } finally {
    await context.close();
    await site.stop().catch(() => {});
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The notice of a waiting new build: it comes while a dialog stays open and keeps its focus, and
// "Neu laden" brings the new build.
async function updateNotice(browser, builds) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "varnholt-notice-site-"));
  fs.cpSync(builds.A, folder, { recursive: true });
  const site = await serve(folder);
  const context = await browser.newContext();
  try {
    await run("the notice of a new build, and Neu laden", async () => {
      expect(await visit(context, site.url, "the first visit") === "A", "the first visit does not run A");
      const page = await context.newPage();
      await page.goto(site.url);
      if (!await showsMainWindow(page, "the second visit"))
        return;
      await page.keyboard.press("Alt+w");
      await page.getByRole("menu", { name: "Neue Waffe", exact: true }).waitFor();
      await page.keyboard.press("s");
      const dialog = page.getByRole("dialog", { name: "Schwere Pistole - Kaliber", exact: true });
      await dialog.waitFor();
      replaceFolder(folder, builds.B);
      await checkForUpdate(page);
      const notice = page.getByText("Eine neue Version von Varnholt ist da.", { exact: true });
      try {
        await notice.waitFor({ timeout: 5000 });
      } catch {
        fail("no notice of the waiting new build");
        return;
      }
      expect(await dialog.isVisible(), "the dialog went when the notice came");
      expect(await dialog.evaluate((element) => element.contains(document.activeElement)),
             "the notice took the focus from the dialog");
      await page.getByRole("button", { name: "Neu laden", exact: true }).click();
      await page.waitForEvent("load");
      if (await showsMainWindow(page, "after Neu laden"))
        expect((await marksOf(page)).js === "B", "Neu laden does not bring the new build");
      expect(await notice.count() === 0, "the notice stays after Neu laden");
    });
  } finally {
    await context.close();
    await site.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// ---------------------------------------------------------------------------------------------------
// Faults

// In the page, before anything of it runs: the module's abort, as the program's own abort() reaches it.
function catchAbort() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (module, imports) {
    for (const space of Object.values(imports || {}))
      for (const entry of Object.values(space))
        if (typeof entry === "function" && entry.name === "_abort")
          self.probeAbort = entry;
    return instantiate.apply(this, arguments);
  };
}

async function openDialog(page) {
  await page.keyboard.press("Alt+w");
  await page.getByRole("menu", { name: "Neue Waffe", exact: true }).waitFor();
  await page.keyboard.press("s");
  await page.getByRole("dialog", { name: "Schwere Pistole - Kaliber", exact: true }).waitFor();
}

const wasmRoute = /\/varnholt\.wasm(\?|$)/;
const faults = [
  { name: "an abort in the module, in a dialog", says: /Varnholt wurde beendet\.[\s\S]*Fehler/, restart: true,
    prepare: (context) => context.addInitScript(catchAbort),
    act: async (page) => {
      await showsMainWindow(page, "before the abort");
      await openDialog(page);
      await page.evaluate(() => { try { self.probeAbort(); } catch {} });
    } },
  { name: "an uncaught exception", says: /Varnholt wurde beendet\.[\s\S]*Fehler/, restart: true,
    act: async (page) => {
      await showsMainWindow(page, "before the exception");
      await openDialog(page);
      await page.evaluate(() => setTimeout(() => { throw new Error("probe"); }));
    } },
  { name: "an uncaught rejection", says: /Varnholt wurde beendet\.[\s\S]*Fehler/, restart: true,
    act: async (page) => {
      await showsMainWindow(page, "before the rejection");
      await page.evaluate(() => { Promise.reject(new Error("probe")); });
    } },
  { name: "varnholt.wasm missing (404)", says: /nicht gestartet[\s\S]*varnholt\.wasm ist auf dem Server nicht zu finden/,
    restart: true, prepare: (context) => context.route(wasmRoute, (route) => route.fulfill({ status: 404 })) },
  { name: "varnholt.wasm as an HTML page", says: /nicht gestartet[\s\S]*besch\u00e4digt/, restart: true,
    prepare: (context) => context.route(wasmRoute, (route) =>
      route.fulfill({ status: 200, contentType: "text/html", body: "<!DOCTYPE html><p>Nicht gefunden</p>" })) },
  { name: "varnholt.js missing (404)", says: /nicht gestartet[\s\S]*varnholt\.js kam nicht an/, restart: true,
    prepare: (context) => context.route(/\/varnholt\.js(\?|$)/, (route) => route.fulfill({ status: 404 })) },
  { name: "no WebAssembly in the browser", says: /nicht gestartet[\s\S]*WebAssembly/, restart: false,
    prepare: (context) => context.addInitScript(() => { delete self.WebAssembly; }) },
  { name: "the page opened from a file", says: /python3 -m http\.server/, restart: false, file: true },
];

// Each fault ends on the page's last word, in German, with the program's windows gone, "Neu starten"
// where starting again can help (and it does), and the stored sheet as it was.
async function faultPages(browser, builds) {
  const site = await serve(builds.A);
  // A page of another origin (another port) that shows the program in a frame.
  const otherFolder = fs.mkdtempSync(path.join(os.tmpdir(), "varnholt-other-site-"));
  fs.writeFileSync(path.join(otherFolder, "frame.html"),
                   `<!DOCTYPE html><iframe src="${site.url}" width="800" height="600"></iframe>`);
  const other = await serve(otherFolder);
  try {
    for (const fault of faults) {
      await run(fault.name, async () => {
        const context = await browser.newContext({
          serviceWorkers: "block",
          storageState: { cookies: [], origins: [{ origin: site.url.replace(/\/$/, ""),
                                                   localStorage: [{ name: sheetKey, value: storedSheet }] }] } });
        try {
          if (fault.prepare)
            await fault.prepare(context);
          const page = await context.newPage();
          await page.goto(fault.file ? `file://${path.resolve(builds.A)}/index.html` : site.url);
          if (fault.act)
            await fault.act(page);
          const ended = page.locator("#ended");
          try {
            await ended.waitFor({ timeout: 10000 });
          } catch {
            const said = (await page.locator("body").innerText()).trim();
            fail(`no word of the end; the page says ${JSON.stringify(said.slice(0, 200))}`);
            return;
          }
          const said = await ended.innerText();
          expect(fault.says.test(said), `the page says ${JSON.stringify(said)}`);
          expect(await page.getByRole("dialog").count() === 0 && await mainWindow(page).count() === 0,
                 "the program's windows stay beside the word of the end");
          if (!fault.file)
            expect(await page.evaluate((key) => localStorage.getItem(key), sheetKey) === storedSheet,
                   "the stored sheet was changed");
          const restart = page.getByRole("button", { name: "Neu starten", exact: true });
          expect(await restart.count() === (fault.restart ? 1 : 0),
                 fault.restart ? "no Neu starten" : "Neu starten is offered where it cannot help");
          if (fault.restart && fault.act) {
            await page.keyboard.press("Enter");   // the button has the focus
            await showsMainWindow(page, "after Neu starten");
          }
        } finally {
          await context.close();
        }
      });
    }

    // Served with the headers the build writes for the host (_headers): the program starts under the
    // policy sent as a header, with no word of the policy in the console, and a frame of another site
    // is refused by the browser itself.
    await run("served with the headers of _headers", async () => {
      const rules = [];
      for (const line of fs.readFileSync(path.join(builds.A, "_headers"), "utf8").split("\n")) {
        if (line.startsWith("/"))
          rules.push({ pattern: new RegExp("^/" + line.slice(1).replace(/\./g, "\\.").replace(/\*/g, ".*") + "$"),
                       headers: {} });
        else if (line.trim())
          rules[rules.length - 1].headers[line.split(":")[0].trim().toLowerCase()] =
            line.slice(line.indexOf(":") + 1).trim();
      }
      expect(/frame-ancestors 'none'/.test(rules[0] && rules[0].headers["content-security-policy"]),
             "_headers sends no policy that forbids frames");
      const context = await browser.newContext({ serviceWorkers: "block" });
      try {
        await context.route(() => true, async (route) => {
          const response = await route.fetch();
          const headers = { ...response.headers() };
          const url = new URL(route.request().url());
          for (const rule of rules)
            if (url.href.startsWith(site.url) && rule.pattern.test(url.pathname))
              Object.assign(headers, rule.headers);
          await route.fulfill({ response, headers });
        });
        const page = await context.newPage();
        const complaints = [];
        page.on("console", (message) => message.type() === "error" && complaints.push(message.text()));
        await page.goto(site.url);
        await showsMainWindow(page, "under the header's policy");
        expect(complaints.length === 0, `the console says: ${complaints.join(" | ")}`);
        const framing = await context.newPage();
        await framing.goto(other.url + "frame.html");   // waits for the frame's load too
        expect(await framing.frameLocator("iframe").locator("#screen, #ended").count() === 0,
               "the page shows in another site's frame");
      } finally {
        await context.close();
      }
    });

    // The right module with the wrong type is no fault: it is compiled from its bytes.
    await run("varnholt.wasm as text/html with its own bytes", async () => {
      const context = await browser.newContext({ serviceWorkers: "block" });
      try {
        const wasm = fs.readFileSync(path.join(builds.A, "varnholt.wasm"));
        await context.route(wasmRoute, (route) => route.fulfill({ status: 200, contentType: "text/html", body: wasm }));
        const page = await context.newPage();
        await page.goto(site.url);
        await showsMainWindow(page, "with the module as text/html");
      } finally {
        await context.close();
      }
    });

    // Framed by the page of another origin with no header to forbid it: the program does not start in
    // the frame, which says so and offers it in a window of its own.
    await run("framed by another site", async () => {
      const context = await browser.newContext({ serviceWorkers: "block" });
      try {
        const page = await context.newPage();
        await page.goto(other.url + "frame.html");
        const frame = page.frameLocator("iframe");
        try {
          await frame.locator("#ended").waitFor({ timeout: 10000 });
        } catch {
          fail("the framed page says nothing of the frame");
          return;
        }
        expect(/eigenen Fenster/.test(await frame.locator("#ended").innerText()), "the framed page says another thing");
        expect(await frame.getByRole("link", { name: "Varnholt in einem eigenen Fenster öffnen" }).count() === 1,
               "no link to open it on its own");
        await page.waitForTimeout(500);
        expect(await frame.getByRole("region", { name: mainTitle, exact: true }).count() === 0,
               "the program runs in the frame");
      } finally {
        await context.close();
      }
    });
  } finally {
    await site.stop();
    await other.stop();
    fs.rmSync(otherFolder, { recursive: true, force: true });
  }
}

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node tests/web/deploy.mjs PAGE_FOLDER (with index.html; make web builds build/web)");
    process.exit(2);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "varnholt-builds-"));
  const builds = { A: path.join(work, "A"), B: path.join(work, "B") };
  makeBuild(folder, builds.A, "A");
  makeBuild(folder, builds.B, "B");
  const browser = await launchChromium();
  try {
    await deploys(browser, builds);
    await twoInstalls(browser, builds);
    await updateNotice(browser, builds);
    await faultPages(browser, builds);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(failures() === 0 ? "web deploys and faults: all passed" : `web deploys and faults: ${failures()} failure(s)`);
  process.exit(failures() === 0 ? 0 : 1);
}

await main();
