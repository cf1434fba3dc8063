# Sourced by the callgrind scripts: the built batch importer and library in a folder of their
# own with a host prefix, and callgrind_count to run it under callgrind.
# Needs $build (the build folder). KEEP_CALLGRIND=1 keeps the work folder for callgrind_annotate.
work=$(mktemp -d)
[ -n "${KEEP_CALLGRIND:-}" ] && echo "keeping $work"
trap '[ -n "${KEEP_CALLGRIND:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import" "$work/bin"
# The built library by its path, never a test stand-in of the same name.
cp "$build/bin/vessilo-import" "$work/bin/"
cp "$build/bin/libvessilo.so" "$work/bin/"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix

# Runs the batch importer with the given arguments under callgrind into $work/callgrind.<name>
# and prints the instructions of the whole process.
callgrind_count() {
    local name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" \
        "$work/bin/vessilo-import" "$@" >/dev/null 2>"$work/log.$name" ||
        { cat "$work/log.$name" >&2; exit 1; }
    grep -m1 '^summary:' "$work/callgrind.$name" | awk '{print $2}'
}
