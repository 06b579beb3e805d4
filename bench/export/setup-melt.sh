#!/usr/bin/env bash
# Installs MLT's command-line renderer "melt" (Debian package melt) for the
# side-by-side export benchmark when it is missing. Not part of the build's
# dependencies: only the benchmark runs it.
set -euo pipefail
if command -v melt >/dev/null 2>&1; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends melt
