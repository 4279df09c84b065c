// The browser edition in WebKit, the engine of Safari and of every browser on an iPhone or iPad: Debian's
// WebKitWebDriver drives the MiniBrowser of WebKitGTK over the W3C WebDriver protocol, spoken here over
// plain HTTP. Every design of the end-to-end run (tests/web/e2e/designs.mjs) is worked by the keyboard
// (Alt and the access keys for the menu, Tab to a control, Space, typing, Enter, Esc; the close box by a
// click), and the editor's text is compared with the sheet the other editions write for the same choices
// (tests/e2e/golden/). Then the window is set to a phone's width, and one design of every class is worked
// again, each dialog and the editor whole on that screen and the wide dialogs drawn as touch sheets, as
// an iPhone's browser shows them. Needs an X display (make test-web runs it under scripts/on-display.sh).
//
//   node tests/web/webkit.mjs build/web
//
// Exit code 0 when everything held, 1 when something failed; every failure is printed.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { designs } from "./e2e/designs.mjs";
import { serve } from "./e2e/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const driverPath = process.env.VARNHOLT_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
const browserPath = process.env.VARNHOLT_MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const mainTitle = "Varnholt - Drevmark V1.02";
const editorTitle = "waffe.txt - Editor";
const timeout = 15000;
const cp1252 = new TextDecoder("windows-1252");
const golden = (name) => fs.readFileSync(path.join(here, "..", "e2e", "golden", name + ".txt"));

// The keys of the W3C WebDriver protocol the designs use.
const Key = { Alt: "\uE00A", Tab: "\uE004", Space: "\uE00D", Enter: "\uE007", Escape: "\uE00C" };

let failures = 0;
function fail(scenario, what) {
  ++failures;
  console.log(`FAILED [WebKit: ${scenario}]: ${what}`);
}

// ---------------------------------------------------------------------------------------------------
// A W3C WebDriver client: one session, every command a JSON request; an error answer throws.

class Session {
  constructor(base) { this.base = base; }

  async command(method, suffix, body) {
    const response = await fetch(`${this.base}${suffix}`, {
      method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok || (answer.value && answer.value.error))
      throw new Error(`${method} ${suffix}: ${answer.value ? `${answer.value.error}: ${answer.value.message}` : response.status}`);
    return answer.value;
  }

  static async start(driver, capabilities) {
    const response = await fetch(`${driver}/session`, {
      method: "POST", headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }) });
    const answer = await response.json();
    if (!response.ok || !answer.value || !answer.value.sessionId)
      throw new Error(`no session: ${JSON.stringify(answer.value)}`);
    return new Session(`${driver}/session/${answer.value.sessionId}`);
  }

  end() { return this.command("DELETE", ""); }
  go(url) { return this.command("POST", "/url", { url }); }
  run(script, ...args) { return this.command("POST", "/execute/sync", { script, args }); }
  click(element) { return this.command("POST", `/element/${Object.values(element)[0]}/click`, {}); }

  // Keys pressed one after the other; `held` (Alt) is held down around them.
  keys(keys, held = null) {
    const actions = [];
    if (held)
      actions.push({ type: "keyDown", value: held });
    for (const key of keys)
      actions.push({ type: "keyDown", value: key }, { type: "keyUp", value: key });
    if (held)
      actions.push({ type: "keyUp", value: held });
    return this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }

  // Polls the page until `script` answers something true (which is returned), or fails with `what`.
  async until(what, script, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.run(script, ...args);
      if (value)
        return value;
      if (Date.now() > end)
        throw new Error(`${what} (after ${timeout} ms)`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// In the page: windows and controls found by role and name, as the accessibility tree names them.

const finder = `
  const roleOf = (e) => e.getAttribute('role') || (e.tagName === 'BUTTON' ? 'button' :
    e.tagName === 'INPUT' || e.tagName === 'TEXTAREA' ? 'textbox' : e.tagName === 'A' && e.href ? 'link' : '');
  const nameOf = (e) => (e.getAttribute('aria-label') ||
    (e.getAttribute('aria-labelledby') || '').split(' ').filter(Boolean)
      .map((id) => document.getElementById(id).textContent).join(' ') || e.textContent).replace(/\\s+/g, ' ').trim();
  const shown = (e) => e.getClientRects().length > 0;
  const all = (root, role, name) => [...root.querySelectorAll('*')].filter((e) =>
    roleOf(e) === role && nameOf(e) === name && shown(e));
  const windowNamed = (role, name) => all(document, role, name)[0] || null;
`;
const inPage = (body) => `${finder}\n${body}`;

const windowShows = inPage("return !!windowNamed(arguments[0], arguments[1]);");
const windowGone = inPage("return !windowNamed(arguments[0], arguments[1]);");
// The control of a dialog: [found count, whether it has the focus, its aria-checked, its value].
const controlState = inPage(`
  const dialog = windowNamed('dialog', arguments[0]);
  const found = dialog ? all(dialog, arguments[1], arguments[2]) : [];
  const control = found[arguments[3]];
  if (!control)
    return [found.length, false, null, null];
  const active = document.activeElement;
  return [found.length, control === active || control.contains(active), control.getAttribute('aria-checked'),
          control.value === undefined ? null : control.value];
`);
const closeBoxOf = inPage("const w = windowNamed('dialog', arguments[0]); return w && all(w, 'button', 'Schließen')[0];");
// Where the window of that caption lies against the viewport, whether its client area scrolls sideways,
// and whether it is drawn as a touch sheet.
const windowPlace = inPage(`
  const w = windowNamed(arguments[0], arguments[1]);
  if (!w)
    return null;
  const r = w.getBoundingClientRect(), client = w.querySelector('.client');
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: document.documentElement.clientWidth,
           height: document.documentElement.clientHeight, sheet: w.classList.contains('touch'),
           sideways: !!client && client.scrollWidth > client.clientWidth + 1 };
`);
const editorText = inPage("const w = windowNamed('dialog', arguments[0]); const t = w && all(w, 'textbox', 'waffe.txt')[0]; return t ? t.value : null;");

// ---------------------------------------------------------------------------------------------------
// A design by the keyboard

async function tabTo(session, caption, role, name, nth) {
  for (let presses = 0; presses < 60; ++presses) {
    const [found, focused] = await session.run(controlState, caption, role, name, nth);
    if (found <= nth)
      throw new Error(`no ${role} "${name}" in "${caption}"`);
    if (focused)
      return;
    await session.keys([Key.Tab]);
  }
  throw new Error(`Tab never reaches the ${role} "${name}" in "${caption}"`);
}

// On a narrow screen: the window lies whole on it and nothing in it scrolls sideways; counts the sheets.
async function expectWhole(session, role, caption, seen) {
  const at = await session.run(windowPlace, role, caption);
  if (!at)
    throw new Error(`"${caption}" is gone before it could be measured`);
  if (at.left < -0.5 || at.top < -0.5 || at.right > at.width + 0.5 || at.bottom > at.height + 0.5 || at.sideways)
    throw new Error(`"${caption}" is not whole on a screen of ${at.width} x ${at.height}: ${JSON.stringify(at)}`);
  if (at.sheet)
    seen.sheets += 1;
}

async function runDesign(session, design, narrow = null) {
  const command = design.command;
  await session.keys([command.menuKey], Key.Alt);
  await session.until(`the pop-up "${command.menu}" after Alt+${command.menuKey}`, windowShows, "menu", command.menu);
  await session.keys([command.key]);
  for (const s of design.steps) {
    await session.until(`the dialog "${s.caption}" does not show`, windowShows, "dialog", s.caption);
    if (narrow)
      await expectWhole(session, "dialog", s.caption, narrow);
    for (const choice of s.choose) {
      await tabTo(session, s.caption, choice.role, choice.name, 0);
      const before = (await session.run(controlState, s.caption, choice.role, choice.name, 0))[2];
      await session.keys([Key.Space]);
      const after = (await session.run(controlState, s.caption, choice.role, choice.name, 0))[2];
      const wanted = choice.role === "radio" ? "true" : before === "true" ? "false" : "true";
      if (after !== wanted)
        throw new Error(`${choice.role} "${choice.name}" in "${s.caption}" is aria-checked "${after}", expected "${wanted}"`);
    }
    for (const typed of s.type) {
      await tabTo(session, s.caption, "textbox", typed.name, typed.nth);
      await session.keys([...typed.text]);
      const value = (await session.run(controlState, s.caption, "textbox", typed.name, typed.nth))[3];
      if (value !== typed.text)
        throw new Error(`the edit field "${typed.name}" in "${s.caption}" holds "${value}" after "${typed.text}" was typed`);
    }
    if (s.end === "ok") {
      await tabTo(session, s.caption, "button", "OK", 0);
      await session.keys([Key.Space]);
    } else if (s.end === "enter") {
      await session.keys([Key.Enter]);
    } else if (s.end === "escape") {
      await session.keys([Key.Escape]);
    } else {
      await session.click(await session.run(closeBoxOf, s.caption));
    }
    await session.until(`"${s.caption}" stays open`, windowGone, "dialog", s.caption);
  }
  await session.until(`the editor "${editorTitle}" does not show`, windowShows, "dialog", editorTitle);
  if (narrow)
    await expectWhole(session, "dialog", editorTitle, narrow);
  const text = await session.run(editorText, editorTitle);
  const expected = cp1252.decode(golden(design.name)).replace(/\r\n/g, "\n");
  if (text !== expected)
    throw new Error(`the editor shows another text than ${design.name}.txt: ${JSON.stringify(String(text).slice(0, 80))}...`);
  await session.keys([Key.Escape]);
  await session.until("the editor stays open", windowGone, "dialog", editorTitle);
}

// ---------------------------------------------------------------------------------------------------

const freePort = () => new Promise((resolve) => {
  const probe = net.createServer();
  probe.listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node tests/web/webkit.mjs PAGE_FOLDER (with index.html; make web builds build/web)");
    process.exit(2);
  }
  for (const needed of [driverPath, browserPath])
    if (!fs.existsSync(needed)) {
      console.error(`${needed} is missing (apt-get install webkit2gtk-driver)`);
      process.exit(1);
    }
  if (!process.env.DISPLAY) {
    console.error("WebKit needs an X display: scripts/on-display.sh node tests/web/webkit.mjs PAGE_FOLDER");
    process.exit(1);
  }
  const site = await serve(folder);
  const port = await freePort();
  const driver = spawn(driverPath, [`--port=${port}`], { stdio: ["ignore", "ignore", "pipe"] });
  let driverLog = "";
  driver.stderr.on("data", (chunk) => { driverLog += chunk; });
  const base = `http://127.0.0.1:${port}`;
  let session = null;
  try {
    const started = Date.now();
    for (;;) {
      try {
        const status = await (await fetch(`${base}/status`)).json();
        if (status.value && status.value.ready)
          break;
      } catch {
        // not listening yet
      }
      if (Date.now() - started > timeout)
        throw new Error(`WebKitWebDriver does not answer: ${driverLog}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    session = await Session.start(base, {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: browserPath, args: ["--automation"] },
    });
    const version = await session.run("return navigator.userAgent;");
    console.log(`note: WebKit's user agent: ${version}`);
    const load = async () => {
      await session.go(site.url);
      await session.until(`the main window "${mainTitle}" does not show`, windowShows, "region", mainTitle);
    };
    await load();
    const shot = process.env.VARNHOLT_WEBKIT_SCREENSHOT || path.join(os.tmpdir(), "varnholt-webkit-main-window.png");
    fs.writeFileSync(shot, Buffer.from(await session.command("GET", "/screenshot"), "base64"));
    console.log(`ok: WebKit: the main window (a screenshot: ${shot})`);
    for (const design of designs) {
      try {
        await runDesign(session, design);
        console.log(`ok: WebKit: ${design.name} (keys)`);
      } catch (error) {
        fail(design.name, String(error.message).split("\n")[0]);
        await load();   // a window left open must not fail the designs after it
      }
    }
    // The window at a phone's width: one design of every class, each dialog and the editor whole on the
    // screen, the wide dialogs drawn as touch sheets, the same sheets in the editor.
    await session.command("POST", "/window/rect", { width: 390, height: 844 });
    await load();
    const narrow = { sheets: 0 };
    const width = await session.run("return document.documentElement.clientWidth;");
    // The MiniBrowser keeps its window somewhat wider than asked (447 px for 390); still a phone's width.
    if (width >= 600)
      fail("phone width", `the window is ${width} px wide after it was set to 390`);
    const classes = new Set();
    for (const design of designs) {
      if (classes.has(design.command.item))
        continue;
      classes.add(design.command.item);
      try {
        await runDesign(session, design, narrow);
        console.log(`ok: WebKit at ${width} px: ${design.name} (keys)`);
      } catch (error) {
        fail(`${design.name} at ${width} px`, String(error.message).split("\n")[0]);
        await load();
      }
    }
    if (narrow.sheets === 0)
      fail("phone width", "no dialog was drawn as a touch sheet");
    else
      console.log(`ok: WebKit at ${width} px: ${narrow.sheets} dialogs drawn as touch sheets`);
  } catch (error) {
    fail("start", String(error.message).split("\n")[0]);
  } finally {
    if (session)
      await session.end().catch(() => {});
    driver.kill();
    await site.stop();
  }
  console.log(failures === 0 ? "web WebKit: all passed" : `web WebKit: ${failures} failure(s)`);
  process.exit(failures === 0 ? 0 : 1);
}

await main();
