#!/usr/bin/env bash
# Signs Windows programs and libraries in place (Authenticode, SHA-256) with the operator's
# code-signing certificate, so that SmartScreen and Smart App Control know who made them.
#   scripts/sign-windows.sh PKCS12_FILE PASSWORD_FILE TIMESTAMP_URL FILE...
# PASSWORD_FILE holds the certificate's password (may be empty: no password). TIMESTAMP_URL is an
# RFC 3161 time-stamp server; empty: no time stamp (the signature then ends with the
# certificate). A file that cannot be signed stops the script with an error and is left as it was.
set -euo pipefail
[ $# -ge 3 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
pkcs12=$1 password=$2 timestamp=$3
shift 3
command -v osslsigncode >/dev/null || { echo "sign-windows: osslsigncode is not installed" >&2; exit 1; }
[ -r "$pkcs12" ] || { echo "sign-windows: cannot read the certificate $pkcs12" >&2; exit 1; }
options=(-pkcs12 "$pkcs12" -h sha256)
if [ -n "$password" ]; then
  [ -r "$password" ] || { echo "sign-windows: cannot read the password file $password" >&2; exit 1; }
  options+=(-readpass "$password")
fi
[ -n "$timestamp" ] && options+=(-ts "$timestamp")
for file in "$@"; do
  signed="$file.signing"
  rm -f "$signed"
  if ! osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    echo "sign-windows: could not sign $file" >&2
    exit 1
  fi
  rm -f "$signed.log"
  chmod --reference="$file" "$signed"
  mv -f "$signed" "$file"
done
