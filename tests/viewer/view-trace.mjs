// Opens trace files in speedscope (from npm) in headless Chromium and checks
// what the viewer shows: the action names in its page, and a screenshot that
// is not blank.
//
//   node view-trace.mjs --chromium PATH --speedscope DIR --user-data-dir DIR
//        [--screenshot PNG] [--zoom-to NAME] [--expect NAME]... TRACE...
//
// Every trace must load into a flame chart; the names given with --expect
// must be found in the page, for each trace, in speedscope's frame table (its
// "Sandwich" view lists every frame by name). The screenshot shows the first
// trace's time-order view of the user-action track, zoomed to the first event
// named by --zoom-to.

import { chromium } from 'playwright-core';
import { check, chromiumFlags, failures, nonBackgroundShare } from './page-checks.mjs';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';

function parseArguments(argv) {
    const options = { expect: [], traces: [] };
    for (let i = 0; i < argv.length; ++i) {
        const name = argv[i];
        const value = () => {
            if (i + 1 >= argv.length) throw new Error(`${name} needs a value`);
            return argv[++i];
        };
        if (name === '--chromium') options.chromium = value();
        else if (name === '--speedscope') options.speedscope = value();
        else if (name === '--user-data-dir') options.userDataDir = value();
        else if (name === '--screenshot') options.screenshot = value();
        else if (name === '--expect') options.expect.push(value());
        else if (name === '--zoom-to') options.zoomTo = value();
        else if (name.startsWith('--')) throw new Error(`unknown option ${name}`);
        else options.traces.push(name);
    }
    for (const required of ['chromium', 'speedscope', 'userDataDir'])
        if (!options[required]) throw new Error(`--${required} is required`);
    if (options.traces.length === 0) throw new Error('no trace given');
    return options;
}

// speedscope's own way in for a local file (its command line uses it): a
// script beside the page that hands the file over as base64.
async function openTrace(page, indexUrl, trace, scratch) {
    const errors = [];
    page.removeAllListeners('pageerror');
    page.on('pageerror', (error) => errors.push(error.message));
    const loader = join(scratch, `${basename(trace)}.js`);
    const base64 = readFileSync(trace).toString('base64');
    writeFileSync(loader, `speedscope.loadFileFromBase64(${JSON.stringify(basename(trace))}, ${JSON.stringify(base64)})`);
    await page.goto(`${indexUrl}#localProfilePath=${loader}`);
    // Loaded: the view tabs appear in the tool bar and a flame chart canvas.
    await page.getByText('Time Order').waitFor({ timeout: 30000 });
    await page.locator('canvas').first().waitFor({ timeout: 30000 });
    return errors;
}

// The trace's events, read the way the viewers read it: a file cut off
// before its closing bracket is completed first.
function readEvents(trace) {
    let text = readFileSync(trace, 'utf8').trim();
    if (text.startsWith('[') && !text.endsWith(']')) text = text.replace(/,\s*$/, '') + ']';
    return JSON.parse(text);
}

// speedscope's time-order view spans the event's track from its first begin
// to its last end over the page's width; each turn of the mouse wheel with
// Ctrl held scales the view by 1 + deltaY / 40 about the pointer. The pointer
// goes to the one instant that has the same place on the page before and
// after the zoom, and the wheel turns until the event, with a margin, fills
// the width.
async function zoomTo(page, trace, name, width) {
    const events = readEvents(trace).filter((e) => e.ph === 'X');
    const target = events.find((e) => e.name === name);
    if (!target) return false;
    const track = events.filter((e) => e.tid === target.tid);
    const first = Math.min(...track.map((e) => e.ts));
    const total = Math.max(...track.map((e) => e.ts + e.dur)) - first;
    const margin = target.dur * 0.03;
    const from = Math.max(0, target.ts - margin - first);
    const span = Math.min(total - from, target.dur + 2 * margin);
    const steps = Math.floor(Math.log(span / total) / Math.log(0.9));
    const visible = total * Math.pow(0.9, steps);
    const anchor = (from * total) / (total - visible);
    await page.mouse.move((anchor / total) * width, 200);
    await page.keyboard.down('Control');
    for (let i = 0; i < steps; ++i)
        await page.mouse.wheel(0, -4);
    await page.keyboard.up('Control');
    await page.mouse.move(width - 2, 300);
    await page.waitForTimeout(500);
    return steps > 0;
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const indexUrl = pathToFileURL(join(options.speedscope, 'dist/release/index.html')).href;
    const flags = chromiumFlags();

    const context = await chromium.launchPersistentContext(options.userDataDir, {
        executablePath: options.chromium,
        headless: true,
        args: flags,
        viewport: { width: 1400, height: 320 },
        deviceScaleFactor: 1,
    });
    try {
        const page = context.pages()[0] || await context.newPage();
        const scratch = mkdtempSync(join(tmpdir(), 'view-trace-'));
        for (const [index, trace] of options.traces.entries()) {
            console.log(`-- ${trace}`);
            // Chromium's software WebGL can fail to set up on a loaded machine
            // ("Setup failure"): that load is tried again, twice at most. A
            // trace speedscope cannot read fails every time.
            let errors = [];
            for (let attempt = 1; attempt <= 3; ++attempt) {
                await page.setViewportSize({ width: 1400, height: 320 });
                errors = await openTrace(page, indexUrl, trace, scratch).catch((error) => [error.message]);
                if (errors.length === 0) break;
                console.log(`      load ${attempt}: ${errors.join('; ')}`);
            }
            check(errors.length === 0, `speedscope loaded it without a page error${errors.length ? ': ' + errors.join('; ') : ''}`);
            if (errors.length) continue;

            if (index === 0 && options.screenshot) {
                if (options.zoomTo)
                    check(await zoomTo(page, trace, options.zoomTo, 1400), `zoomed to "${options.zoomTo}"`);
                const png = await page.screenshot();
                writeFileSync(options.screenshot, png);
                const share = await nonBackgroundShare(page, png);
                check(share > 0.05, `the screenshot is not blank (${(share * 100).toFixed(1)}% of it is drawn)`);
            }

            // The frame table lists every frame by name; tall enough that
            // none of its rows is scrolled out of the page.
            await page.setViewportSize({ width: 1400, height: 3000 });
            await page.getByText('Sandwich').click();
            // The view renders after the click: wait until every name is
            // there (or the time is up), then report each.
            await page.waitForFunction(
                (names) => names.every((name) => document.body.innerText.includes(name)),
                options.expect, { timeout: 20000, polling: 100 }).catch(() => {});
            const text = await page.locator('body').innerText();
            for (const name of options.expect)
                check(text.includes(name), `"${name}" is in the page`);
        }
    } finally {
        await context.close();
    }
    if (failures.length) {
        console.log(`${failures.length} check(s) failed`);
        process.exit(1);
    }
    console.log('viewer: all checks passed');
}

main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(2);
});
