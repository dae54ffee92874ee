#!/usr/bin/env bash
# Installs the Debian packages the game needs: "deps.sh play" for playing, "deps.sh web"
# for the browser build, "deps.sh bench" for the wasm frame benchmark, "deps.sh package"
# for building its Debian package, "deps.sh server" for the online hall of fame's server
# alone ("deps.sh postgres" with PostgreSQL and nginx, for several servers on one database),
# "deps.sh test" for building and running every test (the browser build's and the
# server's included). Without root it prints the apt-get line and stops.
set -euo pipefail

# The online hall of fame: its HTTP and JSON libraries (the tool and the game talk to it),
# SQLite and PostgreSQL's client library for its server.
online=(libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev)
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev libzip-dev unifont "${online[@]}")
# zopfli packs the site's gzip copies tighter than gzip does.
web=(emscripten python3 zopfli)
if [ "${1:-play}" = "server" ]; then
  packages=(g++ cmake make pkg-config libpng-dev libgif-dev libzip-dev "${online[@]}" sqlite3)
fi
if [ "${1:-play}" = "postgres" ]; then
  # The server past one machine: PostgreSQL itself and nginx in front of several servers.
  packages=(g++ cmake make pkg-config libpng-dev libgif-dev libzip-dev "${online[@]}" sqlite3 postgresql-15
    nginx-light)
fi
if [ "${1:-play}" = "web" ]; then
  # The desktop's kalven-tool draws the page's icons: its libraries too.
  packages=(g++ cmake make pkg-config libpng-dev libgif-dev libzip-dev unifont "${web[@]}")
fi
if [ "${1:-play}" = "bench" ]; then
  # The wasm frame beside the desktop's (scripts/web.sh bench): both builds, the benchmark
  # library, and a browser when one is wanted (the web tests' driver runs it).
  packages+=("${web[@]}" libbenchmark-dev)
  # The service's measurements through nginx (scripts/server_cluster.py --measure).
  packages+=(wrk)
fi
if [ "${1:-play}" = "package" ] || [ "${1:-play}" = "test" ]; then
  # dpkg-shlibdeps finds the package's dependencies; it needs file.
  packages+=(dpkg-dev file)
fi
if [ "${1:-play}" = "test" ]; then
  # The package test checks the package (lintian) and its metainfo (appstream).
  packages+=(lintian appstream)
  # The browser build, and a real browser to test it in (driven through npm's playwright-core).
  packages+=("${web[@]}" chromium)
  command -v npm >/dev/null || packages+=(npm)
  packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils)
  # The server's shell tests read its pages with curl; its store tests and the several
  # servers' test run a throw-away PostgreSQL cluster, the latter behind nginx.
  packages+=(curl postgresql-15 nginx-light)
  # The fuzz targets of the file readers: clang with libFuzzer and the sanitizer runtimes;
  # clang-tidy's checks of the game's sources (scripts/tidy.sh).
  packages+=(clang libclang-rt-14-dev clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run this, then try again:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
