#!/usr/bin/env bash
# Makes the payload of the setup build benchmark in DIR: /usr/share/doc with its
# links resolved (dangling ones dropped), libLLVM-14.0.6.so.1 and the Qt 6
# libraries. A file whose bytes equal an earlier file's (paths in byte order)
# is deleted: a setup stores every file it lists, so duplicates would only
# measure the same work twice. Prints what the payload holds and one SHA-256
# over the sorted (path, SHA-256) list, so two runs can tell they measured the
# same bytes.
#   bench/payload.sh DIR
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$1
lib=/usr/lib/x86_64-linux-gnu
export LC_ALL=C

rm -rf "$dir"
mkdir -p "$dir/doc" "$dir/lib"
# -L copies what links point to; links that lead nowhere are left out.
cp -rL /usr/share/doc/. "$dir/doc/" 2>/dev/null || true
find "$dir/doc" -xtype l -delete
[[ -f $lib/libLLVM-14.0.6.so.1 ]] && cp -L "$lib/libLLVM-14.0.6.so.1" "$dir/lib/"
for f in "$lib"/libQt6*.so.6; do
    [[ -e $f ]] && cp -L "$f" "$dir/lib/"
done

removed=0
declare -A seen
while IFS= read -r -d '' path; do
    sum=$(sha256sum "$path" | cut -d' ' -f1)
    if [[ -n ${seen[$sum]:-} ]]; then
        rm -f "$path"
        removed=$((removed + 1))
    else
        seen[$sum]=1
    fi
done < <(find "$dir" -type f -print0 | sort -z)
find "$dir" -type d -empty -delete

count=$(find "$dir" -type f | wc -l)
bytes=$(find "$dir" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
largest=$(find "$dir" -type f -printf '%s %P\n' | sort -n | tail -1)
digest=$(cd "$dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
echo "files: $count"
echo "bytes: $bytes"
echo "duplicates removed: $removed"
echo "largest: $largest"
echo "packages: $(dpkg-query -W -f='${Package} ${Version}\n' libllvm14 'libqt6core6*' 2>/dev/null | tr '\n' ';')"
echo "sha256: $digest"
