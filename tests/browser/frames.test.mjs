// The page presents at the browser's own frames, only what differs from what it shows; a hidden
// tab stops the program and its clock, and shown again the editor goes on where it stopped; the
// program wakes at most once a frame.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

// The browser's frame clock in the test's hand: a frame comes only when the test gives one.
async function openWithFrameClock() {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const waiting = [];
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    window.giveFrame = () => {
      const now = performance.now();
      for (const callback of waiting.splice(0)) callback(now);
    };
  });
  await page.goto(server.url, { waitUntil: "load" });
  return page;
}

const framesOf = (page) => page.evaluate(() => window.pageditStats.frames);

test("the page presents at most once a frame of the browser, and only what changed", async () => {
  const page = await openWithFrameClock();
  // The start-up and many passes of the pulsing cursor with no frame of the browser: nothing shown.
  await page.waitForFunction(() => window.pageditStats.passes > 20, { polling: 50, timeout: 20000 });
  assert.equal(await framesOf(page), 0);
  let presented = 0;
  for (let frame = 0; frame < 40; ++frame) {
    const before = await framesOf(page);
    await page.evaluate(() => window.giveFrame());
    const after = await framesOf(page);
    assert.ok(after - before <= 1, `${after - before} presents in one frame`);
    presented += after - before;
    await h.sleep(7);
  }
  assert.ok(presented >= 5, `the pulsing cursor was presented ${presented} times in 40 frames`);
  // The cursor mark drawn and taken back since the last frame: rows to compare, none of them
  // differs, and the frame presents nothing. Frames now and then let the shown page change.
  const result = await page.waitForFunction(() => {
    const stats = window.pageditStats;
    if (stats.rowsToCompare() > 0 && stats.rowsThatDiffer() === 0) {
      const [rows, before] = [stats.rowsToCompare(), stats.frames];
      window.giveFrame();
      return { rows, presented: stats.frames - before };
    }
    if (performance.now() - (window.lastFrame || 0) > 45) {
      window.lastFrame = performance.now();
      window.giveFrame();
    }
    return null;
  }, { polling: 1, timeout: 10000 });
  const { rows, presented: afterUndone } = await result.jsonValue();
  assert.ok(rows > 0);
  assert.equal(afterUndone, 0);
  await page.close();
});

// The brush's outline blinks beside the cursor mark, and a frame presents the two of them, not
// the rows they stand in: idle with the brush costs about what idle with the text tool does.
test("idle with the brush, a frame presents the blinking figures and not their rows", async () => {
  const page = await openWithFrameClock();
  await page.waitForFunction(() => window.pageditStats.passes > 20, { polling: 50, timeout: 20000 });
  await page.evaluate(() => window.giveFrame());
  await h.play(page, [["move", 585, 470], ["press", "left"], ["release", "left"], ["move", 330, 250]]);
  await page.evaluate(() => window.giveFrame());
  const shown = () => page.evaluate(() => ({ frames: window.pageditStats.frames, pixels: window.pageditStats.presentedPixels }));
  const before = await shown();
  for (let frame = 0; frame < 40; ++frame) {
    await page.evaluate(() => window.giveFrame());
    await h.sleep(7);
  }
  const after = await shown();
  const frames = after.frames - before.frames, perFrame = (after.pixels - before.pixels) / frames;
  // The round brush's outline (19 × 19, three pixels thick) and the cursor mark, each in its box.
  const Outline = 45 * 45, Mark = 20 * 20;
  if (process.env.PAGEDIT_TEST_DEBUG) console.log("pixels a frame", perFrame);
  assert.ok(frames >= 5, `${frames} frames presented`);
  assert.ok(perFrame <= Outline + Mark, `${perFrame.toFixed(0)} pixels a frame`);
  await page.close();
});

const progress = (page) => page.evaluate(() => {
  const { passes, clock, frames } = window.pageditStats;
  return { passes, clock, frames };
});

test("a hidden tab stops the program and its clock; shown again it goes on where it stopped", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const before = [["move", 330, 250], ["text", "before "]], later = [["text", "after"]];
  await h.play(page, before);
  const other = await browser.newPage();
  await other.bringToFront();
  await h.sleep(300);
  const hidden = await progress(page);
  await h.sleep(2000);
  assert.deepEqual(await progress(page), hidden, "nothing moves in a hidden tab");
  await page.bringToFront();
  await other.close();
  await page.waitForFunction((passes) => window.pageditStats.passes > passes + 10, {}, hidden.passes);
  const shown = await progress(page);
  assert.ok(shown.clock > hidden.clock && shown.clock - hidden.clock < 1000,
            `the clock went on from ${hidden.clock} ms to ${shown.clock} ms, not by the time hidden`);
  await h.play(page, later);
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf([...before, ...later]))), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

// The program rests only when its clock is ahead of real time, until the browser's next frame:
// idle, it wakes no more often than the browser gives frames, and a stall of the page costs it
// the time lost rather than a burst of passes to catch up.
test("idle, the program rests at most once a frame, and a stall brings no burst of passes", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  await h.play(page, [["move", 330, 250]]);
  await page.waitForFunction(() => window.pageditStats.passes > 60, { polling: 50, timeout: 20000 });
  const idle = await page.evaluate(() => new Promise((resolve) => {
    const stats = window.pageditStats, start = { rests: stats.rests, passes: stats.passes };
    let frames = 0;
    const count = () => {
      if (++frames < 120) return void requestAnimationFrame(count);
      resolve({ frames, rests: stats.rests - start.rests, passes: stats.passes - start.passes });
    };
    requestAnimationFrame(count);
  }));
  assert.ok(idle.passes > 10, `${idle.passes} passes in ${idle.frames} frames`);
  assert.ok(idle.rests <= idle.frames + 1, `${idle.rests} rests in ${idle.frames} frames`);
  const burst = await page.evaluate(() => new Promise((resolve) => {
    const stats = window.pageditStats;
    stats.mostPassesWithoutRest = 0;
    for (const end = performance.now() + 1000; performance.now() < end;) { /* the page stalls */ }
    let frames = 0;
    const count = () => (++frames < 10 ? requestAnimationFrame(count) : resolve(stats.mostPassesWithoutRest));
    requestAnimationFrame(count);
  }));
  // The pulsing cursor's passes take 20 ms of the program's clock: the tenth of a second it may
  // fall behind is a handful of them, the second lost would be fifty.
  assert.ok(burst <= 8, `${burst} passes without a rest after the stall`);
  assert.deepEqual(problems, []);
  await page.close();
});
