#!/usr/bin/env bash
# Checks the shipped Windows programs of a built tree as a player's machine would meet them:
#  - every program carries a manifest naming Windows 7 to 11 and saying it does not scale itself;
#  - a 32-bit program is large-address-aware, and every delay-imported function it calls has the
#    stub that loads it;
#  - signing: each program and library, signed by scripts/sign-windows.sh with a throw-away
#    certificate made here, passes `osslsigncode verify` against that certificate, and a file
#    that cannot be signed stops the script and is left as it was.
#   tests/release/check_programs.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$1" && pwd)
programs=("$build/client/Zorvikdkmr.exe" "$build/installer/uninstaller/unists.exe" "$build/installer/DkmrSetup.exe")
library="$build/tools/svcchat/svcchat.dll"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for p in "${programs[@]}"; do
  [ -f "$p" ] || { fail "$p was not built"; continue; }
  name=${p##*/}
  # The manifest is resource 24/1, UTF-8 text inside the program.
  grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$p" || fail "$name: no manifest naming Windows 10 and 11"
  grep -q '35138b9a-5d96-4fbd-8e2d-a2440225f93a' "$p" || fail "$name: no manifest naming Windows 7"
  grep -q '<dpiAware[^>]*>false</dpiAware>' "$p" || fail "$name: the manifest says nothing of scaling"
  grep -q 'requestedExecutionLevel level="asInvoker"' "$p" || fail "$name: no execution level"
  if file -b "$p" | grep -q 'Intel 80386'; then
    headers=$(objdump -p "$p")
    grep -qi 'large address aware' <<<"$headers" || fail "$name: a 32-bit program that is not large-address-aware"
    # A delay-imported function whose loading stub the linker dropped is left at address 0: the
    # first call of it jumps there.
    if [ -d "$build/delay_imports" ]; then
      dropped=$(i686-w64-mingw32-nm "$p" | awk '$1 == "00000000" && $2 == "A" { print $3 }' |
        grep -Fxf <(sed -n '3,$s/^/_/p' "$build"/delay_imports/*.def) | head -5 || true)
      [ -z "$dropped" ] || fail "$name: delay-imported functions without their stub: $(echo $dropped)"
    fi
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Throw-away code signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
printf 'pass word' >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout "file:$work/password" \
  -out "$work/sign.p12"
copies=()
for f in "${programs[@]}" "$library"; do
  [ -f "$f" ] || { fail "$f was not built"; continue; }
  cp "$f" "$work/"
  copies+=("$work/${f##*/}")
done
"$top/scripts/sign-windows.sh" "$work/sign.p12" "$work/password" "" "${copies[@]}" || fail "signing failed"
for c in "${copies[@]}"; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$c" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log" >&2; fail "${c##*/}: the signature does not verify"; }
  grep -qi 'sha256' "$work/verify.log" || fail "${c##*/}: not a SHA-256 signature"
done
# A wrong password: nothing is signed, the file stays as it was, the script says so.
cp "$library" "$work/unsigned.dll"
printf 'wrong' >"$work/wrong"
before=$(sha256sum <"$work/unsigned.dll")
if "$top/scripts/sign-windows.sh" "$work/sign.p12" "$work/wrong" "" "$work/unsigned.dll" 2>/dev/null; then
  fail "signing with a wrong password reported success"
fi
[ "$(sha256sum <"$work/unsigned.dll")" = "$before" ] || fail "a failed signing changed the file"
[ ! -e "$work/unsigned.dll.signing" ] || fail "a failed signing left its scratch file"

[ $failed -eq 0 ] && echo "shipped programs: manifests, address space and signatures as a player's machine needs them"
exit $failed
