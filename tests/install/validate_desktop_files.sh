#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as desktops and software centres read them.
# Usage: validate_desktop_files.sh ASSETS. Exits 77 (skipped) without the validators.
set -euo pipefail
assets=$1
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null ||
  { echo "no desktop-file-validate/appstreamcli"; exit 77; }
status=0
out=$(desktop-file-validate "$assets/de.vorlandix.Vorlandix.desktop" 2>&1) || status=1
[[ -z $out ]] || { echo "$out"; status=1; }
appstreamcli validate --no-net --explain "$assets/de.vorlandix.Vorlandix.metainfo.xml" || status=1
exit $status
