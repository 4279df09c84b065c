# Sourced by the browser edition's test and benchmark scripts: Debian's chromium and node, and the driver
# (playwright-core, as the lock file at the top of the source tree pins it) installed by npm unless it is
# there. No browser is downloaded: the driver starts /usr/bin/chromium.
web_driver_setup() {
  local source_dir="$1"
  command -v node >/dev/null || "$source_dir/scripts/install-deps.sh" --only nodejs
  # Debian's npm conflicts with a node that brings its own: install it only when there is none.
  command -v npm >/dev/null || "$source_dir/scripts/install-deps.sh" --only npm
  [ -x /usr/bin/chromium ] || "$source_dir/scripts/install-deps.sh" --only chromium
  if [ ! -d "$source_dir/node_modules/playwright-core" ]; then
    (cd "$source_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}
