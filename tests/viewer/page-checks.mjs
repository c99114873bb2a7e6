// What the viewer checks share: the list of checks and their failures, the
// share of a screenshot that is drawn, and how headless Chromium is started.

export const failures = [];

export function check(condition, what) {
    console.log(`${condition ? 'ok  ' : 'FAIL'}  ${what}`);
    if (!condition) failures.push(what);
}

// Share of the picture's pixels that differ from its most common colour.
export async function nonBackgroundShare(page, png) {
    return page.evaluate(async (base64) => {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const counts = new Map();
        for (let i = 0; i < pixels.length; i += 4) {
            const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
            counts.set(key, (counts.get(key) || 0) + 1);
        }
        return 1 - Math.max(...counts.values()) / (pixels.length / 4);
    }, png.toString('base64'));
}

export function chromiumFlags() {
    const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                   '--disable-background-networking', '--disable-component-update', '--disable-sync'];
    // Chromium's sandbox cannot start as root.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    return flags;
}
