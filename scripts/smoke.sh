#!/usr/bin/env bash
# Runs the built game headless for a few hundred frames in a scratch data folder.
set -euo pipefail
build=${1:-build/release}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/app/tibbet-run" --headless --frames 300 --seed 7 --data-dir "$data"
echo "headless run: ok"
