// Opens userlog-report pages in headless Chromium and checks that each chart
// is there and drawn: the SVG has a size on the page and bars of a width
// above zero, and a screenshot of the page is not blank.
//
//   node view-report.mjs --chromium PATH --user-data-dir DIR [--screenshot PNG]
//        [--expect TEXT]... PAGE...

import { chromium } from 'playwright-core';
import { check, chromiumFlags, failures, nonBackgroundShare } from './page-checks.mjs';
import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const charts = ['chart-features', 'chart-triggers', 'chart-dialogs', 'chart-durations', 'chart-days', 'chart-hours'];

function parseArguments(argv) {
    const options = { expect: [], pages: [] };
    for (let i = 0; i < argv.length; ++i) {
        const name = argv[i];
        const value = () => {
            if (i + 1 >= argv.length) throw new Error(`${name} needs a value`);
            return argv[++i];
        };
        if (name === '--chromium') options.chromium = value();
        else if (name === '--user-data-dir') options.userDataDir = value();
        else if (name === '--screenshot') options.screenshot = value();
        else if (name === '--expect') options.expect.push(value());
        else if (name.startsWith('--')) throw new Error(`unknown option ${name}`);
        else options.pages.push(name);
    }
    if (!options.chromium || !options.userDataDir || options.pages.length === 0)
        throw new Error('--chromium, --user-data-dir and a page are required');
    return options;
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const flags = chromiumFlags();
    const context = await chromium.launchPersistentContext(options.userDataDir, {
        executablePath: options.chromium, headless: true, args: flags,
        viewport: { width: 1180, height: 1400 }, deviceScaleFactor: 1,
    });
    try {
        const page = context.pages()[0] || await context.newPage();
        // The page asks for nothing: any request but its own file is a fault.
        const requests = [];
        page.on('request', (request) => requests.push(request.url()));
        for (const [index, file] of options.pages.entries()) {
            console.log(`-- ${file}`);
            requests.length = 0;
            const url = pathToFileURL(file).href;
            await page.goto(url);
            for (const id of charts) {
                const drawn = await page.evaluate((chartId) => {
                    const svg = document.getElementById(chartId);
                    if (!svg) return { present: false };
                    const box = svg.getBoundingClientRect();
                    const bars = [...svg.querySelectorAll('rect.bar')]
                        .filter((bar) => bar.getBoundingClientRect().width > 0 && bar.getBoundingClientRect().height > 0);
                    return { present: true, width: box.width, height: box.height, bars: bars.length };
                }, id);
                check(drawn.present && drawn.width > 100 && drawn.height > 20 && drawn.bars > 0,
                      `chart ${id} is drawn (${drawn.present ? `${Math.round(drawn.width)}x${Math.round(drawn.height)}, ${drawn.bars} bars` : 'missing'})`);
            }
            const text = await page.locator('body').innerText();
            for (const expected of options.expect)
                check(text.includes(expected), `"${expected}" is in the page`);
            check(requests.every((r) => r === url), `the page loads nothing else (${requests.length} request(s))`);
            if (index === 0 && options.screenshot) {
                const png = await page.screenshot({ fullPage: false });
                writeFileSync(options.screenshot, png);
                const share = await nonBackgroundShare(page, png);
                check(share > 0.05, `the screenshot is not blank (${(share * 100).toFixed(1)}% of it is drawn)`);
            }
        }
    } finally {
        await context.close();
    }
    if (failures.length) {
        console.log(`${failures.length} check(s) failed`);
        process.exit(1);
    }
    console.log('report viewer: all checks passed');
}

main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(2);
});
