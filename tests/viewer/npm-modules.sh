# npm_modules HERE DIR LOG: the browser test tools of HERE's lock file
# (playwright-core, speedscope), installed into DIR once and again when the
# lock changes; prints DIR. Sourced by the viewer checks.
npm_modules() {
    command -v npm >/dev/null 2>&1 || { echo "npm is missing (it comes with the machine's nodejs)" >&2; return 1; }
    if ! cmp -s "$1/package-lock.json" "$2/package-lock.json" 2>/dev/null \
        || [ ! -d "$2/node_modules/speedscope" ]; then
        rm -rf "$2"
        mkdir -p "$2"
        cp "$1/package.json" "$1/package-lock.json" "$2/"
        (cd "$2" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >"$3" 2>&1 || return 1
    fi
    echo "$2"
}
