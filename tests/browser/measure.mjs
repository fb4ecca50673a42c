// Figures of the browser version, run by hand (node tests/browser/measure.mjs): what the page
// downloads, the time from navigation to the first frames, the time to present a frame, and,
// side by side in one run, the CPU the renderer and GPU processes take for the idle editor (text
// tool and brush tool), the editor in a hidden tab, and the floor pages (floor.html), plain
// canvas pages that change one 8 × 8 region at the display's rate, 100 times and twice a second,
// and at the display's rate in a canvas of the page's own pixels that the browser enlarges, with
// the text cursor's region alone and with the brush outline's at the resting pointer too.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import * as h from "./harness.mjs";

const IdleSeconds = Number(process.env.PAGEDIT_IDLE_SECONDS || 20);
const Rounds = 2, SettleMilliseconds = 2000;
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

// CPU of each kind of process while the time passes: % of one core.
async function cpuWhile(browser, seconds) {
  const pids = processTree(browser.process().pid);
  const before = new Map(pids.map((pid) => [pid, cpuTicks(pid)]));
  await h.sleep(seconds * 1000);
  const byKind = {};
  for (const pid of pids) {
    try {
      const kind = kindOf(pid);
      byKind[kind] = (byKind[kind] || 0) + cpuTicks(pid) - before.get(pid);
    } catch { /* gone meanwhile */ }
  }
  const percent = (kind) => 100 * (byKind[kind] || 0) / ClockTicks / seconds;
  return { renderer: percent("renderer"), gpu: percent("gpu-process") };
}

async function startupFigures(browser, url) {
  const page = await browser.newPage();
  const downloads = [];
  page.on("response", async (response) => {
    try { downloads.push([response.url(), (await response.buffer()).length]); } catch { /* no body */ }
  });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4);
  const stats = await page.evaluate(() => ({ ...window.pageditStats }));
  const bytes = downloads.reduce((sum, [, size]) => sum + size, 0);
  const compressed = ["index.html", "pagedit_page.js", "pagedit.js", "pagedit.wasm"]
    .reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(`${h.Site}/${name}`), { level: 9 }).length, 0);
  console.log(`download: ${bytes} bytes in ${downloads.length} files (${compressed} bytes gzipped)`);
  for (const [address, size] of downloads) console.log(`  ${address.replace(url, "/")}: ${size}`);
  console.log(`navigation to the first frame: ${stats.navigationToFirstFrame.toFixed(1)} ms`);
  console.log(`navigation to the first frame of the editor's page: ${stats.navigationToEditorFrame.toFixed(1)} ms ` +
              "(after the start-up's own one-second wait for the mouse driver)");
  await page.close();
}

// The editor as a user opens it, without the tests' recording of its frames.
async function openEditor(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4);
  return page;
}

// The editor with the pointer resting on the page; the brush: PA clicked once, the round brush.
async function idleEditor(browser, url, brush) {
  const page = await openEditor(browser, url);
  const steps = brush ? [["move", 585, 470], ["press", "left"], ["release", "left"]] : [];
  await h.play(page, [...steps, ["move", 330, 250]]);
  return { page, front: page };
}

// The editor's tab behind an empty one.
async function hiddenEditor(browser, url) {
  const { page } = await idleEditor(browser, url, false);
  const front = await browser.newPage();
  await front.bringToFront();
  return { page, front };
}

async function floorPage(browser, url, query) {
  const page = await browser.newPage();
  await page.goto(`${url}floor.html?${query}`, { waitUntil: "load" });
  return { page, front: page };
}

const statsOf = (page) => page.evaluate(() => window.pageditStats && { ...window.pageditStats });

// Each page in turn is opened alone for a share of the time, round after round, so that what
// else the machine does falls on all of them alike.
const server = await h.serve({ "floor.html": path.join(import.meta.dirname, "floor.html") });
const browser = await h.launch();
try {
  await startupFigures(browser, server.url);
  const scenarios = [
    ["idle editor, text tool", () => idleEditor(browser, server.url, false)],
    ["idle editor, brush tool", () => idleEditor(browser, server.url, true)],
    ["editor in a hidden tab", () => hiddenEditor(browser, server.url)],
    ["floor page, the display's rate (60 Hz)", () => floorPage(browser, server.url, "rate=display")],
    ["floor page, 100 a second", () => floorPage(browser, server.url, "rate=100")],
    ["floor page, twice a second", () => floorPage(browser, server.url, "rate=2")],
    ["floor page, 60 Hz, the page's pixels enlarged by the browser", () => floorPage(browser, server.url, "rate=display&enlarged")],
    ["floor page, 60 Hz, enlarged, the text cursor's and the pointer's regions", () => floorPage(browser, server.url, "rate=display&enlarged&pointer")],
  ].map(([name, open]) => ({ name, open, renderer: 0, gpu: 0, frames: 0, passes: 0, presentMilliseconds: 0 }));
  const share = IdleSeconds / Rounds;
  for (let round = 0; round < Rounds; ++round) {
    for (const scenario of scenarios) {
      const { page, front } = await scenario.open();
      await h.sleep(SettleMilliseconds);
      const before = await statsOf(page);
      const cpu = await cpuWhile(browser, share);
      const after = await statsOf(page);
      scenario.renderer += cpu.renderer / Rounds;
      scenario.gpu += cpu.gpu / Rounds;
      scenario.editor = !!before;
      if (before) for (const figure of ["frames", "passes", "presentMilliseconds"]) scenario[figure] += after[figure] - before[figure];
      if (front !== page) await front.close();
      await page.close();
    }
  }
  const floor = scenarios.find((scenario) => scenario.name.includes("60 Hz"));
  console.log(`\nidle, ${IdleSeconds} s each in ${Rounds} rounds, % of one core (renderer / GPU process), beside the floor page at 60 Hz:`);
  for (const { name, renderer, gpu, frames, passes, presentMilliseconds, editor } of scenarios) {
    const against = `${(renderer / floor.renderer).toFixed(2)}× / ${(gpu / floor.gpu).toFixed(2)}×`;
    const own = !editor ? "" : `, ${(frames / IdleSeconds).toFixed(1)} frames and ` +
      `${(passes / IdleSeconds).toFixed(1)} passes a second` + (frames ? `, ${(presentMilliseconds / frames).toFixed(3)} ms a frame` : "");
    console.log(`  ${name}: ${renderer.toFixed(2)} % / ${gpu.toFixed(2)} % (${against})${own}`);
  }
} finally {
  await browser.close();
  server.close();
}
