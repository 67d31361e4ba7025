#!/usr/bin/env bash
# The compiler launcher of every build (CMakePresets.json): the compiler through ccache, with its
# cache outside the clone, so that a later build of any clone on this machine finds what an
# earlier one compiled. Without ccache the compiler runs as it is.
#
# Paths under the clone are hashed relative to it (a clone in another folder hits the same
# entries), and a precompiled header is taken by its content, not its time stamps.
set -euo pipefail
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/morvik-decoder/ccache}
if ! command -v ccache >/dev/null || ! mkdir -p "$CCACHE_DIR" 2>/dev/null; then exec "$@"; fi
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "$0")/.." && pwd)}
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
exec ccache "$@"
