// Figures of the browser version, run by hand (node tests/browser/measure.mjs): what the page
// downloads, the time from navigation to the first frames, the time to present a frame, and
// the CPU the tab's renderer process takes while the editor sits idle.
import fs from "node:fs";
import zlib from "node:zlib";
import * as h from "./harness.mjs";

const IdleSeconds = Number(process.env.PAGEDIT_IDLE_SECONDS || 20);
const ClockTicks = 100;  // USER_HZ, the unit of /proc/PID/stat's times

function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* gone meanwhile */ }
  }
  const all = [];
  for (const queue = [root]; queue.length;) {
    const pid = queue.shift();
    all.push(pid);
    queue.push(...(children.get(pid) || []));
  }
  return all;
}

function cpuTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return Number(fields[11]) + Number(fields[12]);  // utime + stime
}

function kindOf(pid) {
  const command = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
  const type = /--type=([a-z-]+)/.exec(command);
  return type ? type[1] : "browser";
}

const server = await h.serve();
const browser = await h.launch();
try {
  const page = await browser.newPage();
  const downloads = [];
  page.on("response", async (response) => {
    try { downloads.push([response.url(), (await response.buffer()).length]); } catch { /* no body */ }
  });
  const started = Date.now();
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4);
  const stats = await page.evaluate(() => ({ ...window.pageditStats }));
  const bytes = downloads.reduce((sum, [, size]) => sum + size, 0);
  const compressed = ["index.html", "pagedit_page.js", "pagedit.js", "pagedit.wasm"]
    .reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(`${h.Site}/${name}`), { level: 9 }).length, 0);
  console.log(`download: ${bytes} bytes in ${downloads.length} files (${compressed} bytes gzipped)`);
  for (const [url, size] of downloads) console.log(`  ${url.replace(server.url, "/")}: ${size}`);
  console.log(`navigation to the first frame: ${stats.navigationToFirstFrame.toFixed(1)} ms`);
  console.log(`navigation to the first frame of the editor's page: ${stats.navigationToEditorFrame.toFixed(1)} ms ` +
              "(after the start-up's own one-second wait for the mouse driver)");

  // Idle: the editor blinks its cursor; nothing else happens.
  await h.sleep(2000);
  const pids = processTree(browser.process().pid);
  const before = new Map(pids.map((pid) => [pid, cpuTicks(pid)]));
  const framesBefore = await page.evaluate(() => window.pageditStats.frames);
  const presentBefore = await page.evaluate(() => window.pageditStats.presentMilliseconds);
  await h.sleep(IdleSeconds * 1000);
  const byKind = {};
  for (const pid of pids) {
    try {
      const kind = kindOf(pid);
      byKind[kind] = (byKind[kind] || 0) + cpuTicks(pid) - before.get(pid);
    } catch { /* gone meanwhile */ }
  }
  const after = await page.evaluate(() => ({ ...window.pageditStats }));
  const frames = after.frames - framesBefore;
  console.log(`idle for ${IdleSeconds} s: ${frames} frames presented, ${(after.passes / ((Date.now() - started) / 1000)).toFixed(1)} passes a second`);
  for (const [kind, ticks] of Object.entries(byKind))
    console.log(`  CPU of the ${kind} process${kind === "browser" ? "" : "es"}: ${(100 * ticks / ClockTicks / IdleSeconds).toFixed(2)} % of a core`);
  console.log(`present (the changed rows converted and put on the canvas): ${((after.presentMilliseconds - presentBefore) / frames).toFixed(3)} ms a frame on average, ` +
              `${after.longestPresent.toFixed(2)} ms the longest`);
} finally {
  await browser.close();
  server.close();
}
