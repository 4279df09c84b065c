// What the end-to-end driver and the benchmarks share: Debian's chromium started headless through
// playwright-core (from npm, by the lock file at the top of the source tree; no browser is downloaded),
// and a small static server for the page folder that can be stopped, to take the network away, and
// that tells which files it served.
import { chromium } from "playwright-core";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

// Debian's chromium, headless; as root (CI) its sandbox cannot start and is left out.
export async function launchChromium(extraArgs = []) {
  const args = [...extraArgs];
  if (process.getuid && process.getuid() === 0)
    args.push("--no-sandbox");
  return chromium.launch({ executablePath: process.env.VARNHOLT_CHROMIUM || "/usr/bin/chromium",
                                        headless: true, args });
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".css": "text/css; charset=utf-8", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml",
  ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf", ".txt": "text/plain; charset=utf-8",
};

// Serves the files of `folder` on 127.0.0.1 at a free port. `served` lists every answered request's
// path and byte count. stop() closes the server and every open connection: the site is then gone.
export async function serve(folder) {
  const root = path.resolve(folder);
  const served = [];
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (name.endsWith("/"))
      name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    served.push({ path: path.relative(root, file), bytes: body.length });
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                              "Content-Length": body.length, "Cache-Control": "no-cache" });
    response.end(request.method === "HEAD" ? undefined : body);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    async stop() {
      for (const socket of sockets)
        socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// The reporting of a driver: every failure printed with the scenario it happened in, a scenario run so
// that an error of the driver or an abort ends only that scenario (and, after a failure, `reset` brings
// the page back for the next one), and the count of failures for the driver's exit code.
export function reporter() {
  let failures = 0;
  let scenario = "start";
  // A failure after which the page's state is unknown: the scenario cannot go on.
  class Abort extends Error {}
  const fail = (what) => {
    ++failures;
    console.log(`FAILED [${scenario}]: ${what}`);
  };
  const expect = (condition, what) => {
    if (!condition)
      fail(what);
    return condition;
  };
  const abort = (what) => {
    fail(what);
    throw new Abort(what);
  };
  const run = async (name, body, reset = null) => {
    scenario = name;
    const before = failures;
    try {
      await body();
    } catch (error) {
      if (!(error instanceof Abort))
        fail(String(error && error.message ? error.message.split("\n")[0] : error));
    }
    if (failures === before) {
      console.log(`ok: ${name}`);
    } else if (reset) {
      try {
        await reset();
      } catch (error) {
        fail(`the page does not come back after the failure: ${String(error.message).split("\n")[0]}`);
      }
    }
  };
  return { fail, expect, abort, run, failures: () => failures };
}
